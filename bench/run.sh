#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its table, then the side-by-side
# comparisons. Usage: bench/run.sh [build-dir]
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The polynomial-mode comparison needs numpy (Debian's python3-numpy).
if ! dpkg -s python3-numpy >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends python3-numpy >/dev/null
fi

found=0
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  echo
done
if [ "$found" -eq 0 ]; then
  echo "No benchmark programs in $build/bench (configure with -DVANTREL_BENCH=ON and build first)." >&2
  exit 1
fi

# Debian's numpy belongs to the system interpreter, which may not be the first python3 on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
status=0
"$python" "$here/compare_numpy.py" "$build" || status=1
echo
# vantrel-fit's JSON output against its text output.
"$python" "$here/json_output.py" "$build" || status=1
echo
# Comma CSV against tab-separated text, and both against data.table's fread.
"$python" "$here/compare_fread.py" "$build" || status=1
echo
# Saving with -o and --output-dir against standard output at 10,000,000 points.
"$python" "$here/output_file.py" "$build" || status=1
echo
# The Python module against statsmodels and numpy.
"$python" "$here/compare_python.py" "$build" || status=1
echo
# Smooth mode against R's lowess.
if [ -f "$here/compare_r.sh" ]; then
  bash "$here/compare_r.sh" "$build" || status=1
fi
exit "$status"
