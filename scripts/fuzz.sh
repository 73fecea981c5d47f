#!/usr/bin/env bash
# Builds the fuzz programs with clang (build/fuzz) and runs each for a fixed time.
#   scripts/fuzz.sh [--time SECONDS] [--jobs N] [TARGET...]
# Defaults: 30 seconds a target, as many targets at once as there are cores, every target.
# Each run starts from the target's seeds and findings and grows build/fuzz/work/<target>/. A
# failing input is written to build/fuzz/artifacts/<target>/; the script prints it and fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

seconds=30
jobs="$(nproc)"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

"$root/scripts/deps.sh" --fuzz

dir="$root/build/fuzz"
# Every file compiles on its own here, so that each keeps its own includes and names.
args=(-DCMAKE_BUILD_TYPE=Release -DZOREL_FUZZ=ON -DZOREL_BENCHMARKS=OFF -DZOREL_UNITY=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
ninja -C "$dir" fuzz_all

if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < "$dir/fuzz-targets.txt"
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$dir/logs"

run_one() {
  local t="$1"
  mkdir -p "$dir/work/$t" "$dir/artifacts/$t"
  local sources=("$dir/fuzz-corpus/$t")
  [ -d "$root/fuzz/findings/$t" ] && sources+=("$root/fuzz/findings/$t")
  "$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t/" "$dir/work/$t" "${sources[@]}" \
    > "$dir/logs/$t.log" 2>&1
}

declare -A pids=()
for t in "${targets[@]}"; do
  [ -x "$dir/bin/fuzz_$t" ] || { echo "fuzz.sh: no fuzz program for $t" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
  pids[$t]=$!
done

failed=0
printf '%-20s %12s %8s %8s\n' target executions cov ft
for t in "${targets[@]}"; do
  status=0
  wait "${pids[$t]}" || status=$?
  log="$dir/logs/$t.log"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  last="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  printf '%-20s %12s %8s %8s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "---- $t failed (exit $status); the end of its log:"
    tail -60 "$log"
    for f in "$dir/artifacts/$t"/*; do
      [ -f "$f" ] || continue
      echo "---- reproducer $f ($(stat -c %s "$f") bytes), first bytes:"
      od -A x -t x1z -N 256 "$f"
    done
  fi
done
exit "$failed"
