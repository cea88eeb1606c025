#!/usr/bin/env bash
# The weapons scene in a real window under a virtual X server: the game runs it for a few
# seconds and saves a screenshot, in which the carried weapons must be visible: the shields'
# wood, the zone's orb, the thrower's fan and the sword's blade. Skipped where there is no
# xvfb-run.
set -u
game="${1:?usage: weapons_window.sh <path-to-jianghu>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: weapons window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: weapons window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="weapons_window.png"
frames=240  # the first clashes: swords out, shields up, fans throwing

args=(--scene weapons --frames "$frames" --seed 3 --data-dir "$data")
screenshot=0
if "$game" --help 2>/dev/null | grep -q -- "--screenshot"; then
  args+=(--screenshot "$shot")
  screenshot=1
fi

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "running headless"; then
  echo "the game did not open a window"
  exit 1
fi
if [ "$screenshot" -eq 0 ]; then
  echo "the game has no --screenshot option: the weapons scene opened in a window, picture not checked"
  exit 0
fi
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi

# Counts the pixels of each weapon's own colours.
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" <<'EOF'
import struct, sys, zlib
from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[1])
# Shield wood, zone orb, fan paper, sword blade: the opaque colours of their pictures.
colours = {"shield": (0xb8, 0x69, 0x2f), "orb": (0x5b, 0x3d, 0x8c), "fan": (0xf3, 0xe3, 0xc0),
           "blade": (0xdf, 0xe7, 0xee)}
least = {"shield": 200, "orb": 60, "fan": 60, "blade": 30}
counts = dict.fromkeys(colours, 0)
for line in rows:
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        for k, (cr, cg, cb) in colours.items():
            if abs(r - cr) < 7 and abs(g - cg) < 7 and abs(b - cb) < 7:
                counts[k] += 1
print(f"screenshot {w}x{h}: " + ", ".join(f"{counts[k]} {k} pixels" for k in colours))
missing = [k for k in colours if counts[k] < least[k]]
if missing:
    raise SystemExit("weapons not to be seen in the screenshot: " + ", ".join(missing))
EOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "weapons window check passed"
