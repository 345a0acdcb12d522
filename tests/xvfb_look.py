# Questions about the game's picture in a window picture taken by `xwd -id`, for the
# scripts that walk the program under Xvfb (korvane_walk.sh, korvane_replay_walk.sh).
# The window shows the whole 768x432 picture, stretched. Questions, asked on the command
# line (exit code 0 for yes) or one a line after "serve":
#   what FILE TITLE  "end" (the GAME END screen: black but for its lines of text on the
#                    left and the score at the top), "over" (the GAME OVER screen: the same
#                    with a third row), "title" (alike the picture TITLE) or "other"
#   lit FILE         not black; filled FILE: more than half of it lit
#   alike A B        the same picture
#   row FILE         the title menu's chosen row, -1 where no menu shows
import sys
from xwd_screen import XwdScreen

STEP = 4   # every fourth game pixel across and down

def picture(path):
    s = XwdScreen(path)
    # The 768x432 game picture is stretched over the window.
    return {(x, y): s.rgb(x * s.width // 768, y * s.height // 432)
            for y in range(0, 432, STEP) for x in range(0, 768, STEP)}

def lit(c):
    return max(c) > 40

def lit_share(p, x1, y1, x2, y2):
    points = [c for (x, y), c in p.items() if x1 <= x < x2 and y1 <= y < y2]
    return sum(1 for c in points if lit(c)) / max(len(points), 1)

def is_end(p):
    # The big "GAME ..." line at (45, 136); the menu's rows end by y 290; the score and the
    # medal rows stay within the top 48 rows and left of x 460. Play, the result screen,
    # the logo and the title all fill the picture further out.
    return (lit_share(p, 45, 136, 400, 160) > 0.03 and lit_share(p, 0, 300, 768, 432) < 0.002
            and lit_share(p, 460, 48, 768, 300) < 0.002)

def has_third_row(p):
    # "QUIT" at (45, 262): GAME END has two rows, SAVE REPLAY and EXIT.
    return lit_share(p, 45, 262, 200, 284) > 0.03

def menu_row(p):
    # The title's menu: six rows 28 pixels apart from y 238, 24 tall; the chosen one's bar
    # is lighter. Sampled left of the rows' text.
    lit = [i for i in range(6) if sum(p[(x, 248 + 28 * i)][2] for x in (48, 52, 56)) > 3 * 130]
    return lit[0] if len(lit) == 1 else -1

def alike(a, b):
    differ = sum(1 for k in a if max(abs(u - v) for u, v in zip(a[k], b[k])) > 48)
    return differ < len(a) // 100

def answer(what, args):
    if what == 'lit':
        share = lit_share(picture(args[0]), 0, 0, 768, 432)
        return share > 0.01, f"{args[0]}: {share:.1%} of the picture not black"
    if what == 'alike':
        return alike(picture(args[0]), picture(args[1])), ''
    if what == 'filled':
        return lit_share(picture(args[0]), 0, 0, 768, 432) > 0.5, ''
    if what == 'row':
        return True, str(menu_row(picture(args[0])))
    if what == 'what':
        p = picture(args[0])
        if is_end(p):
            return True, 'over' if has_third_row(p) else 'end'
        return True, 'title' if alike(p, picture(args[1])) else 'other'
    raise ValueError(f"no question {what}")

if sys.argv[1] == 'serve':
    # One question a line, one answer a line ("yes"/"no" and any words): the walk asks
    # many, and a Python start costs a second on a busy machine.
    for line in sys.stdin:
        words = line.split()
        try:
            good, said = answer(words[0], words[1:])
            print(('yes ' if good else 'no ') + said, flush=True)
        except (OSError, ValueError, IndexError) as e:
            print(f"error {e}".replace('\n', ' '), flush=True)
    sys.exit(0)
try:
    good, said = answer(sys.argv[1], sys.argv[2:])
    if said:
        print(said)
    sys.exit(0 if good else 1)
except (OSError, ValueError) as e:
    print(e)
    sys.exit(2)
