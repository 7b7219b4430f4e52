#!/usr/bin/env bash
# Smooth mode against R: SmoothLocalReweighted at degree 1 (bench_smoothing) and R's
# lowess(x, y, f = (2h+1)/n, iter = r, delta = 0), timed side by side on the same points, one
# case at a time so that both meet the same load on the machine. At a million points also the
# whole vantrel-fit process on the points' file, reading and writing included.
# Usage: bench/compare_r.sh [build-dir]
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# R is Debian's r-base-core.
if ! command -v Rscript >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends r-base-core >/dev/null
fi

program="$build/bench/bench_smoothing"
fit="$build/src/cli/vantrel-fit"
for p in "$program" "$fit"; do
  if [ ! -x "$p" ]; then
    echo "No $p (configure with -DVANTREL_BENCH=ON and build first)." >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Median of 5 runs of the whole vantrel-fit process, as a row of Google Benchmark's CSV.
time_process() {
  local points="$1" h="$2" rounds="$3"
  for run in 1 2 3 4 5; do
    /usr/bin/time -f "%e %U %S" -o "$work/time.txt" \
      "$fit" --half-window "$h" --robust "$rounds" "$points" >"$work/fitted.txt"
    cat "$work/time.txt"
  done | awk '{ print $1 * 1000, ($2 + $3) * 1000 }' | sort -n | sed -n 3p |
    awk '{ printf "\"vantrel-fit\",1,%s,%s,ms\n", $1, $2 }'
}

echo "SmoothLocalReweighted (degree 1) against R's lowess on the same points, median of 5 runs."
echo "Wall clock decides; CPU time (ours: all threads) shows what a busy machine hides."
printf "%-30s %10s %10s %7s %8s  %-8s %10s %10s %7s\n" case "R (ms)" "ours (ms)" ratio target result \
  "R cpu" "ours cpu" "cpu rt"
# points, half-window, rounds, the largest share of R's wall-clock time that meets the goal
# (then that of the whole vantrel-fit process, where it is timed)
for c in "9999 3 10 0.25" "9999 50 3 0.2" "9999 4999 10 0.15" "100000 50 3 0.2" "1000000 50 3 0.2 0.6"; do
  read -r n h rounds target process_target <<<"$c"
  "$program" --write-data="$work/points.txt" --points="$n"
  if [ "$n" -eq 9999 ]; then
    name="BM_SmoothLocalReweighted/h:$h/degree:1/rounds:$rounds/process_time/real_time"
  else
    name="BM_SmoothLocalReweightedAtScale/points:$n/h:$h/degree:1/rounds:$rounds/process_time/real_time"
  fi
  "$program" --benchmark_filter="^$name\$" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$work/ours.csv" 2>/dev/null
  rows=("$n points, h $h, $rounds rounds" "${name}_median" "$target")
  if [ -n "${process_target:-}" ]; then
    time_process "$work/points.txt" "$h" "$rounds" >>"$work/ours.csv"
    rows+=("  whole vantrel-fit process" "vantrel-fit" "$process_target")
  fi
  Rscript "$here/compare_r.R" "$work/points.txt" "$work/ours.csv" "$h" "$rounds" "${rows[@]}"
done
