#!/usr/bin/env bash
# Plays the generated logo under Xvfb (no window manager) in every screen size, windowed
# and full screen, and in windows the player resized, and reads the X screen back: the
# logo must fill the letterbox rectangle of the game's back buffer, itself fitted into
# the window the X server really shows, and be whole (its lettering centred in it).
#   korvane_letterbox_xvfb.sh PATH/TO/korvane PATH/TO/korvane_datagen
# Exit code 77 (reported as skipped) when xvfb-run, xwd, xwininfo or python3 is missing.
# The resized cases need xdotool and are left out without it.
set -u
korvane=$(realpath "$1")
datagen=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

. "$here/xvfb_helpers.sh"
require_tools xvfb-run xwd xwininfo python3

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-letterbox-XXXXXX")
trap '[ -n "${KEEP_SMOKE:-}" ] || rm -rf "$work"' EXIT
"$datagen" "$work/set" > /dev/null || { echo "the generator failed"; exit 1; }

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# name, Option/screen.dat ("-" for none: screen size 1, full screen), X screen, the size
# the window is then given ("-" to leave it).
cases="
fullscreen-default - 1024x768 -
fullscreen-640x480 0 1024x768 -
fullscreen-1280x800 20 1280x1024 -
windowed-640x480 1 1600x1200 -
windowed-1024x768 11 1600x1200 -
windowed-1280x800 21 1600x1200 -
windowed-1280x720 31 1600x1200 -
resized-wider 1 1600x1200 900x500
resized-taller 11 1600x1200 500x700
"

