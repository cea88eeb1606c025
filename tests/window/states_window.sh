#!/usr/bin/env bash
# The "states" fixture in a real window under a virtual X server, run by the fixture runner
# with its scene driver: at a set frame the screenshot must show the stunned bandit's stars
# over its head and the thrown-down bandit lying on its side. Skipped where there is no
# xvfb-run.
set -u
runner="${2:?usage: states_window.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: states window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: states window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="states_window.png"
frames=150  # 2.5 s: the stun runs from 0.5 s, the throw-down landed at 1 s and lies until 3 s

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --fixture states --frames "$frames" \
      --data-dir "$data" --screenshot "$shot" \
      --mark Battle/Units/Stunned --mark Battle/Units/Thrown 2>&1)
rc=$?
echo "$out" | grep -v "combat text" | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the runner exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "running headless"; then
  echo "the runner did not open a window"
  exit 1
fi
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi
stunned=$(echo "$out" | awk '$1 == "mark" && $2 == "Battle/Units/Stunned" {print $3, $4, $5}')
thrown=$(echo "$out" | awk '$1 == "mark" && $2 == "Battle/Units/Thrown" {print $3, $4, $5}')
if [ -z "$stunned" ] || [ -z "$thrown" ]; then
  echo "the runner did not say where the units stand"
  exit 1
fi

# Star yellow above the stunned unit's head; below the thrown unit's hips, outline ink spread
# wide and low (a standing figure is narrow there).
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" $stunned $thrown <<'PYEOF'
import struct, sys, zlib

from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[1])
sx, sy, ppu = map(float, sys.argv[2:5])
tx, ty, _ = map(float, sys.argv[5:8])

def pixel(x, y):
    line = rows[y]
    return line[x * bpp], line[x * bpp + 1], line[x * bpp + 2]

def box(cx, x_half, top, bottom):
    x0, x1 = max(0, int(cx - x_half)), min(w - 1, int(cx + x_half))
    y0, y1 = max(0, int(top)), min(h - 1, int(bottom))
    return x0, x1, y0, y1

stars = 0
x0, x1, y0, y1 = box(sx, 1.5 * ppu, sy - 3.2 * ppu, sy - 1.4 * ppu)
for y in range(y0, y1 + 1):
    for x in range(x0, x1 + 1):
        r, g, b = pixel(x, y)
        if r > 220 and g > 180 and b < 120:
            stars += 1

xs, ys = [], []
x0, x1, y0, y1 = box(tx, 1.6 * ppu, ty - 0.9 * ppu, ty + 2)
for y in range(y0, y1 + 1):
    for x in range(x0, x1 + 1):
        r, g, b = pixel(x, y)
        if abs(r - 0x1b) < 7 and abs(g - 0x16) < 7 and abs(b - 0x20) < 7:
            xs.append(x)
            ys.append(y)
wide = (max(xs) - min(xs) + 1) if xs else 0
high = (max(ys) - min(ys) + 1) if ys else 0
print(f"screenshot {w}x{h}: {stars} star pixels; lying figure {wide}x{high} px of ink ({len(xs)} pixels)")
if stars < 30:
    raise SystemExit("no stars over the stunned unit")
if len(xs) < 200 or wide < 1.2 * ppu or wide < 1.4 * high:
    raise SystemExit("no lying pose where the thrown-down unit is")
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "states window check passed"
