#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain with warnings as errors, and under
# AddressSanitizer + UndefinedBehaviorSanitizer), runs every test in both builds, runs the
# sanitizer build's suites as one process, and fuzzes the loaders there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/check_layers.sh"
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Ninja starts a target's compiles before the libraries it links are archived, which keeps
# both cores of a small machine busy; a folder configured earlier keeps its generator.
generator() { [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"; }
# Each phase says how long it took, for the CI's time budget.
phase() { echo "== $1 done at $SECONDS s"; }

# Line tables are all the debug information a failure's stack trace needs, and they build
# in two thirds of the time full debug information takes.
# The benchmark tools are left to a build folder configured with the defaults, which builds
# them: no test runs them, and the CI's two cores have no time to spare. Both builds compile
# the game's sources in batches (a third of the time they take one by one); the program that
# play.sh builds compiles them one by one.
cmake $(generator "$root/build/plain") -S "$root" -B "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_WERROR=ON -DKORVANE_BENCHMARKS=OFF -DKORVANE_GAME_BATCHES=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# The sanitized game at -O1 runs the suites in about two thirds of the time it takes
# unoptimised, and the sanitizers still see every access. Its test program links the suites
# the plain build compiles (the sanitizers check the game's code, which it compiles itself).
cmake $(generator "$root/build/sanitize") -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug \
  -DKORVANE_WERROR=ON -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF -DKORVANE_GAME_BATCHES=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DKORVANE_TEST_OBJECTS_FROM="$root/build/plain/korvane_test_objects.txt"

# The sanitizer build runs beside the plain build and the plain tests at the lowest
# priority, so it takes a core only when they leave one idle: the last compiles and links
# of the plain build, and the tests that run alone and mostly wait on a window. Once the
# plain tests are done it gets its full share back. In a process group of its own (job
# control), so that it can be raised and, should the script stop early, ended as one
# group; not in a session of its own, where the kernel's autogroups would give it half of
# the machine whatever its priority.
sanitize_build_log="$root/build/sanitize/build.log"
set -m
nice -n 19 cmake --build "$root/build/sanitize" -j "$jobs" >"$sanitize_build_log" 2>&1 &
sanitize_build=$!
set +m
trap 'kill -TERM -- -"$sanitize_build" 2>/dev/null || true' EXIT
cmake --build "$root/build/plain" -j "$jobs"
phase "plain build"
(cd "$root/build/plain" && ctest --output-on-failure -j "$jobs")
phase "plain tests"
# Raising a priority needs root, which the CI has; elsewhere the build finishes as it is.
renice -n 0 -g "$sanitize_build" >/dev/null 2>&1 || true
sanitize_build_status=0
wait "$sanitize_build" || sanitize_build_status=$?
trap - EXIT
cat "$sanitize_build_log"
[ "$sanitize_build_status" = 0 ]
cmake --build "$root/build/sanitize" -j "$jobs" --target korvane_tests
phase "sanitizer build"
# The suites run here once, all in one process, in an order of its own (KORVANE_TEST_SEED
# picks another): ctest gives every suite a process of its own in the plain build, which
# proves each suite alone, but would hide a test that leans on the game's state another
# left behind. The tests that are not suites (the recorded runs, the demo, the soak, the
# smoke tests) run beside it under ctest, their output shown once they are done.
# The one process is the longest lane, so the two slowest suites under the sanitizers (the
# data set generated twice and loaded whole, and the demo played from the title five
# times) run beside it in a process of their own, as the plain build runs every suite;
# each of their tests starts from a program state of its own making.
apart='DatagenAssets.*:RecordedRuns.*'
sanitize_ctest_log="$root/build/sanitize/ctest-other.log"
sanitize_apart_log="$root/build/sanitize/suites-apart.log"
(cd "$root/build/sanitize" && ctest --output-on-failure -j "$jobs" -LE '^suite$' >"$sanitize_ctest_log" 2>&1) &
other_tests=$!
(cd "$root/build/sanitize" && ./korvane_tests --gtest_filter="$apart" --gtest_brief=1 >"$sanitize_apart_log" 2>&1) &
apart_tests=$!
suites_status=0
(cd "$root/build/sanitize" &&
  ./korvane_tests --gtest_filter="-$apart" --gtest_shuffle --gtest_random_seed="${KORVANE_TEST_SEED:-1}" \
    --gtest_brief=1) || suites_status=$?
phase "sanitizer suites in one process"
other_status=0
wait "$other_tests" || other_status=$?
cat "$sanitize_ctest_log"
apart_status=0
wait "$apart_tests" || apart_status=$?
cat "$sanitize_apart_log"
phase "sanitizer tests beside the suites"
[ "$suites_status" = 0 ] && [ "$other_status" = 0 ] && [ "$apart_status" = 0 ]

# Every loader fed mutated files under the sanitizers for a short fixed budget;
# KORVANE_FUZZ_SECONDS gives a longer run (and KORVANE_FUZZ_SEED another sequence).
(cd "$root/build/sanitize" && ./loader_fuzz --seconds "${KORVANE_FUZZ_SECONDS:-12}" --seed "${KORVANE_FUZZ_SEED:-1}")