failed=0
while read -r name option screen resize; do
  [ -n "$name" ] || continue
  if [ "$resize" != - ] && ! command -v xdotool >/dev/null 2>&1; then
    echo "$name: xdotool is not installed: left out"
    continue
  fi
  game="$work/$name"
  mkdir -p "$game/store" "$game/shots" "$game/Option"
  cp -r "$work/set/data" "$game/"
  [ "$option" = - ] || printf '%s\r\n' "$option" > "$game/Option/screen.dat"
  # Once the window shows (a slow sanitized start gets 30 s), it is resized if asked, then
  # the screen and the window's place are read every 0.2 s for 4 s: the logo holds for
  # about 1.6 s of the 3 s from the window's opening.
  (cd "$game" && KORVANE_STORE_DIR="$game/store" exec xvfb-run -a -s "-screen 0 ${screen}x24 -br" sh -c "
      \"$korvane\" & child=\$!
      i=0
      while [ \$i -lt 300 ] && kill -0 \$child 2>/dev/null && ! xwininfo -name TALVORIN > /dev/null 2>&1; do sleep 0.1; i=\$((i + 1)); done
      # The game sets its screen size just after the window opens: the player's resize
      # comes after that.
      [ \"$resize\" = - ] || { sleep 1; xdotool search --name TALVORIN windowsize ${resize%x*} ${resize#*x}; }
      i=0
      while [ \$i -lt 20 ] && kill -0 \$child 2>/dev/null; do
        sleep 0.2
        n=\$(printf %02d \$i)
        xwininfo -name TALVORIN > \"$game/shots/\$n.win\" 2>/dev/null
        xwd -root -silent > \"$game/shots/\$n.xwd\" 2>/dev/null
        i=\$((i + 1))
      done
      kill -TERM \$child
      wait \$child; echo \$? > \"$game/rc\"" < /dev/null)
  rc=$(cat "$game/rc" 2>/dev/null || echo missing)
  if [ "$rc" != 0 ]; then
    echo "$name: korvane ended with exit code $rc, not 0"
    failed=1
    continue
  fi
  size=${option:0:${#option}-1}
  [ "$option" = - ] && size=1
  [ -n "$size" ] || size=0
  PYTHONPATH="$here" python3 - "$name" "$game/shots" "$size" <<'EOF' || failed=1
import os, re, sys
from xwd_screen import XwdScreen

name, folder, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The game's back buffer for each screen size, and where the game's picture goes in it.
buffers = {0: (640, 480), 1: (1024, 768), 2: (1280, 800), 3: (1280, 720)}
pictures = {0: (0, 60, 640, 420), 1: (0, 96, 1024, 672), 2: (0, 40, 1280, 760), 3: (0, 0, 1280, 720)}

def letterbox(out_w, out_h, pic_w, pic_h):
    if out_w * pic_h > out_h * pic_w:
        h, w = out_h, out_h * pic_w // pic_h
    else:
        w, h = out_w, out_w * pic_h // pic_w
    return (out_w - w) // 2, (out_h - h) // 2, w, h

def window_of(path):
    text = open(path).read()
    def field(label):
        m = re.search(label + r':\s+(-?\d+)', text)
        return int(m.group(1)) if m else None
    values = [field(l) for l in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height')]
    return None if None in values else values

def is_black(c):
    return max(c) < 8

def is_white(c):
    return min(c) > 200

best = None
for shot in sorted(f for f in os.listdir(folder) if f.endswith('.xwd')):
    window = window_of(os.path.join(folder, shot[:-4] + '.win'))
    if window is None:
        continue
    try:
        screen = XwdScreen(os.path.join(folder, shot))
    except (OSError, ValueError):
        continue
    wx, wy, ww, wh = window
    bw, bh = buffers[size]
    lx, ly, lw, lh = letterbox(ww, wh, bw, bh)
    left, top, right, bottom = pictures[size]
    # The picture's rectangle on the X screen, as the back buffer's letterbox puts it.
    x1 = wx + lx + left * lw // bw
    y1 = wy + ly + top * lh // bh
    x2 = wx + lx + right * lw // bw
    y2 = wy + ly + bottom * lh // bh
    # The generated logo's lettering crosses this row, centred across the picture.
    text_y = y1 + (y2 - y1) * 215 // 432
    if not (0 <= text_y < screen.height):
        continue
    whites = [x for x in range(max(x1, 0), min(x2, screen.width)) if is_white(screen.rgb(x, text_y))]
    if best is None or len(whites) > len(best[3]):
        best = (shot, screen, (x1, y1, x2, y2), whites, window)

if best is None or len(best[3]) < 20:
    print(f"{name}: no screenshot shows the logo's lettering where the picture should be")
    if best:
        print(f"  window {best[4]}, picture expected at {best[2]}")
    sys.exit(1)
shot, screen, (x1, y1, x2, y2), whites, window = best
faults = []
if x1 < 0 or y1 < 0 or x2 > screen.width or y2 > screen.height:
    faults.append(f"the picture runs off the {screen.width}x{screen.height} screen")
def inside(x, y):
    return 0 <= x < screen.width and 0 <= y < screen.height
# Just inside each edge the picture shows; just outside, within the window, the bars
# are black.
mid_x, mid_y = (x1 + x2) // 2, (y1 + y2) // 2
for x, y, want in ((x1 + 2, mid_y, 'picture'), (x2 - 3, mid_y, 'picture'), (mid_x, y1 + 2, 'picture'),
                   (mid_x, y2 - 3, 'picture'), (x1 - 3, mid_y, 'bar'), (x2 + 2, mid_y, 'bar'),
                   (mid_x, y1 - 3, 'bar'), (mid_x, y2 + 2, 'bar')):
    wx, wy, ww, wh = window
    if not inside(x, y) or not (wx <= x < wx + ww and wy <= y < wy + wh):
        continue
    black = is_black(screen.rgb(x, y))
    if (want == 'picture') == black:
        faults.append(f"({x},{y}) should be {want}, is {screen.rgb(x, y)}")
# Nothing is drawn outside the picture anywhere on the screen.
for y in range(0, screen.height, 8):
    for x in range(0, screen.width, 8):
        if (x < x1 - 2 or x > x2 + 1 or y < y1 - 2 or y > y2 + 1) and not is_black(screen.rgb(x, y)):
            faults.append(f"({x},{y}) outside the picture is {screen.rgb(x, y)}")
            break
    else:
        continue
    break
# The lettering is centred: a picture cut off or shifted moves it off the middle.
centre = (whites[0] + whites[-1]) / 2
if abs(centre - mid_x) > max(3, (x2 - x1) // 50):
    faults.append(f"the lettering's middle is at x {centre}, the picture's at {mid_x}")
if faults:
    print(f"{name} ({shot}, window {window}, picture expected at {(x1, y1, x2, y2)}):")
    for f in faults:
        print("  " + f)
    sys.exit(1)
print(f"{name}: the logo fills {(x1, y1, x2, y2)} in the window {window}")
EOF
done <<< "$cases"

exit $failed
