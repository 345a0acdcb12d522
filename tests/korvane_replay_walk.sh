#!/usr/bin/env bash
# A recorded run watched whole in the program under Xvfb: the stand-in data set, the replay
# put in the game folder's replay/ folder, and keys sent to the window walk the logo, the
# title's REPLAY list and the replay itself with SHOT held (fast-forward) until the GAME
# END screen shows (GAME OVER, when the last argument says so); EXIT (or QUIT) there, the
# logo again, QUIT on the title, and the program must end by itself with exit code 0. The X screen is read back on the title,
# during the replay and on the end screen: none may be black, no two alike (nor the one
# during the replay alike the replay list).
#   korvane_replay_walk.sh PATH/TO/korvane PATH/TO/korvane_datagen PATH/TO/RUN.rpy|idle [over]
# "idle" in place of a file watches a run in which nothing is held from the first frame:
# the ship waits where it starts until its lives are spent, and the run ends in GAME OVER.
# Exit code 77 (reported as skipped) when xvfb-run, xdotool, xwd or python3 is missing.
# KEEP_WALK=1 keeps the game folder and its screen pictures (walk/*.xwd).
set -u
korvane=$(realpath "$1")
datagen=$(realpath "$2")
run=$3
[ "$run" = idle ] || run=$(realpath "$run")
ending=${4:-end}
case "$ending" in end | over) ;; *) echo "the run's end is 'end' (GAME END) or 'over' (GAME OVER)"; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_helpers.sh"
require_tools xvfb-run xdotool xwd python3
[ "$run" = idle ] || [ -s "$run" ] || { echo "$run: no replay there"; exit 1; }

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-replay-walk-XXXXXX")
trap '[ -n "${KEEP_WALK:-}" ] && echo "kept $game" || rm -rf "$game"' EXIT
mkdir -p "$game/store" "$game/replay" "$game/Option" "$game/walk"
fast=1
if [ "$run" = idle ]; then
  # NORMAL, the seven skills at level 0, then a minute of frames with nothing held: far
  # more than the lives last. Watched at its own pace: fast-forwarded it would be over
  # before a picture of its play is taken.
  fast=0
  run=$game/idle.rpy
  python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes([1]) + bytes(7) + bytes(3600))' "$run"
fi
export KORVANE_STORE_DIR="$game/store"
"$datagen" "$game" >/dev/null || { echo "the data set could not be generated"; exit 1; }
# The one replay on the list, under a name the list shows (4 to 28 characters).
cp "$run" "$game/replay/walk.rpy"
# Windowed at 1280x720: the game's picture fills the whole window, no letterbox bars.
printf '31\r\n' > "$game/Option/screen.dat"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

# One byte a frame (and seven a stage): the run lasts about this many frames, an eighth
# of them drawn while fast-forwarded. The wait for its end allows three times the 17 ms a
# drawn frame takes, for a slow or busy machine, and a minute more.
frames=$(stat -c %s "$run")
budget=$((60 + frames * 17 * 3 / (fast ? 8 : 1) / 1000))

# Reads the game's picture in a window picture taken by `xwd -id` (the whole window at this
# screen size). what FILE TITLE: "end" (the GAME END screen: black but for its lines of
# text on the left and the score at the top), "over" (the GAME OVER screen: the same with a
# third row), "title" (alike the picture TITLE) or "other"; lit FILE: not black; alike A
# B: the same picture.
cat > "$game/walk/look.py" <<'PY'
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

def alike(a, b):
    differ = sum(1 for k in a if max(abs(u - v) for u, v in zip(a[k], b[k])) > 48)
    return differ < len(a) // 100

try:
    what = sys.argv[1]
    if what == 'lit':
        share = lit_share(picture(sys.argv[2]), 0, 0, 768, 432)
        print(f"{sys.argv[2]}: {share:.1%} of the picture not black")
        sys.exit(0 if share > 0.01 else 1)
    if what == 'alike':
        sys.exit(0 if alike(picture(sys.argv[2]), picture(sys.argv[3])) else 1)
    if what == 'what':
        p = picture(sys.argv[2])
        if is_end(p):
            print('over' if has_third_row(p) else 'end')
        else:
            print('title' if alike(p, picture(sys.argv[3])) else 'other')
        sys.exit(0)
except (OSError, ValueError) as e:
    print(e)
    sys.exit(2)
sys.exit(2)
PY

