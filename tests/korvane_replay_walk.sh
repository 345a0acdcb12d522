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
give_runtime_dir "$game"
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
start_looking "$here"
"$korvane" & child=$!
echo 'killed' > "$game/rc"
find_game_window
if [ -z "$window" ]; then echo "no window captioned TALVORIN"; kill -TERM $child; wait $child; exit 1; fi
give_up() { echo "$1"; xdotool keyup z 2>/dev/null; kill -TERM $child; wait $child; exit 1; }
sleep 1
press Return                  # the logo skipped (or it plays out by itself)
title_stands || give_up "the title's menu does not show and stand still"
note "title"
choose_row 2 || give_up "REPLAY could not be chosen on the title"
# The list of replay/ once it stands still.
sleep 1
shoot "$shots/list.xwd"
for _ in $(seq 1 20); do
  sleep 0.5
  shoot "$shots/now.xwd"
  look alike "$shots/now.xwd" "$shots/list.xwd" && break
  mv "$shots/now.xwd" "$shots/list.xwd"
done
press Return                  # its only entry: the replay starts on stage 1
leave_picture "$shots/list.xwd" Return || give_up "the replay did not start from the list"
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
cp "$shots/end.xwd" "$shots/left.xwd"
press Return
leave_picture "$shots/left.xwd" Return || give_up "the end screen did not go"
cp "$shots/title.xwd" "$shots/first-title.xwd"
title_stands || give_up "the title did not come back after the end screen"
look alike "$shots/title.xwd" "$shots/first-title.xwd" || give_up "the title came back unlike itself"
note "the title again: QUIT"
choose_row 5 || give_up "QUIT could not be chosen on the title"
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
look() { PYTHONPATH="$here" python3 "$here/xvfb_look.py" "$@"; }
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
