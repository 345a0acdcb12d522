#!/usr/bin/env bash
# Starts korvane in an empty game folder, lets it run for about two seconds, asks it to
# stop with SIGTERM and checks that it went through the normal shut-down: exit code 0 and
# the option files written.
#   korvane_smoke.sh PATH/TO/korvane dummy|xvfb
# Exit code 77 (reported as skipped) when xvfb-run is not installed.
set -u
korvane=$1
mode=$2

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-smoke-XXXXXX")
trap 'rm -rf "$game"' EXIT
mkdir -p "$game/store"
export KORVANE_STORE_DIR="$game/store"

case "$mode" in
dummy)
  (cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$korvane") &
  pid=$!
  sleep 2
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  ;;
xvfb)
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER
  # xvfb-run does not pass signals on, so the game's own process id is kept for the kill.
  # While it runs, the X server's window list is read until the game's window shows (when
  # xwininfo is installed).
  (cd "$game" && exec xvfb-run -a -n 100 -s "-screen 0 1280x1024x24" sh -c "
      \"$korvane\" & child=\$!
      echo \$child > \"$game/pid\"
      if command -v xwininfo >/dev/null 2>&1; then
        while kill -0 \$child 2>/dev/null; do
          xwininfo -root -tree > \"$game/windows\" 2>/dev/null
          grep -q '\"TALVORIN\"' \"$game/windows\" && break
          sleep 0.1
        done
      fi
      wait \$child; echo \$? > \"$game/rc\"") &
  runner=$!
  # A slow (sanitized, busy) start is given time to open its window first. The waits are
  # bounded by the clock, not by a count of polls, which a loaded machine stretches: the
  # server and the game together get three minutes, inside the test's four.
  deadline=$((SECONDS + 180))
  while [ ! -s "$game/pid" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  if command -v xwininfo >/dev/null 2>&1; then
    while ! grep -qs '"TALVORIN"' "$game/windows" && [ $SECONDS -lt $deadline ] &&
          kill -0 "$(cat "$game/pid" 2>/dev/null)" 2>/dev/null; do
      sleep 0.1
    done
    # Should the window never show, what the game was doing then says why.
    grep -qs '"TALVORIN"' "$game/windows" ||
      ps -o pid,stat,wchan:32,etime,time,args -p "$(cat "$game/pid" 2>/dev/null)" > "$game/stuck" 2>&1
  fi
  sleep 2
  kill -TERM "$(cat "$game/pid")"
  wait "$runner"
  rc=$(cat "$game/rc" 2>/dev/null || echo missing)
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac

if [ "$rc" != 0 ]; then
  echo "korvane ended with exit code $rc, not 0"
  exit 1
fi
if [ -f "$game/windows" ] && ! grep -q '"TALVORIN"' "$game/windows"; then
  echo "no window captioned TALVORIN on the X server"
  [ -f "$game/stuck" ] && { echo "the game when the wait ended:"; cat "$game/stuck"; }
  cat "$game/windows"
  exit 1
fi
missing=0
for f in volumese volumemusic screen confKey0 confKey8 confPad0 confPad3 savess start0; do
  if [ ! -s "$game/Option/$f.dat" ]; then
    echo "Option/$f.dat was not written"
    missing=1
  fi
done
[ "$missing" = 0 ] || exit 1
echo "korvane ($mode) shut down normally and wrote its files"
