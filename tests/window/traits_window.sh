#!/usr/bin/env bash
# The traits scene in a real window under a virtual X server: the walking bombs run at the hero's
# side and go off; the screenshot, taken while a blast is still on screen, must show its fire
# (the red and orange of the blast pictures). Where there is no xvfb-run the same frame is drawn
# headless, off screen.
set -u
game="${1:?usage: traits_window.sh <path-to-jianghu>}"
window=1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: the traits scene is drawn headless instead of in a window"
  window=0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: traits window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="traits_window.png"
frames="${TRAITS_FRAMES:-360}"  # the first bombs have met the hero's side

args=(--scene traits --frames "$frames" --seed 3 --data-dir "$data")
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
  echo "the game has no --screenshot option: the traits scene opened in a window, picture not checked"
  exit 0
fi
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi

# Counts the pixels of the blasts' fire.
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" <<'EOF'
import struct, sys, zlib

from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[1])
fire = 0
# The bomb's blast (#ff6a1f, #ffe45c) and the barrel's (#d8261b, #ff9a2e): nothing else on the
# field is that saturated a red or orange.
colours = [(0xff, 0x6a, 0x1f), (0xff, 0xe4, 0x5c), (0xd8, 0x26, 0x1b), (0xff, 0x9a, 0x2e)]
for line in rows:
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        for cr, cg, cb in colours:
            if abs(r - cr) < 8 and abs(g - cg) < 8 and abs(b - cb) < 8:
                fire += 1
                break
print(f"screenshot {w}x{h}: {fire} blast pixels")
if fire < 1500:
    raise SystemExit("no blast to be seen in the screenshot")
EOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "traits window check passed"
