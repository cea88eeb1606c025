#!/usr/bin/env bash
# The game opens a real window under a virtual X server, draws the start scene for a few
# frames and exits 0. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: play_window.sh <path-to-jianghu>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$game" --frames 30 --data-dir "$data" 2>&1)
rc=$?
echo "$out"
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "running headless"; then
  echo "the game did not open a window"
  exit 1
fi
echo "window check passed"
