#!/usr/bin/env bash
# The "throws" fixture in a real window under a virtual X server, run by the fixture runner
# with its scene driver, which fires the thrown kinds in three volleys: the straight flyers,
# the knife and the fire ball; the curving and the orbiting swords and the two wheels; the
# three balls. One screenshot a volley, taken while its objects fly: each kind's own colour
# must show where the runner says the object is. Skipped where there is no xvfb-run.
set -u
runner="${2:?usage: throws_window.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: throws window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: throws window check skipped"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# frames of each volley's screenshot, and the kinds it shows with their colours
volleys=(
  "61 FJ:3fa7ff PK:ffb000 CJB:ff6ad5 FD:ffe066 HHuo:ff4a1c"
  "145 BJFJ:00e5c0 HSY:9a7bff HXS:ff2f6d FHL:c87533"
  "271 ShuiQiu:2a5cff DuQiu:5fd000 LeiQiu:b04cff"
)
failed=0
for volley in "${volleys[@]}"; do
  read -r frames kinds <<<"$volley"
  shot="throws_window_$frames.png"
  marks=()
  for k in $kinds; do marks+=(--mark "${k%%:*}"); done
  # The window check wants a window: drop the test run's dummy video driver. The X libraries
  # keep a few allocations to the end, which a sanitizer build would report as leaks.
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --fixture throws --frames "$frames" \
        --data-dir "$data" --screenshot "$shot" "${marks[@]}" 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "$out" | grep -v "combat text" | tail -20
    echo "the runner exited with $rc"
    exit 1
  fi
  if echo "$out" | grep -q "running headless"; then
    echo "the runner did not open a window"
    exit 1
  fi
  png=$(find "$data" -name "$shot" | head -1)
  if [ -z "$png" ]; then
    echo "no screenshot was written at frame $frames"
    exit 1
  fi
  echo "$out" | awk '$1 == "mark"' >"$data/marks_$frames"
  python3 - "$here" "$png" "$data/marks_$frames" $kinds <<'PYEOF' || failed=1
import sys
sys.path.insert(0, sys.argv[1])
from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[2])
marks = {}
for line in open(sys.argv[3]):
    parts = line.split()
    marks[parts[1]] = parts[2:]
bad = []
for kind in sys.argv[4:]:
    name, hexcol = kind.split(":")
    want = tuple(int(hexcol[i:i + 2], 16) for i in (0, 2, 4))
    where = marks.get(name)
    if not where or where[0] == "missing":
        bad.append(f"{name}: not in the scene")
        continue
    cx, cy, ppu = map(float, where)
    half = 1.5 * ppu
    hits = 0
    for y in range(max(0, int(cy - half)), min(h, int(cy + half) + 1)):
        line = rows[y]
        for x in range(max(0, int(cx - half)), min(w, int(cx + half) + 1)):
            px = line[x * bpp:x * bpp + 3]
            if all(abs(px[i] - want[i]) <= 14 for i in range(3)):
                hits += 1
    print(f"{name}: {hits} pixels of #{hexcol} at ({cx:.0f}, {cy:.0f})")
    if hits < 20:
        bad.append(f"{name}: its colour is not where it flies")
if bad:
    raise SystemExit("; ".join(bad))
PYEOF
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "throws window check passed"
