#!/usr/bin/env bash
# The soak as ctest runs it: korvane_soak with a fixed seed and play-frame budget (the
# second argument). KORVANE_PROGRAM_SOAK_FRAMES gives a longer run and
# KORVANE_PROGRAM_SOAK_SEED another one, with no change to the build.
set -euo pipefail
exec "$1" --seed "${KORVANE_PROGRAM_SOAK_SEED:-1}" --frames "${KORVANE_PROGRAM_SOAK_FRAMES:-$2}"
