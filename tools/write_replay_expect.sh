#!/usr/bin/env bash
# (Re)writes the hash lists that the recorded-run checks compare with: for every FILE.rpy
# given, the hashes the replay checker prints for it go to FILE.expect beside it; with
# --demo, those of the generated set's attract demo (data/mihon.rpy) go to
# tests/runs/mihon.expect. The runs are played on a stand-in data set generated afresh, as
# the checks play them.
#   tools/write_replay_expect.sh [--build DIR] [--demo] [FILE.rpy ...]
# DIR holds replay_check and korvane_datagen (build/plain by default). A list is written
# only when its run played; an old list is then replaced whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/plain"
demo=0
runs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(realpath "$2"); shift 2 ;;
    --demo) demo=1; shift ;;
    -*) echo "usage: write_replay_expect.sh [--build DIR] [--demo] [FILE.rpy ...]" >&2; exit 2 ;;
    *) runs+=("$(realpath "$1")"); shift ;;
  esac
done
if [ "$demo" = 0 ] && [ ${#runs[@]} = 0 ]; then
  echo "usage: write_replay_expect.sh [--build DIR] [--demo] [FILE.rpy ...]" >&2
  exit 2
fi
for tool in replay_check korvane_datagen; do
  [ -x "$build/$tool" ] || { echo "$build/$tool is not built" >&2; exit 2; }
done

game=$(mktemp -d "${TMPDIR:-/tmp}/korvane-expect-XXXXXX")
trap 'rm -rf "$game"' EXIT
"$build/korvane_datagen" "$game" > /dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# replay FILE, list FILE, then the checker's options.
write_list() {
  local replay=$1 list=$2
  shift 2
  local out="$list.new.$$"
  if ! "$build/replay_check" "$game" "$replay" "$@" > "$out"; then
    rm -f "$out"
    echo "$replay did not play: $list is left as it was" >&2
    return 1
  fi
  # The checker's last line tells how fast it ran: not part of what is compared.
  { echo "# hashes of $(basename "$replay") on the stand-in data set (tools/write_replay_expect.sh)"
    grep -v '^#' "$out"; } > "$out.list"
  rm -f "$out"
  mv -f "$out.list" "$list"
  echo "$list:"
  sed 's/^/  /' "$list"
}

failed=0
if [ "$demo" = 1 ]; then
  write_list "$game/data/mihon.rpy" "$root/tests/runs/mihon.expect" --demo || failed=1
fi
for replay in "${runs[@]}"; do
  case "$replay" in
    *.rpy) write_list "$replay" "${replay%.rpy}.expect" || failed=1 ;;
    *) echo "$replay: not a .rpy file" >&2; failed=1 ;;
  esac
done
exit $failed
