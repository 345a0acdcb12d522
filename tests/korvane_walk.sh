#!/usr/bin/env bash
# The program started under Xvfb with the stand-in data set and walked by keys sent to its
# window: the logo skipped, NEW GAME, NORMAL, three points spent on the skill screen, then
# a screenshot taken with the game's own key in stage 1, which must not be black and must
# differ from one taken on the title.
#   korvane_walk.sh PATH/TO/korvane PATH/TO/korvane_datagen
# Exit code 77 (reported as skipped) when xvfb-run, xdotool, xwd or python3 is not installed.
set -u
korvane=$(realpath "$1")
datagen=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_helpers.sh"
require_tools xvfb-run xdotool xwd python3

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-walk-XXXXXX")
trap '[ -n "${KEEP_WALK:-}" ] || rm -rf "$game"' EXIT
mkdir -p "$game/store"
export KORVANE_STORE_DIR="$game/store"
give_runtime_dir "$game"
"$datagen" "$game" >/dev/null || { echo "the data set could not be generated"; exit 1; }
# Windowed at 1280x720: the game's picture fills the whole window, which the walk reads.
mkdir -p "$game/Option"
printf '31\r\n' > "$game/Option/screen.dat"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

# Each step waits on what the window shows, with a generous limit: a busy or sanitized
# machine may run well below 60 frames a second.
cat > "$game/walk.sh" <<'WALK'
set -u
korvane=$1
game=$2
here=$3
shots=$game/shots
mkdir -p "$shots"
. "$here/xvfb_helpers.sh"
start_looking "$here"
"$korvane" & child=$!
find_game_window
give_up() { echo "$1"; kill -TERM $child; wait $child; exit 1; }
[ -n "$window" ] || give_up "no window captioned TALVORIN"
# The number of the game's own screenshots written so far.
screenshot_count() { ls "$game"/ScreenShots/*.png 2>/dev/null | wc -l; }
more_screenshots_than() { [ "$(screenshot_count)" -gt "$1" ]; }
# The game's screenshot key held until one more picture is written, within 45 seconds.
screenshot() { hold_until p 45 more_screenshots_than "$(screenshot_count)"; }
# Waits up to 45 seconds until two pictures half a second apart are alike, and keeps the
# later as FILE.
stands() {
  local deadline=$((SECONDS + 45))
  shoot "$1"
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.5
    shoot "$shots/now.xwd"
    look alike "$shots/now.xwd" "$1" && { mv "$shots/now.xwd" "$1"; return 0; }
    mv "$shots/now.xwd" "$1"
  done
  return 1
}
# Stage 1 in the window: the picture filled, and not the skill screen's.
stage_shows() {
  shoot "$shots/now.xwd"
  look filled "$shots/now.xwd" && ! look alike "$shots/now.xwd" "$shots/skill.xwd"
}
sleep 1
press Return                  # the logo skipped (or it plays out by itself)
title_stands || give_up "the title's menu does not show and stand still"
# A screenshot of the title, to tell the stage's from.
screenshot || give_up "the title's screenshot was not written"
choose_row 0 || give_up "NEW GAME could not be chosen"
stands "$shots/pick.xwd" || give_up "the choice of difficulty does not stand still"
# NORMAL, where the choice opens: the skill screen.
hold_until Return 45 picture_left "$shots/pick.xwd" || give_up "the skill screen did not open"
stands "$shots/skill.xwd" || give_up "the skill screen does not stand still"
# Three points spent, one a press (a point's bar and figure are too small a change to wait
# on, and the shot key spends nothing once the points are gone): the screen closes, and
# stage 1 loads behind a black screen. The key is tapped again until the stage shows.
deadline=$((SECONDS + 120))
filled=
while [ $SECONDS -lt $deadline ]; do
  xdotool keydown z sleep 0.3 keyup z
  sleep 0.7
  if stage_shows; then filled=1; break; fi
done
[ -n "$filled" ] || give_up "stage 1 did not show"
# The game's own screenshot.
screenshot || give_up "the stage's screenshot was not written"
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
shot=$(ls "$game"/ScreenShots/*.png 2>/dev/null | tail -n 1)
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
