#!/usr/bin/env bash
# Runs the fuzzers of a build on a fresh copy of the committed seed corpus.
#   fuzz/run.sh BUILD short NAME RUNS   one fuzzer, fixed seed, RUNS inputs (the ctest runs)
#   fuzz/run.sh BUILD long [SECONDS]    every fuzzer for SECONDS each (default 300)
# New inputs go to a scratch folder, never into the committed corpus.
set -euo pipefail
build=$1; how=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run_one() {  # name, then libFuzzer options
  local name=$1; shift
  local program="$build/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "fuzz/run.sh: $program not built" >&2; exit 1; }
  mkdir -p "$scratch/$name"
  echo "== fuzz_$name $*"
  "$program" -timeout=20 -rss_limit_mb=2048 -max_len=8192 -artifact_prefix="$scratch/" "$@" \
    "$scratch/$name" "$here/corpus/$name" || {
      status=$?
      for artifact in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
        [ -e "$artifact" ] && cp "$artifact" "$build/" && echo "kept $build/$(basename "$artifact")"
      done
      exit $status
    }
}

case "$how" in
  short)
    run_one "$3" -seed=1 -runs="$4" -print_final_stats=1 ;;
  long)
    seconds=${3:-300}
    for name in reader paste fit; do run_one "$name" -max_total_time="$seconds" -print_final_stats=1; done ;;
  *)
    echo "usage: fuzz/run.sh BUILD short NAME RUNS | fuzz/run.sh BUILD long [SECONDS]" >&2; exit 2 ;;
esac
