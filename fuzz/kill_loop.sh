#!/usr/bin/env bash
# Kills vantrel-fit at random moments while it saves its results over an old file, and looks at
# what is left: the file must be the whole old or the whole new results, never a mix or a cut
# (torn), and no temporary file may stay behind once the next save has run.
#   fuzz/kill_loop.sh PROGRAM [ROUNDS] [POINTS]
# ROUNDS (default 100) random SIGKILL, SIGTERM or SIGINT for each target: a plain file (replaced
# through a temporary file) and a file with a second hard link (written over in place). SIGINT
# must give status 130 with the old file, or the status of a finished save with the new one.
# SIGKILL during a write in place can tear the file (no program can prevent it): that is counted
# and reported, not failed. Prints a table; exits 1 on any other fault.
set -uo pipefail
program=$1; rounds=${2:-100}; points=${3:-400000}
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fit=(--mode polynomial --degree 1 --robust 0)

/usr/bin/python3 - "$scratch" "$points" <<'PY'
import sys
folder, n = sys.argv[1], int(sys.argv[2])
for name, slope in (("a", 1.5), ("b", -2.25)):
    with open(f"{folder}/{name}.txt", "w") as f:
        f.writelines(f"{i} {slope * i + (i % 7)}\n" for i in range(n))
PY
for name in a b; do
  "$program" "${fit[@]}" -o "$scratch/$name.expected" "$scratch/$name.txt" || exit 1
done
size_a=$(stat -c %s "$scratch/a.expected"); size_b=$(stat -c %s "$scratch/b.expected")

contents() {  # a, b or torn
  if cmp -s "$1" "$scratch/a.expected"; then echo a
  elif cmp -s "$1" "$scratch/b.expected"; then echo b
  else echo torn; fi
}

faults=0
printf '| target | signal  | kills | old kept | new saved | torn | left over | removed by next save |\n'
printf '|--------|---------|-------|----------|-----------|------|-----------|----------------------|\n'
for kind in plain linked; do
  dir="$scratch/$kind"; mkdir "$dir"; target="$dir/results.txt"
  cp "$scratch/a.expected" "$target"
  [ "$kind" = linked ] && ln "$target" "$dir/second-link"
  # When the save starts and ends here (a run that prints instead of saving ends about when the
  # save would start): the kills fall from a little before the first to a little after the second.
  start=$(date +%s%N)
  "$program" "${fit[@]}" "$scratch/b.txt" > /dev/null || exit 1
  before_save=$(( ($(date +%s%N) - start) / 1000 ))
  start=$(date +%s%N)
  "$program" "${fit[@]}" -o "$target" "$scratch/b.txt" || exit 1
  micros=$(( ($(date +%s%N) - start) / 1000 ))
  first=$(( before_save * 8 / 10 )); span=$(( micros * 11 / 10 - first ))
  [ "$span" -gt 0 ] || span=$micros
  declare -A kills=() old=() new=() torn=() left=() removed=()
  for ((round = 0; round < rounds; round++)); do
    signal=$(shuf -n1 -e KILL TERM INT)
    before=$(contents "$target")
    [ "$before" = torn ] && before=a && cp "$scratch/a.expected" "$target"  # after a counted tear
    next=$([ "$before" = a ] && echo b || echo a)
    "$program" "${fit[@]}" -o "$target" "$scratch/$next.txt" &
    pid=$!
    sleep "$(awk -v a="$first" -v s="$span" -v r="$RANDOM" 'BEGIN { printf "%.6f", (a + s * r / 32768) / 1e6 }')"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null; status=$?
    after=$(contents "$target")
    kills[$signal]=$(( ${kills[$signal]:-0} + 1 ))
    if [ "$after" = "$before" ]; then old[$signal]=$(( ${old[$signal]:-0} + 1 ))
    elif [ "$after" = "$next" ]; then new[$signal]=$(( ${new[$signal]:-0} + 1 ))
    else
      torn[$signal]=$(( ${torn[$signal]:-0} + 1 ))
      if ! { [ "$signal" = KILL ] && [ "$kind" = linked ]; }; then
        echo "round $round: $kind target torn by SIG$signal ($(stat -c %s "$target") bytes)" >&2; faults=1
      fi
    fi
    if [ "$signal" = INT ]; then
      if { [ "$status" -eq 130 ] && [ "$after" != "$before" ]; } ||
         { [ "$status" -eq 0 ] && [ "$after" != "$next" ]; } ||
         { [ "$status" -ne 0 ] && [ "$status" -ne 130 ]; }; then
        echo "round $round: SIGINT gave status $status with the $after results (old $before)" >&2; faults=1
      fi
    fi
    if [ "$kind" = linked ] && [ "$(stat -c %h "$target")" != 2 ]; then
      echo "round $round: the hard link was broken" >&2; faults=1
    fi
    stray=$(find "$dir" -name '.vantrel-save-*' | wc -l)
    if [ "$stray" -gt 0 ]; then
      left[$signal]=$(( ${left[$signal]:-0} + stray ))
      [ "$signal" != KILL ] && { echo "round $round: SIG$signal left a temporary file" >&2; faults=1; }
      # The next save into the folder removes what a killed one left.
      "$program" "${fit[@]}" -o "$target" "$scratch/$before.txt" >/dev/null 2>&1
      if [ "$(find "$dir" -name '.vantrel-save-*' | wc -l)" -eq 0 ]; then
        removed[$signal]=$(( ${removed[$signal]:-0} + stray ))
      else
        echo "round $round: a temporary file outlived the next save" >&2; faults=1
      fi
    fi
  done
  for signal in KILL TERM INT; do
    printf '| %-6s | SIG%-4s | %5d | %8d | %9d | %4d | %9d | %20d |\n' "$kind" "$signal" "${kills[$signal]:-0}" \
      "${old[$signal]:-0}" "${new[$signal]:-0}" "${torn[$signal]:-0}" "${left[$signal]:-0}" "${removed[$signal]:-0}"
  done
  unset kills old new torn left removed
done
echo "(results of $size_a and $size_b bytes; a run took ${micros} us, its save starting after about ${before_save} us)"
exit $faults
