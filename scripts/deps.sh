#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   scripts/deps.sh           the game, its tools, tests and benchmarks
#   scripts/deps.sh --fuzz    and clang with its sanitizer and fuzzing runtimes
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libvorbis-dev libogg-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libx11-dev libxdamage-dev libxtst-dev xvfb xauth
  libavcodec-dev libavutil-dev libavformat-dev libswscale-dev libswresample-dev
  libfreetype-dev fonts-arphic-uming
  glslang-tools
  ccache mold
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
