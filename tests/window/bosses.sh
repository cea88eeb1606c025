#!/usr/bin/env bash
# The "bosses" fixture in a real window under a virtual X server, run by the fixture runner with
# its scene driver: the mountain lord stuns the hero and his ally with his blast, then leaves;
# once they are on their feet the demon lord sends his traction ball at the hero. Two
# screenshots: one while the stun rings spread (their gold must show), one while the ball
# spirals in on its lightning line (the line's pale blue must show). Skipped where there is no
# xvfb-run.
set -u
runner="${2:?usage: bosses.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: bosses window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: bosses window check skipped"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# frames of each screenshot, what it must show and the colours that show it
shots=(
  "90 ring ffd21f,fff6b0"
  "900 line bff4ff"
)
failed=0
for s in "${shots[@]}"; do
  read -r frames what colours <<<"$s"
  shot="bosses_window_$frames.png"
  # The window check wants a window: drop the test run's dummy video driver. The X libraries
  # keep a few allocations to the end, which a sanitizer build would report as leaks.
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --fixture bosses --frames "$frames" \
        --data-dir "$data" --screenshot "$shot" 2>&1)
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
  python3 - "$here" "$png" "$what" "$colours" <<'PYEOF' || failed=1
import sys
sys.path.insert(0, sys.argv[1])
from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[2])
what = sys.argv[3]
wanted = [tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in sys.argv[4].split(",")]
hits = 0
for line in rows:
    for x in range(0, w * bpp, bpp):
        px = line[x:x + 3]
        if any(all(abs(px[i] - c[i]) <= 10 for i in range(3)) for c in wanted):
            hits += 1
print(f"screenshot {w}x{h}: {hits} pixels of the {what}")
if hits < 1500:
    raise SystemExit(f"no {what} to be seen in the screenshot")
PYEOF
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "bosses window check passed"
