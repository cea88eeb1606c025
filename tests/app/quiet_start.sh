#!/usr/bin/env bash
# The game starts quietly on a machine without a display or a sound card: a headless run of a few
# frames with no audio driver named prints at most the one line that says there is no sound, and
# none of the sound library's own complaints.
set -u
game="${1:?usage: quiet_start.sh <path-to-jianghu>}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
out=$(env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY timeout 60 \
      "$game" --headless --frames 30 --data-dir "$data" 2>&1)
rc=$?
echo "$out"
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
lines=$(grep -c . <<<"$out")
if [ "$lines" -gt 1 ] || grep -q "^ALSA lib" <<<"$out"; then
  echo "the start was not quiet: $lines lines"
  exit 1
fi
echo "quiet start check passed"
