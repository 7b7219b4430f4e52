#!/usr/bin/env bash
# Starts the desktop program on a sample file; without a display, runs the batch program instead.
set -u
build=$1; example=$2
if [ -x "$build/src/ui/shell/vantrel" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$build/src/ui/shell/vantrel" "$example"
fi
if [ -x "$build/src/ui/shell/vantrel" ]; then
  echo "No display to open a window on; running vantrel-fit on $example instead."
else
  echo "Running vantrel-fit on $example."
fi
exec "$build/src/cli/vantrel-fit" "$example"
