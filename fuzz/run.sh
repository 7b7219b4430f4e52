#!/usr/bin/env bash
# Runs the fuzzers of a build on a fresh copy of the committed seed corpus.
#   fuzz/run.sh BUILD short NAME RUNS   one fuzzer, fixed seed, RUNS inputs (the ctest runs)
#   fuzz/run.sh BUILD long [SECONDS]    every fuzzer for SECONDS each (default 300), then a table
#                                       of executions and coverage
# New inputs go to a scratch folder, never into the committed corpus.
set -euo pipefail
build=$1; how=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fuzzers=(reader paste fit save plot json)
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Longest input of each fuzzer. The text readers reach past a 9,999-character line piece in the
# short runs, and hold the 12,000-line seeds whole in the long ones; the others need little.
max_len() {  # name, short|long
  case "$1:$2" in
    reader:short|paste:short) echo 16384 ;;
    reader:long|paste:long) echo 147456 ;;
    *) echo 8192 ;;
  esac
}

run_one() {  # name, then libFuzzer options; the log goes to $scratch/NAME.log as well
  local name=$1; shift
  local program="$build/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "fuzz/run.sh: $program not built" >&2; exit 1; }
  mkdir -p "$scratch/$name"
  echo "== fuzz_$name $*"
  local status=0
  "$program" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_len "$name" "$how")" -artifact_prefix="$scratch/" "$@" \
    "$scratch/$name" "$here/corpus/$name" 2>&1 | tee "$scratch/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    for artifact in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
      [ -e "$artifact" ] && cp "$artifact" "$build/" && echo "kept $build/$(basename "$artifact")"
    done
    exit "$status"
  fi
}

# One row from a libFuzzer log: executions, edges covered, features, corpus size.
summary_row() {  # name seconds
  local log="$scratch/$1.log"
  local runs cov ft corp
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  printf '| fuzz_%-7s | %7s | %12s | %8s | %8s | %6s |\n' "$1" "$2" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
}

case "$how" in
  short)
    run_one "$3" -seed=1 -runs="$4" -print_final_stats=1 ;;
  long)
    seconds=${3:-300}
    for name in "${fuzzers[@]}"; do run_one "$name" -max_total_time="$seconds" -print_final_stats=1; done
    echo
    echo "| fuzzer       | seconds |   executions | coverage | features | corpus |"
    echo "|--------------|---------|--------------|----------|----------|--------|"
    for name in "${fuzzers[@]}"; do summary_row "$name" "$seconds"; done ;;
  *)
    echo "usage: fuzz/run.sh BUILD short NAME RUNS | fuzz/run.sh BUILD long [SECONDS]" >&2; exit 2 ;;
esac
