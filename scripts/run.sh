#!/usr/bin/env bash
# Builds the game and its demo data set, then starts the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/build.sh" zorel demo_data
cd "$root/build/release/bin"
exec ./zorel