# Runs inside the X server. Every step that waits on the program has a generous limit: a
# busy or slow machine may run well below 60 frames a second.
cat > "$game/walk/walk.sh" <<'WALK'
set -u
korvane=$1
game=$2
budget=$3
here=$4
ending=$5
fast=$6
shots=$game/walk
. "$here/xvfb_helpers.sh"
note() { echo "[$(date +%T)] $*"; }
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.3}"; }
look() { PYTHONPATH="$here" python3 "$shots/look.py" "$@"; }
"$korvane" & child=$!
echo 'killed' > "$game/rc"
find_game_window
if [ -z "$window" ]; then echo "no window captioned TALVORIN"; kill -TERM $child; wait $child; exit 1; fi
shoot() { xwd -silent -id "$window" > "$1" 2>/dev/null; }
give_up() { echo "$1"; xdotool keyup z 2>/dev/null; kill -TERM $child; wait $child; exit 1; }
sleep 1
tap Return 6                  # the logo skipped; the title's intro plays out
# The title's picture once it stands still, to know it again after the run.
shoot "$shots/title.xwd"
settled=
for _ in $(seq 1 30); do
  sleep 1
  shoot "$shots/now.xwd"
  if look alike "$shots/now.xwd" "$shots/title.xwd"; then settled=1; break; fi
  mv "$shots/now.xwd" "$shots/title.xwd"
done
[ -n "$settled" ] || give_up "the title does not stand still"
note "title"
tap Down; tap Down; tap Return 2   # REPLAY: the list of replay/ shows
shoot "$shots/list.xwd"
tap Return 1                  # its only entry: the replay starts on stage 1
if [ "$fast" = 1 ]; then
  note "replay chosen; SHOT held down"
  xdotool keydown z           # SHOT held: fast-forward
else
  note "replay chosen"
fi
started=$(date +%s)
shot_in_play=
ends_seen=0
while :; do
  sleep 2
  elapsed=$(( $(date +%s) - started ))
  kill -0 $child 2>/dev/null || give_up "the program ended during the replay"
  shoot "$shots/now.xwd"
  seen=$(look what "$shots/now.xwd" "$shots/title.xwd")
  if [ "$seen" = end ] || [ "$seen" = over ]; then
    ends_seen=$((ends_seen + 1))
    # Twice and standing still, two seconds apart: the screen waits there for a choice.
    [ $ends_seen -ge 2 ] && look alike "$shots/now.xwd" "$shots/before.xwd" && break
    mv "$shots/now.xwd" "$shots/before.xwd"
  elif [ "$seen" = title ]; then
    give_up "the title came back after $elapsed s with no end screen: the replay's log ran out or WARP ended it"
  else
    ends_seen=0
    # A picture of the run itself, some way into it.
    if [ -z "$shot_in_play" ] && [ $elapsed -ge 12 ]; then
      cp "$shots/now.xwd" "$shots/play.xwd"
      shot_in_play=1
      note "a picture of the replay in play"
    fi
  fi
  [ $elapsed -le "$budget" ] || give_up "no GAME END screen after $elapsed s (allowed $budget s)"
done
xdotool keyup z
mv "$shots/now.xwd" "$shots/end.xwd"
shown="GAME END"
[ "$seen" = over ] && shown="GAME OVER"
note "$shown shows, after $elapsed s of the replay"
[ "$seen" = "$ending" ] || give_up "the run ended with $shown"
[ -n "$shot_in_play" ] || give_up "the replay ended before a picture of it was taken"
# EXIT or QUIT (a replay's only choice), then the logo plays out and the title comes back.
for _ in 1 2 3; do
  tap Return 3
  shoot "$shots/now.xwd"
  [ "$(look what "$shots/now.xwd" "$shots/title.xwd")" = "$seen" ] || break
done
back=
for _ in $(seq 1 60); do
  shoot "$shots/now.xwd"
  if look alike "$shots/now.xwd" "$shots/title.xwd"; then back=1; break; fi
  sleep 1
done
[ -n "$back" ] || give_up "the title did not come back after the end screen"
note "the title again: QUIT"
tap Up 0.5                    # from NEW GAME up to QUIT
tap Return 0.5
for _ in $(seq 1 300); do
  kill -0 $child 2>/dev/null || break
  sleep 0.1
done
kill -0 $child 2>/dev/null && give_up "the program did not end after QUIT"
wait $child
echo $? > "$game/rc"
note "the program ended"
WALK

start=$(date +%s)
(cd "$game" && xvfb-run -a -s "-screen 0 1280x1024x24" bash "$game/walk/walk.sh" "$korvane" "$game" "$budget" "$here" "$ending" "$fast")
walk_rc=$?
echo "the walk took $(( $(date +%s) - start )) s for a run of $frames bytes"
rc=$(cat "$game/rc" 2>/dev/null || echo missing)
[ $walk_rc = 0 ] || exit 1
if [ "$rc" != 0 ]; then
  echo "korvane ended with exit code $rc, not 0"
  exit 1
fi
look() { PYTHONPATH="$here" python3 "$game/walk/look.py" "$@"; }
failed=0
for shot in title play end; do
  look lit "$game/walk/$shot.xwd" || { echo "the picture of the $shot is black"; failed=1; }
done
for pair in "title play" "title end" "play end" "list play"; do
  set -- $pair
  if look alike "$game/walk/$1.xwd" "$game/walk/$2.xwd"; then
    echo "the pictures of the $1 and of the $2 are alike"
    failed=1
  fi
done
[ $failed = 0 ] || exit 1
echo "korvane played $(basename "$run") from the title to its end under Xvfb and ended by itself"
