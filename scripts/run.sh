#!/usr/bin/env bash
# Builds the game, its tools and its demo data set, then starts the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/build.sh" zorel demo_data zorel_driver zorel_slotinfo zorel_msgprint
cd "$root/build/release/bin"
# Without a display the game still runs, on SDL's offscreen video driver.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display: running on the offscreen video driver."
  export SDL_VIDEODRIVER=offscreen
fi
exec ./zorel
