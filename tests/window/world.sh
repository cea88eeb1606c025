#!/usr/bin/env bash
# The world in a real window under a virtual X server. The courtyard (the game itself): the wall
# bricks, the grass, the two lanterns and the rope between them must be visible. The battle (a
# driver, window_tests beside the game, that steps the sky on to the night): after 5 s the sky
# band in its dusk tint, the tree and the earth darkened by the tint; at night a sky band darker
# by a wide margin and the moon. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: world.sh <path-to-jianghu>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: world window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: world window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="courtyard.png"
# A player who has seen the first battle's guide: its step would hold the battle at the countdown.
printf '{"guide_first_done": 1}\n' >"$data/prefs.json"

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
run() {  # scene frames shot
  local out rc
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene "$1" --frames "$2" --seed 3 \
        --data-dir "$data" --screenshot "$3" 2>&1)
  rc=$?
  echo "$out" | grep -v "^sync " | tail -5
  if [ "$rc" -ne 0 ]; then
    echo "the game exited with $rc ($1)"
    exit 1
  fi
  if echo "$out" | grep -q "running headless"; then
    echo "the game did not open a window"
    exit 1
  fi
  if [ -z "$(find "$data" -name "$3" | head -1)" ]; then
    echo "no screenshot was written ($1)"
    exit 1
  fi
}
run courtyard 60 "$shot"
png=$(find "$data" -name "$shot" | head -1)

driver="$(dirname "$game")/window_tests"
if [ ! -x "$driver" ]; then
  echo "no world driver at $driver"
  exit 1
fi
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_WORLD_SHOTS="$data" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 240 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$driver" --gtest_filter='WorldWindow.*' 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -5
if [ "$rc" -ne 0 ]; then
  echo "the world driver exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "the world driver did not run"
  exit 1
fi
battle="$data/battle_5s.png"
night="$data/battle_night.png"

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" "$battle" "$night" <<'EOF'
import struct, sys, zlib

from png_tools import read_png

def near(px, rgb, tol=12):
    return all(abs(px[k] - rgb[k]) < tol for k in range(3))

w, h, bpp, rows = read_png(sys.argv[1])
counts = {"brick": 0, "grass": 0, "lantern": 0, "rope": 0}
rope_rows = set()
for y, line in enumerate(rows):
    for x in range(0, w * bpp, bpp):
        px = line[x:x + 3]
        if near(px, (0xa8, 0x97, 0x8a)):
            counts["brick"] += 1
        elif near(px, (0x7f, 0xb0, 0x4f), 20):
            counts["grass"] += 1
        elif near(px, (0xd8, 0x38, 0x2b)):
            counts["lantern"] += 1
        elif near(px, (0xe8, 0xc1, 0x5a)):
            counts["rope"] += 1
            rope_rows.add(y)
print(f"screenshot {w}x{h}: {counts}")
if counts["brick"] < 20000 or counts["grass"] < 100000:
    raise SystemExit("no walled yard to be seen")
if counts["lantern"] < 500:
    raise SystemExit("no lanterns to be seen")
# The rope is a thin straight line: many pixels on a few rows.
if counts["rope"] < 400 or len(rope_rows) > 30:
    raise SystemExit("no rope between the lanterns")

w, h, bpp, rows = read_png(sys.argv[2])
dusk = tree = earth = 0
for y, line in enumerate(rows):
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        if y < h // 3 and r > 190 and 165 < g < 215 and 150 < b < 210 and r > g > b:
            dusk += 1
        elif near((r, g, b), (0x2f, 0x6b, 0x35)):
            tree += 1
        # The earth (#6b5136) under the dusk tint: a little redder and darker than itself.
        elif y > 2 * h // 3 and 80 < r < 110 and 55 < g < 80 and 30 < b < 52:
            earth += 1
print(f"battle at 5 s: {dusk} dusk sky pixels, {tree} tree pixels, {earth} tinted earth pixels")
if dusk < 100000:
    raise SystemExit("the sky is not at dusk after 5 s")
if tree < 1000:
    raise SystemExit("no tree by the ford")
if earth < 50000:
    raise SystemExit("the earth is not tinted")

def band_brightness(rows, bpp):
    total = n = 0
    for line in rows[10:60]:
        for x in range(0, len(line), bpp * 8):
            total += line[x] + line[x + 1] + line[x + 2]
            n += 1
    return total / (3 * n)

dusk_level = band_brightness(rows, bpp)
w, h, bpp, nrows = read_png(sys.argv[3])
night_level = band_brightness(nrows, bpp)
moon = 0
for line in nrows:
    for x in range(0, w * bpp, bpp):
        if near(line[x:x + 3], (0xf4, 0xf1, 0xdc), 14):
            moon += 1
print(f"night: sky band {night_level:.0f} against {dusk_level:.0f} at dusk, {moon} moon pixels")
if night_level > dusk_level - 70:
    raise SystemExit("the night sky is not darker than the dusk")
if moon < 2000:
    raise SystemExit("no moon at night")
EOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "world window check passed"
