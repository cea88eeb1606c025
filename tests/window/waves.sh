#!/usr/bin/env bash
# The battle's enemies and skill button in a real window under a virtual X server (a driver,
# window_tests beside the game). 20 s in: many red enemy bars, the countdown's yellow text at
# the top centre, the skill button's icon partly filled. Just after the first boss: a row of
# the boss tracker under the top-right block with its name and its red bar. (The row's portrait
# comes with the bosses' own pictures; the check does not look for it.) Skipped where there is
# no xvfb-run.
set -u
game="${1:?usage: waves.sh <path-to-jianghu>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: waves window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: waves window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
driver="$(dirname "$game")/window_tests"
if [ ! -x "$driver" ]; then
  echo "no waves driver at $driver"
  exit 1
fi
# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_WAVES_SHOTS="$data" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 600 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$driver" --gtest_filter='WavesWindow.*' 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -5
if [ "$rc" -ne 0 ]; then
  echo "the waves driver exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "the waves driver did not run"
  exit 1
fi

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$data/waves_20s.png" "$data/waves_boss.png" <<'PY'
import sys

from png_tools import read_png

def near(px, rgb, tol=14):
    return all(abs(px[k] - rgb[k]) < tol for k in range(3))

def count(rows, bpp, box, rgb, tol=14):
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        line = rows[y]
        for x in range(x0, x1):
            if near(line[x * bpp:x * bpp + 3], rgb, tol):
                n += 1
    return n

w, h, bpp, rows = read_png(sys.argv[1])
# The enemies' hit-point bars in their side's red, anywhere in the battle.
bars = count(rows, bpp, (0, 0, w, h), (255, 94, 88), 12)
# The countdown: its yellow letters in a band at the top centre.
countdown = count(rows, bpp, (w // 2 - 300, 56, w // 2 + 300, 110), (0xff, 0xd8, 0x4a), 30)
# The skill button (55 px around its centre, 365 px from the right, 110 px up): the filled
# part of its icon in blue, the rest in the dim picture.
cx, cy = w - 365, h - 110
fill = count(rows, bpp, (cx - 55, cy - 55, cx + 55, cy + 55), (0x3a, 0x7f, 0xd0), 20)
print(f"20 s: {bars} red bar pixels, {countdown} countdown pixels, {fill} filled icon pixels")
if bars < 300:
    raise SystemExit("hardly any enemy bars after 20 s")
if countdown < 150:
    raise SystemExit("no countdown at the top centre")
if fill < 1000:
    raise SystemExit("the skill button shows no fill")

w, h, bpp, rows = read_png(sys.argv[2])
# The tracker's first row: 300 x 60 px from 16 px off the right edge, 176 px down.
box = (w - 16 - 300, 176, w - 16, 236)
name = count(rows, bpp, box, (0xff, 0xd8, 0x4a), 30)
bar = count(rows, bpp, box, (0xd8, 0x32, 0x2a), 16)
print(f"first boss: {name} name pixels, {bar} bar pixels in the tracker row")
if name < 40:
    raise SystemExit("no boss name in the tracker row")
if bar < 2000:
    raise SystemExit("no health bar in the tracker row")
PY
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "waves window check passed"
