#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh [--sanitize | --threads | --profile] [ninja targets...]
# The optimised build (with assertions) goes to build/release, the sanitizer build to build/asan,
# the thread-checking build to build/tsan (with no targets named, the programs of the tests whose
# labels start threads: the target threaded_tests), the optimised build with frame pointers (for a
# sampling profiler) to build/profile.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/deps.sh"

flavour=release
args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=OFF -DZOREL_TSAN=OFF -DZOREL_PROFILE=OFF)
default_targets=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  flavour=asan
  args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=ON -DZOREL_TSAN=OFF -DZOREL_PROFILE=OFF -DZOREL_BENCHMARKS=OFF)
elif [ "${1:-}" = "--threads" ]; then
  shift
  flavour=tsan
  args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=OFF -DZOREL_TSAN=ON -DZOREL_PROFILE=OFF -DZOREL_BENCHMARKS=OFF)
  default_targets=(threaded_tests)
elif [ "${1:-}" = "--profile" ]; then
  shift
  flavour=profile
  args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=OFF -DZOREL_TSAN=OFF -DZOREL_PROFILE=ON)
fi
dir="$root/build/$flavour"

# Compiles through ccache when it is installed. Its base folder is the checkout, so that the
# paths it hashes are relative ones and a checkout elsewhere (a fresh clone in CI) reuses the
# objects of this one; the compile options keep the paths inside the objects relative as well.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  args+=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi

cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
# Flags alone (-j N and the like) still build the flavour's default targets.
named=0
for arg in "$@"; do
  case "$arg" in -* | [0-9]*) ;; *) named=1 ;; esac
done
if [ "$named" -eq 1 ]; then
  ninja -C "$dir" "$@"
else
  ninja -C "$dir" "$@" "${default_targets[@]}"
fi
