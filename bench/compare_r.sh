#!/usr/bin/env bash
# Smooth mode against R: SmoothLocalReweighted at degree 1 (bench_smoothing) and R's
# lowess(x, y, f = (2h+1)/n, iter = r, delta = 0), timed side by side on the same data file.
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
"$program" --benchmark_filter='BM_SmoothLocalReweighted/h:(3|50|4999)/degree:1/rounds:(3|10)/' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv >"$work/ours.csv" 2>/dev/null
Rscript "$here/compare_r.R" "$work/points.txt" "$work/ours.csv"
