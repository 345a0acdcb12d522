#!/usr/bin/env bash
# Runs the test program's window suite in an X server without a GPU (Xvfb), on SDL's X11
# driver (the test program is headless unless told otherwise) with SDL free to pick its
# renderer: the game's window must get no renderer and no OpenGL context, and its surface
# must be the window system's own image.
#   kit_window_without_gpu_xvfb.sh PATH/TO/korvane_tests
# Exit code 77 (reported as skipped) when xvfb-run is missing.
set -u
tests=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

. "$here/xvfb_helpers.sh"
require_tools xvfb-run

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-window-XXXXXX")
trap 'rm -rf "$work"' EXIT
give_runtime_dir "$work"
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
# Without an X server reached the suite fails instead of skipping.
export KORVANE_X_SERVER_GIVEN=1
cd "$work" || exit 1
# -noreset: each case opens and closes its own connection, and a server that resets when
# its last client leaves refuses the next one for a moment.
xvfb-run -a -n 120 -s "-screen 0 1280x1024x24 -noreset" "$tests" --gtest_filter='*KitWindowWithoutGpu*' < /dev/null \
  > "$work/out" 2>&1
rc=$?
cat "$work/out"
[ "$rc" = 0 ] || exit "$rc"
# A filter that matches nothing passes in silence.
grep -q '^\[       OK \] .*KitWindowWithoutGpu' "$work/out" || { echo "no window test ran"; exit 1; }
