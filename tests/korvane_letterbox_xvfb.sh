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
give_runtime_dir "$work"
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

# Watches one case from inside its X server: once the program's window shows, it is
# resized if asked (again whenever the program's own sizing undoes it), and the window's
# place and the screen are read again and again until one picture passes every check
# below, or the program ends, or a minute passes; only then do the faults of the picture
# that came closest count. A busy machine may take many seconds to reach the logo.
#   watch.py NAME SIZE RESIZE PID
cat > "$work/watch.py" <<'EOF'
import os, re, subprocess, sys, time
from xwd_screen import XwdScreen

name, size, resize, pid, shot = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
# The game's back buffer for each screen size, and where the game's picture goes in it.
buffers = {0: (640, 480), 1: (1024, 768), 2: (1280, 800), 3: (1280, 720)}
pictures = {0: (0, 60, 640, 420), 1: (0, 96, 1024, 672), 2: (0, 40, 1280, 760), 3: (0, 0, 1280, 720)}
wanted = None if resize == '-' else tuple(int(v) for v in resize.split('x'))

def letterbox(out_w, out_h, pic_w, pic_h):
    if out_w * pic_h > out_h * pic_w:
        h, w = out_h, out_h * pic_w // pic_h
    else:
        w, h = out_w, out_w * pic_h // pic_w
    return (out_w - w) // 2, (out_h - h) // 2, w, h

def window_now():
    text = subprocess.run(['xwininfo', '-name', 'TALVORIN'], capture_output=True, text=True).stdout
    def field(label):
        m = re.search(label + r':\s+(-?\d+)', text)
        return int(m.group(1)) if m else None
    values = [field(l) for l in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height')]
    return None if None in values else values

def is_black(c):
    return max(c) < 8

def is_white(c):
    return min(c) > 200

def judge(screen, window):
    """The lettering's white pixels, the picture's box and the faults of one picture."""
    wx, wy, ww, wh = window
    bw, bh = buffers[size]
    lx, ly, lw, lh = letterbox(ww, wh, bw, bh)
    left, top, right, bottom = pictures[size]
    # The picture's rectangle on the X screen, as the back buffer's letterbox puts it.
    x1 = wx + lx + left * lw // bw
    y1 = wy + ly + top * lh // bh
    x2 = wx + lx + right * lw // bw
    y2 = wy + ly + bottom * lh // bh
    box = (x1, y1, x2, y2)
    # The generated logo's lettering crosses this row, centred across the picture.
    text_y = y1 + (y2 - y1) * 215 // 432
    if not (0 <= text_y < screen.height):
        return [], box, ["the lettering's row is off the screen"]
    whites = [x for x in range(max(x1, 0), min(x2, screen.width)) if is_white(screen.rgb(x, text_y))]
    if len(whites) < 20:
        return whites, box, ["no lettering where the picture should be"]
    faults = []
    if wanted and (ww, wh) != wanted:
        faults.append(f"the window is {ww}x{wh}, not the {wanted[0]}x{wanted[1]} it was given")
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
        if not inside(x, y) or not (wx <= x < wx + ww and wy <= y < wy + wh):
            continue
        if (want == 'picture') == is_black(screen.rgb(x, y)):
            faults.append(f"({x},{y}) should be {want}, is {screen.rgb(x, y)}")
    # Nothing is drawn outside the picture anywhere on the screen.
    for y in range(0, screen.height, 8):
        outside = next((x for x in range(0, screen.width, 8)
                        if (x < x1 - 2 or x > x2 + 1 or y < y1 - 2 or y > y2 + 1)
                        and not is_black(screen.rgb(x, y))), None)
        if outside is not None:
            faults.append(f"({outside},{y}) outside the picture is {screen.rgb(outside, y)}")
            break
    # The lettering is centred: a picture cut off or shifted moves it off the middle.
    centre = (whites[0] + whites[-1]) / 2
    if abs(centre - mid_x) > max(3, (x2 - x1) // 50):
        faults.append(f"the lettering's middle is at x {centre}, the picture's at {mid_x}")
    return whites, box, faults

def alive():
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False

start = time.monotonic()
best = None
while alive() and time.monotonic() - start < 60:
    window = window_now()
    if window is None:
        time.sleep(0.1)
        continue
    if wanted and tuple(window[2:]) != wanted:
        subprocess.run(['xdotool', 'search', '--name', '^TALVORIN$', 'windowsize', str(wanted[0]), str(wanted[1])],
                       capture_output=True)
        time.sleep(0.2)
        continue
    with open(shot, 'wb') as out:
        subprocess.run(['xwd', '-root', '-silent'], stdout=out, stderr=subprocess.DEVNULL)
    try:
        screen = XwdScreen(shot)
    except (OSError, ValueError):
        continue
    # A window that moved or changed size while the screen was read proves nothing.
    if window_now() != window:
        continue
    whites, box, faults = judge(screen, window)
    if not faults:
        print(f"{name}: the logo fills {box} in the window {window}")
        sys.exit(0)
    if best is None or len(whites) > len(best[0]):
        best = (whites, box, faults, window)
ended = "the program ended" if not alive() else "a minute passed"
if best is None:
    print(f"{name}: {ended} before its window could be read")
elif len(best[0]) < 20:
    print(f"{name}: {ended}, and no picture showed the logo's lettering where the picture should be")
    print(f"  window {best[3]}, picture expected at {best[1]}")
else:
    print(f"{name} ({ended}; the picture with the most lettering, window {best[3]}, picture expected at {best[1]}):")
    for f in best[2]:
        print("  " + f)
sys.exit(1)
EOF

failed=0
while read -r name option screen resize; do
  [ -n "$name" ] || continue
  if [ "$resize" != - ] && ! command -v xdotool >/dev/null 2>&1; then
    echo "$name: xdotool is not installed: left out"
    continue
  fi
  game="$work/$name"
  mkdir -p "$game/store" "$game/Option"
  cp -r "$work/set/data" "$game/"
  [ "$option" = - ] || printf '%s\r\n' "$option" > "$game/Option/screen.dat"
  size=${option:0:${#option}-1}
  [ "$option" = - ] && size=1
  [ -n "$size" ] || size=0
  (cd "$game" && KORVANE_STORE_DIR="$game/store" exec xvfb-run -a -s "-screen 0 ${screen}x24 -br" sh -c "
      \"$korvane\" & child=\$!
      PYTHONPATH=\"$here\" python3 \"$work/watch.py\" $name $size $resize \$child \"$game/screen.xwd\"
      echo \$? > \"$game/seen\"
      kill -TERM \$child
      wait \$child; echo \$? > \"$game/rc\"" < /dev/null)
  if [ "$(cat "$game/seen" 2>/dev/null)" != 0 ]; then
    failed=1
    continue
  fi
  rc=$(cat "$game/rc" 2>/dev/null || echo missing)
  if [ "$rc" != 0 ]; then
    echo "$name: korvane ended with exit code $rc, not 0"
    failed=1
  fi
done <<< "$cases"

exit $failed
