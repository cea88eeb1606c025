#!/usr/bin/env bash
# The fight scene in a real window under a virtual X server: the game runs it for a few seconds
# and saves a screenshot, in which the fighters (their dark outlines and their hit-point bars)
# must be visible. Where there is no xvfb-run the same frame is drawn headless, off screen.
set -u
game="${1:?usage: fight_window.sh <path-to-jianghu>}"
window=1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: the fight is drawn headless instead of in a window"
  window=0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: fight window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="fight_window.png"
frames=480  # long enough for effects to come and go in numbers

args=(--scene fight --frames "$frames" --seed 3 --data-dir "$data")
screenshot=0
if "$game" --help 2>/dev/null | grep -q -- "--screenshot"; then
  args+=(--screenshot "$shot")
  screenshot=1
fi

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
if [ "$window" -eq 1 ]; then
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" 2>&1)
else
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        "$game" --headless "${args[@]}" 2>&1)
fi
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
if [ "$window" -eq 1 ] && echo "$out" | grep -q "running headless"; then
  echo "the game did not open a window"
  exit 1
fi
if [ "$screenshot" -eq 0 ]; then
  echo "the game has no --screenshot option: the fight opened in a window, picture not checked"
  exit 0
fi
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi

# Counts the pixels of the fighters' outline ink and of the hit-point bars.
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" <<'EOF'
import struct, sys, zlib

from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[1])
ink = bars = 0
for line in rows:
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        if abs(r - 0x1b) < 7 and abs(g - 0x16) < 7 and abs(b - 0x20) < 7:
            ink += 1
        elif (r > 180 and g < 110 and b < 110) or (b > 180 and r < 120 and g < 170):
            bars += 1
print(f"screenshot {w}x{h}: {ink} outline pixels, {bars} bar pixels")
if ink < 2000 or bars < 100:
    raise SystemExit("no fighters to be seen in the screenshot")
EOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "fight window check passed"
