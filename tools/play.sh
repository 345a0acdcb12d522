#!/usr/bin/env bash
# Installs what is missing, builds korvane and starts it.
#   bash tools/play.sh                 the stand-in data set: generated once into
#                                      build/release/standin-game/data (again only when the
#                                      generator was rebuilt), and the game started there
#   bash tools/play.sh GAME_FOLDER     the player's own data: GAME_FOLDER holds "data";
#                                      nothing is generated and data/ is never written
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF
if [ $# -ge 1 ]; then
  game_dir=$(cd "$1" && pwd)
  cmake --build "$build" -j "$(nproc)" --target korvane
else
  cmake --build "$build" -j "$(nproc)" --target korvane korvane_datagen_tool
  game_dir="$build/standin-game"
  stamp="$game_dir/.standin-generated"
  if [ ! -f "$stamp" ] || [ "$build/korvane_datagen" -nt "$stamp" ]; then
    rm -rf "$game_dir/data"
    mkdir -p "$game_dir"
    "$build/korvane_datagen" "$game_dir"
    touch "$stamp"
  fi
  echo "playing with the stand-in data set in $game_dir"
fi
cd "$game_dir"
exec "$build/korvane"
