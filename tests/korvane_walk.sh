#!/usr/bin/env bash
# The program started under Xvfb with the stand-in data set and walked by keys sent to its
# window: the logo skipped, NEW GAME, NORMAL, three points spent on the skill screen, then
# a screenshot taken with the game's own key in stage 1, which must not be black and must
# differ from one taken on the title.
#   korvane_walk.sh PATH/TO/korvane PATH/TO/korvane_datagen
# Exit code 77 (reported as skipped) when xvfb-run, xdotool or python3 is not installed.
set -u
korvane=$1
datagen=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_helpers.sh"
require_tools xvfb-run xdotool python3

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-walk-XXXXXX")
trap '[ -n "${KEEP_WALK:-}" ] || rm -rf "$game"' EXIT
mkdir -p "$game/store"
export KORVANE_STORE_DIR="$game/store"
"$datagen" "$game" >/dev/null || { echo "the data set could not be generated"; exit 1; }
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

# One key held for a tenth of a second, so that a frame reads it down.
cat > "$game/walk.sh" <<'WALK'
set -u
korvane=$1
game=$2
. "$3/xvfb_helpers.sh"
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.3}"; }
"$korvane" & child=$!
find_game_window
if [ -z "$window" ]; then echo "no window captioned TALVORIN"; kill -TERM $child; wait $child; exit 1; fi
sleep 1
# Generous waits: a busy or sanitized machine may run well below 60 frames a second.
tap Return 6          # the logo skipped; the title's intro plays out
tap p 1.5             # a screenshot of the title, to tell the stage's from
tap Return 1.5        # NEW GAME
tap Return 3          # NORMAL: the skill screen
tap z 0.5; tap z 0.5; tap z 6   # three points spent: the screen closes, stage 1 loads
tap p 2               # the game's own screenshot
kill -TERM $child
wait $child
echo $? > "$game/rc"
WALK
(cd "$game" && xvfb-run -a -s "-screen 0 1280x1024x24" bash "$game/walk.sh" "$korvane" "$game" "$here")
rc=$(cat "$game/rc" 2>/dev/null || echo missing)
if [ "$rc" != 0 ]; then
  echo "korvane ended with exit code $rc, not 0"
  exit 1
fi
title=$(ls "$game"/ScreenShots/*.png 2>/dev/null | head -n 1)
shot=$(ls "$game"/ScreenShots/*.png 2>/dev/null | sed -n 2p)
if [ -z "$title" ] || [ -z "$shot" ]; then
  echo "the screenshots of the title and of stage 1 were not both taken"
  exit 1
fi
if cmp -s "$title" "$shot"; then
  echo "the stage 1 screenshot is the title's: the walk did not reach the stage"
  exit 1
fi
# Decodes the PNG (8-bit RGB or RGBA, as the game writes it) and counts pixels that are
# not black.
python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, width, height, kind = 8, b'', 0, 0, 0
while pos < len(data):
    length, tag = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b'IHDR':
        width, height, depth, kind = struct.unpack('>IIBB', body[:10])
    elif tag == b'IDAT':
        idat += body
    pos += 12 + length
channels = {2: 3, 6: 4}[kind]
raw = zlib.decompress(idat)
stride = width * channels
previous = bytearray(stride)
lit = 0
for y in range(height):
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    kind_of_filter = raw[y * (stride + 1)]
    for i in range(stride):
        a = row[i - channels] if i >= channels else 0
        b = previous[i]
        c = previous[i - channels] if i >= channels else 0
        if kind_of_filter == 1: row[i] = (row[i] + a) & 255
        elif kind_of_filter == 2: row[i] = (row[i] + b) & 255
        elif kind_of_filter == 3: row[i] = (row[i] + (a + b) // 2) & 255
        elif kind_of_filter == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(width):
        if any(row[x * channels + k] > 16 for k in range(3)):
            lit += 1
    previous = row
print(f"{sys.argv[1]}: {width}x{height}, {lit} pixels not black")
sys.exit(0 if lit > width * height // 100 else 1)
PY
[ $? = 0 ] || { echo "the stage 1 screenshot is black"; exit 1; }
echo "korvane walked from the logo to stage 1 under Xvfb"
