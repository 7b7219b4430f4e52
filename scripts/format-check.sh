#!/usr/bin/env bash
# Checks that every C++ file of the project matches .clang-format; names each file that does not
# and fails. With --fix, formats them in place instead.
# Usage: scripts/format-check.sh [--fix]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

folders=(src tests bench fuzz python)
patterns=()
for folder in "${folders[@]}"; do
  for ext in h hpp cpp cc cxx; do patterns+=("$folder/*.$ext"); done
done

# The files git knows, tracked or new but not ignored (so build folders inside a folder stay out);
# outside a git checkout, every such file under the folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}" |
                       while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(for folder in "${folders[@]}"; do
                         [ -d "$folder" ] && find "$folder" -type f \
                           \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \)
                       done | sort)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "format-check: no C++ files found" >&2
  exit 1
fi

if [ "${1:-}" = "--fix" ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi

# One clang-format for all files; it names each place that differs as FILE:LINE:COLUMN: error.
bad=()
if ! report=$(clang-format --dry-run -Werror --style=file "${files[@]}" 2>&1); then
  mapfile -t bad < <(printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u)
  if [ "${#bad[@]}" -eq 0 ]; then
    printf '%s\n' "$report" >&2
    exit 1
  fi
fi
if [ "${#bad[@]}" -gt 0 ]; then
  echo "These files do not match .clang-format (scripts/format-check.sh --fix formats them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files match .clang-format"
