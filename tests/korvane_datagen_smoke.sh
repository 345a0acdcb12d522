#!/usr/bin/env bash
# Generates the stand-in data set into a fresh game folder, starts korvane there under
# Xvfb, takes screenshots of the X screen while it runs, stops it with SIGTERM, and
# reads the screenshots back: the picture must start black (the logo fades in) and then
# show the logo (its blue backdrop and its white lettering), and the program must shut
# down normally.
#   korvane_datagen_smoke.sh PATH/TO/korvane PATH/TO/korvane_datagen
# Exit code 77 (reported as skipped) when xvfb-run, xwd or python3 is not installed.
set -u
korvane=$1
datagen=$2

for tool in xvfb-run xwd python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-datagen-smoke-XXXXXX")
trap '[ -n "${KEEP_SMOKE:-}" ] || rm -rf "$game"' EXIT
mkdir -p "$game/store" "$game/shots"
export KORVANE_STORE_DIR="$game/store"
"$datagen" "$game" || { echo "the generator failed"; exit 1; }

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Screenshots every 0.2 s for 12 s (the logo fades in, holds and fades out in about 3 s;
# a slow sanitized start gets the rest), then SIGTERM.
(cd "$game" && exec xvfb-run -a -n 110 -s "-screen 0 800x600x24 -br" sh -c "
    \"$korvane\" & child=\$!
    i=0
    while [ \$i -lt 60 ] && kill -0 \$child 2>/dev/null; do
      sleep 0.2
      xwd -root -silent > \"$game/shots/\$(printf %02d \$i).xwd\" 2>/dev/null
      i=\$((i + 1))
    done
    kill -TERM \$child
    wait \$child; echo \$? > \"$game/rc\"")
rc=$(cat "$game/rc" 2>/dev/null || echo missing)
if [ "$rc" != 0 ]; then
  echo "korvane ended with exit code $rc, not 0"
  exit 1
fi

here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH="$here" python3 - "$game/shots" <<'EOF'
import os, sys
from xwd_screen import XwdScreen

def read_xwd(path):
    try:
        screen = XwdScreen(path)
    except (OSError, ValueError):
        return None
    black = blue = white = 0
    # Every 4th pixel of every 4th row is enough to tell a picture from black.
    for y in range(0, screen.height, 4):
        for x in range(0, screen.width, 4):
            r, g, b = screen.rgb(x, y)
            if r < 8 and g < 8 and b < 8:
                black += 1
            if b >= 50 and b > r + 10 and b > g + 20:
                blue += 1
            if r > 200 and g > 200 and b > 200:
                white += 1
    return black, blue, white

shots = sorted(f for f in os.listdir(sys.argv[1]) if f.endswith('.xwd'))
results = [(f, read_xwd(os.path.join(sys.argv[1], f))) for f in shots]
results = [(f, r) for f, r in results if r]
for f, (black, blue, white) in results:
    print(f"{f}: black {black} blue {blue} white {white}")
logo = [i for i, (f, (black, blue, white)) in enumerate(results) if blue > 1000 and white > 50]
if not logo:
    print("no screenshot shows the logo")
    sys.exit(1)
first = logo[0]
if first == 0 or results[0][1][1] > 100:
    print("the first screenshot is not black: the logo did not fade in from black")
    sys.exit(1)
print(f"black first, then the logo in {results[first][0]}: korvane showed the generated set")
EOF
