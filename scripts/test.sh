#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh              the optimised build with assertions
#   scripts/test.sh --sanitize   the AddressSanitizer + UndefinedBehaviorSanitizer build
#   scripts/test.sh --threads    the ThreadSanitizer build of the tests whose labels start threads
#   --no-build                   (after the flavour) runs the tests of the build as it stands
#   --whole                      (after the flavour) runs each test program whole, as one process
#                                with its cases in a shuffled order, in place of each case alone;
#                                one seed a run orders every program's cases, drawn and printed
#                                (GTEST_RANDOM_SEED, when set, gives it instead); with --threads, the
#                                threaded labels' programs whole
# Every other test (the tools' runs, the tour, the seeds' replays) runs either way. Extra arguments
# after the flags go to ctest (for example -L platform).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

flavour=release
build_args=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  flavour=asan
  build_args=(--sanitize)
elif [ "${1:-}" = "--threads" ]; then
  shift
  flavour=tsan
  build_args=(--threads)
fi

build=1
whole=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --whole) whole=1 ;;
    *) break ;;
  esac
  shift
done

if [ "$build" -eq 1 ]; then
  "$root/scripts/build.sh" "${build_args[@]}"
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The system's software OpenGL driver keeps the shaders it compiles in one folder of the build for
# every test of the run (in each test's own home folders it would start empty each time), so that a
# scene's shaders compile once a build rather than once a test.
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$root/build/$flavour/shader-cache}"
if [ "$flavour" != tsan ]; then
  if [ "$whole" -eq 0 ]; then
    ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$(nproc)" --timeout 300 -LE '^whole$' "$@"
    exit 0
  fi
  seed="${GTEST_RANDOM_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
  export GTEST_RANDOM_SEED="$seed"
  echo "== every test program whole, its cases shuffled with the seed $seed (GTEST_RANDOM_SEED=$seed repeats the order) =="
  status=0
  ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$(nproc)" --timeout 300 -LE '^case$' "$@" || status=$?
  echo "== the shuffle seed of this run was $seed =="
  exit "$status"
fi

# The thread-checking build ends a test at its first report. It runs the tests of the labels whose
# programs it built (the build folder's threaded_labels.txt) unless the arguments pick others.
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/thread_check.supp"
# Whole, it runs those labels' programs whole (their label whole-<label>) in place of their cases.
labels=()
case " $* " in
  *" -L "* | *" -R "* | *" --label-regex "* | *" --tests-regex "*) ;;
  *)
    threaded="$(paste -sd'|' "$root/build/tsan/threaded_labels.txt")"
    if [ "$whole" -eq 1 ]; then
      labels=(-L "^(whole-)?($threaded)\$" -LE '^case$')
    else
      labels=(-L "^($threaded)\$" -LE '^whole$')
    fi
    ;;
esac
# The runtime maps its shadow memory at fixed addresses, which a kernel with many bits of address
# randomisation may already have given away ("unexpected memory mapping"): the tests then run
# without address randomisation.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
if [ "$whole" -eq 1 ]; then
  seed="${GTEST_RANDOM_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
  export GTEST_RANDOM_SEED="$seed"
  echo "== the threaded labels' programs whole, their cases shuffled with the seed $seed (GTEST_RANDOM_SEED=$seed repeats the order) =="
  status=0
  "${run[@]}" ctest --test-dir "$root/build/tsan" --output-on-failure -j "$(nproc)" --timeout 300 "${labels[@]}" "$@" || status=$?
  echo "== the shuffle seed of this run was $seed =="
  exit "$status"
fi
"${run[@]}" ctest --test-dir "$root/build/tsan" --output-on-failure -j "$(nproc)" --timeout 300 "${labels[@]}" "$@"
