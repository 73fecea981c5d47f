#!/usr/bin/env bash
# The game left at its title: starts build/release/bin/zorel on a home of its own, waits until the
# opening has gone by, then prints the processor time the whole process (the rasteriser's threads
# included) spent over the measured span, in cores.
#   bench/title_idle_cores.sh [--wait SECONDS] [--span SECONDS] [--bin PROGRAM]
# SDL_VIDEODRIVER chooses the video driver (offscreen when unset); x11 needs DISPLAY, for example
# a virtual X server: Xvfb :77 -screen 0 1280x720x24 & DISPLAY=:77 SDL_VIDEODRIVER=x11 ...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wait_s=15
span_s=20
bin="$root/build/release/bin/zorel"
while [ $# -gt 0 ]; do
  case "$1" in
    --wait) wait_s="$2"; shift 2 ;;
    --span) span_s="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

home="$(mktemp -d "${TMPDIR:-/tmp}/zorel-idle-XXXXXX")"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" XDG_DOCUMENTS_DIR="$home/Documents" \
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$bin" >"$home/out.txt" 2>&1 &
pid=$!

# utime + stime of every thread of the process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

sleep "$wait_s"
kill -0 "$pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$home/out.txt" >&2; exit 1; }
start="$(ticks)"
sleep "$span_s"
kill -0 "$pid" 2>/dev/null || { echo "the game ended while measured:" >&2; cat "$home/out.txt" >&2; exit 1; }
end="$(ticks)"
hz="$(getconf CLK_TCK)"
awk -v a="$start" -v b="$end" -v hz="$hz" -v s="$span_s" -v d="${SDL_VIDEODRIVER:-offscreen}" \
  'BEGIN { printf "title idle on %s over %d s: %.2f s of processor time, %.3f cores\n", d, s, (b - a) / hz, (b - a) / hz / s }'
