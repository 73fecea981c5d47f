#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh [--sanitize] [ninja targets...]
# The optimised build (with assertions) goes to build/release, the sanitizer build to build/asan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/deps.sh"

flavour=release
args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  flavour=asan
  args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_SANITIZE=ON -DZOREL_BENCHMARKS=OFF)
fi
dir="$root/build/$flavour"

cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
ninja -C "$dir" "$@"
