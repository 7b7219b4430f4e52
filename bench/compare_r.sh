#!/usr/bin/env bash
# Smooth mode against R: SmoothLocalReweighted at degree 1 (bench_smoothing) and R's
# lowess(x, y, f = (2h+1)/n, iter = r, delta = 0), timed side by side on the same data file,
# one case at a time so that both meet the same load on the machine.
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
if [ ! -x "$program" ]; then
  echo "No $program (configure with -DVANTREL_BENCH=ON and build first)." >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$program" --write-data="$work/points.txt"

echo "SmoothLocalReweighted (degree 1) against R's lowess on the same 9999 points, median of 5 runs."
echo "Wall clock decides; CPU time (ours: both threads) shows what a busy machine hides."
printf "%-20s %10s %10s %7s %8s  %-8s %10s %10s\n" case "R (ms)" "ours (ms)" ratio target result "R cpu" "ours cpu"
# half-window, rounds, the largest share of R's wall-clock time that meets the target
for c in "3 10 1" "50 3 1" "4999 10 0.5"; do
  read -r h rounds target <<<"$c"
  "$program" --benchmark_filter="BM_SmoothLocalReweighted/h:$h/degree:1/rounds:$rounds/" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$work/ours.csv" 2>/dev/null
  Rscript "$here/compare_r.R" "$work/points.txt" "$work/ours.csv" "$h" "$rounds" "$target"
done
