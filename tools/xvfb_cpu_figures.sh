#!/usr/bin/env bash
# How much of one processor core the real program takes in a 1280x720 window on an X
# server without a GPU (Xvfb), pinned to one core: at the title, and watching stage 1 of a
# recorded run chosen from the REPLAY list (played at its own speed, nothing held).
#   tools/xvfb_cpu_figures.sh PATH/TO/korvane PATH/TO/korvane_datagen RUN.rpy [core] [seconds]
# Prints one line per place: the share of the core, from the process's user and system
# time over the seconds measured (default 15, on core 3).
set -u
korvane=$(realpath "$1")
datagen=$(realpath "$2")
run=$(realpath "$3")
core=${4:-3}
seconds=${5:-15}
here=$(cd "$(dirname "$0")/../tests" && pwd)
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-cpu-XXXXXX")
trap 'rm -rf "$game"' EXIT
mkdir -p "$game/store" "$game/replay" "$game/Option"
export KORVANE_STORE_DIR="$game/store"
"$datagen" "$game" >/dev/null || { echo "the data set could not be generated"; exit 1; }
cp "$run" "$game/replay/run.rpy"
printf '31\r\n' > "$game/Option/screen.dat"   # 1280x720, windowed
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

cat > "$game/measure.sh" <<'MEASURE'
set -u
korvane=$1; core=$2; seconds=$3; here=$4
. "$here/xvfb_helpers.sh"
tap() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.3}"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$child/stat"; }
share() {
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  echo "$(( (after - before) * 100 / ($(getconf CLK_TCK) * seconds) ))"
}
taskset -c "$core" "$korvane" & child=$!
find_game_window
[ -n "$window" ] || { echo "no window"; kill -TERM $child; exit 1; }
sleep 1
tap Return 8                  # the logo skipped; the title's intro plays out
echo "title: $(share)% of one core"
tap Down; tap Down; tap Return 2
tap Return 3                  # the run starts on stage 1
echo "stage 1 of the run, watched: $(share)% of one core"
kill -TERM $child
wait $child
MEASURE
cd "$game" && xvfb-run -a -s "-screen 0 1600x1200x24" bash "$game/measure.sh" "$korvane" "$core" "$seconds" "$here"
