#!/usr/bin/env bash
# Installs what is missing, builds korvane and starts it in the game folder given
# (the folder that holds the player's "data"; default: the current folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-.}" && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF
cmake --build "$root/build/release" -j "$(nproc)"
cd "$game_dir"
exec "$root/build/release/korvane"
