#!/usr/bin/env bash
# Draws the demo picture headless and in a window under Xvfb, then compares the screenshots.
set -euo pipefail
prog=$1
out=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (scripts/install-deps): skipped"
  exit 77
fi
env -u DISPLAY -u WAYLAND_DISPLAY "$prog" --out "$out/headless.png"
# The system's X, GL and D-Bus libraries that a window loads keep allocations to the end of
# the process; leak checking (sanitizer builds) covers the headless run above.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
  xvfb-run -a -s "-screen 0 800x600x24" "$prog" --window --out "$out/window.png"
"$prog" --compare "$out/headless.png" "$out/window.png"
