#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh              the optimised build with assertions
#   scripts/test.sh --sanitize   the AddressSanitizer + UndefinedBehaviorSanitizer build
#   --no-build                   (after the flavour) runs the tests of the build as it stands
# Extra arguments after the flags go to ctest (for example -L platform).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

flavour=release
build_args=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  flavour=asan
  build_args=(--sanitize)
fi

build=1
if [ "${1:-}" = "--no-build" ]; then
  shift
  build=0
fi

if [ "$build" -eq 1 ]; then
  "$root/scripts/build.sh" "${build_args[@]}"
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
