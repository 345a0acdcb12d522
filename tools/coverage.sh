#!/usr/bin/env bash
# What the tests run, by hand (not part of CI): builds the game and the tests with coverage
# in a folder of their own, runs them twice with separate counters, and prints
#   (a) the game's lines that no test runs, apart from the lines only the recorded runs enter,
#   (b) the game's functions that no test enters,
#   (c) every assertion line in tests/ that never ran (a check that cannot fail), and the
#       failure reports (FAIL, ADD_FAILURE) that never ran, which is their normal state,
#   and a table per folder: tests / runs / either / neither.
# "The game" is core/ kit/ playfield/ shell/ stages/ store/ (.cpp files). "Tests" are every
# ctest test but the whole program's korvane_*_xvfb ones and the runs (the kit's own window
# test under Xvfb is quick and the only place its checks run); "runs" are the recorded runs and
# the demo (replay_run_*, replay_demo) and the suites that hold play to recorded hashes or
# replay it for determinism (RUNS_PATTERN below). The two sets run on zeroed counters, each
# exported as gcovr JSON; tools/coverage/report.py combines them.
#
# An assertion that shares its line with a loop or `if` header would be counted as run when
# only the header ran (gcov counts a line when any of its blocks ran, and gcc 12's JSON gives
# no blocks to gcovr or lcov). So the build compiles a copy of tests/ in which each such
# assertion is moved onto a line of its own numbered past the file's end with `#line`
# (tools/coverage/split_assertions.py); its count is then its own first block's, and the
# report maps it back to the real line. The game's code is compiled from the real files.
#
# usage: tools/coverage.sh [--jobs N] [--skip-build] [--out DIR]
#   --jobs N      build and test jobs (default 4)
#   --skip-build  reuse the coverage build as it is (only run and report)
#   --out DIR     where tests.json, runs.json and report.txt go (default build/coverage/report)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=4
build_it=1
out="$root/build/coverage/report"
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --skip-build) build_it=0; shift ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: $0 [--jobs N] [--skip-build] [--out DIR]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

bash "$root/tools/install-deps.sh"
if ! command -v gcovr >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq gcovr
fi

# The source tree the build sees: the repository's folders linked, tests/ with the moved
# assertions. The game's paths stay the real ones, so reports name them as they are.
work="$root/build/coverage"
src="$work/src"
bld="$work/build"
mkdir -p "$src"
for entry in "$root"/*; do
  name=$(basename "$entry")
  case "$name" in build|tests) continue ;; esac
  ln -sfn "$entry" "$src/$name"
done
PYTHONDONTWRITEBYTECODE=1 python3 "$root/tools/coverage/split_assertions.py" "$root/tests" "$src/tests" "$out/moved_assertions.json"

RUNS_PATTERN='^(replay_run_.*|replay_demo|replay_runs_data_set|RecordedRuns|ReplayCheck.*|ReplayDeterminismTest|CutLogTest|StandardDeterminismTest|.*/Stage[0-9]+ReplayTest)$'
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if [ "$build_it" = 1 ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # -O1 keeps the game's lines close to its source and the runs quick; the test program
  # keeps the -O0 the project gives it.
  cmake -GNinja -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG --coverage" \
    -DCMAKE_EXE_LINKER_FLAGS=--coverage -DKORVANE_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$bld" -j "$jobs"
fi

# One set of counters per set of tests; gcovr reads them with the real tree as root (the
# linked folders resolve to it; the moved test files stay under build/coverage/src).
measure() { # NAME CTEST-ARGS...
  local name=$1; shift
  find "$bld" -name '*.gcda' -delete
  (cd "$bld" && ctest -j "$jobs" --timeout 3600 "$@") > "$out/$name.ctest.txt" 2>&1 ||
    echo "warning: some $name failed (see $out/$name.ctest.txt); coverage is still reported" >&2
  tail -n 3 "$out/$name.ctest.txt" >&2
  (cd "$root" && gcovr --root "$root" --object-directory "$bld" -j "$jobs" --gcov-ignore-parse-errors \
     --filter "$root/(build/coverage/src/)?(core|kit|playfield|shell|stages|store|tests)/" \
     --json "$out/$name.json" "$bld")
}
measure tests -E "(^korvane_.*_xvfb\$|$RUNS_PATTERN)"
measure runs -R "$RUNS_PATTERN"

python3 "$root/tools/coverage/report.py" --root "$root" --tests "$out/tests.json" --runs "$out/runs.json" \
  --moved "$out/moved_assertions.json" | tee "$out/report.txt"
