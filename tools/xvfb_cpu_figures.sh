#!/usr/bin/env bash
# How much of one processor core the real program takes in a 1280x720 window on a
# 1280x720 X server without a GPU (Xvfb), pinned to one core, in the three ways a machine
# without a GPU opens the window: SDL's choice (OpenGL on Mesa's software rasterizer where
# Mesa is installed), SDL's own software renderer, and no OpenGL library at all. Each is
# measured at the title and watching stage 1 of a recorded run chosen from the REPLAY
# list (played at its own speed, nothing held).
#   tools/xvfb_cpu_figures.sh PATH/TO/korvane PATH/TO/korvane_datagen RUN.rpy [core] [seconds]
# Prints a table: the share of the core, from the process's user and system time (every
# thread's) over the seconds measured (default 15, on core 3).
set -u
[ $# -ge 3 ] || { sed -n '2,10p' "$0"; exit 2; }
korvane=$(realpath "$1")
datagen=$(realpath "$2")
run=$(realpath "$3")
core=${4:-3}
seconds=${5:-15}
here=$(cd "$(dirname "$0")/../tests" && pwd)
for tool in xvfb-run xdotool xwd python3 taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-cpu-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$datagen" "$work/set" >/dev/null || { echo "the data set could not be generated"; exit 1; }
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_VIDEO_GL_DRIVER
export SDL_AUDIODRIVER=dummy

# The title is reached, and the replay chosen, by looking at the window (as the window
# tests do), so a busy machine measures the same places.
cat > "$work/measure.sh" <<'MEASURE'
set -u
korvane=$1; core=$2; seconds=$3; here=$4; out=$5; shots=$6
. "$here/xvfb_helpers.sh"
ticks() { awk '{ print $14 + $15 }' "/proc/$child/stat"; }
share() {
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  echo "$(( (after - before) * 100 / ($(getconf CLK_TCK) * seconds) ))%"
}
give_up() { echo "$1"; kill -TERM $child; wait $child; exit 1; }
start_looking "$here"
taskset -c "$core" "$korvane" & child=$!
find_game_window
[ -n "$window" ] || give_up "no window"
sleep 1
press Return                  # the logo skipped
title_stands || give_up "the title does not show"
sleep 3                       # the title's intro played out
title=$(share)
choose_row 2 || give_up "REPLAY could not be chosen"
sleep 2
shoot "$shots/list.xwd"
press Return                  # the run starts on stage 1
leave_picture "$shots/list.xwd" Return || give_up "the replay did not start"
sleep 3
echo "$title $(share)" > "$out"
kill -TERM $child
wait $child
MEASURE

printf '%-34s %8s %10s\n' "window opened with" title "stage 1"
configurations="default|
SDL_RENDER_DRIVER=software|SDL_RENDER_DRIVER=software
no OpenGL library|SDL_VIDEO_GL_DRIVER=$work/no-such-libGL.so.1"
while IFS='|' read -r name setting; do
  game=$work/game
  rm -rf "$game"
  mkdir -p "$game/store" "$game/replay" "$game/Option"
  cp -r "$work/set/data" "$game/"
  cp "$run" "$game/replay/run.rpy"
  printf '31\r\n' > "$game/Option/screen.dat"   # 1280x720, windowed
  mkdir -p "$game/shots"
  (cd "$game" && . "$here/xvfb_helpers.sh" && give_runtime_dir "$game" && export KORVANE_STORE_DIR="$game/store" &&
    { [ -z "$setting" ] || export "${setting?}"; } &&
    xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/measure.sh" "$korvane" "$core" "$seconds" "$here" \
      "$work/figures" "$game/shots" > "$work/log" 2>&1)
  if [ -s "$work/figures" ]; then
    read -r title stage < "$work/figures"
  else
    title=failed stage=failed
    sed 's/^/  /' "$work/log" >&2
  fi
  rm -f "$work/figures"
  printf '%-34s %8s %10s\n' "$name" "$title" "$stage"
done <<< "$configurations"
