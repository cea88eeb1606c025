#!/usr/bin/env bash
# The spare-skills scene in a real window under a virtual X server, run by the fixture runner
# with a driver that readies the casters' skills. Two pictures of the
# same seeded battle: at 1.5 s nobody has cast yet; at 6 s the beam stands over the maw that
# is swallowing the hero's party. Skipped where there is no xvfb-run.
set -u
runner="${2:?usage: spare_skills.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: spare skills window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: spare skills window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shots=()
for frames in 90 360; do
  dir="$data/f$frames"
  mkdir -p "$dir"
  # The window check wants a window: drop the test run's dummy video driver. The X libraries
  # keep a few allocations to the end, which a sanitizer build would report as leaks.
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 150 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --scene spare_skills \
        --add spare_skills_driver --frames "$frames" --seed 3 --data-dir "$dir" \
        --screenshot "shot.png" 2>&1)
  rc=$?
  echo "$out" | grep -v -e "combat text" -e "no usable shape" | tail -5
  if [ "$rc" -ne 0 ]; then
    echo "the runner exited with $rc at $frames frames"
    exit 1
  fi
  if echo "$out" | grep -q "running headless"; then
    echo "the runner did not open a window"
    exit 1
  fi
  png=$(find "$dir" -name "shot.png" | head -1)
  if [ -z "$png" ]; then
    echo "no screenshot was written at $frames frames"
    exit 1
  fi
  shots+=("$png")
done

# Counts the beam's pink and the maw's deep purple in each picture.
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "${shots[@]}" <<'EOF2'
import sys

from png_tools import read_png


def count(path):
    w, h, bpp, rows = read_png(path)
    beam = maw = 0
    for line in rows:
        for x in range(0, w * bpp, bpp):
            r, g, b = line[x], line[x + 1], line[x + 2]
            if r > 215 and 110 < g < 175 and 140 < b < 200 and r - g > 60:
                beam += 1
            elif 25 <= r <= 60 and g <= 20 and 45 <= b <= 90:
                maw += 1
    return beam, maw


before, after = (count(p) for p in sys.argv[1:3])
print(f"at 1.5 s: {before[0]} beam and {before[1]} maw pixels; "
      f"at 6 s: {after[0]} beam and {after[1]} maw pixels")
if before[0] > 200 or before[1] > 200:
    raise SystemExit("beam or maw colours before anybody cast: the check sees something else")
if after[0] < 1500:
    raise SystemExit("no beam in the battle at 6 s")
if after[1] < 3000:
    raise SystemExit("no maw in the battle at 6 s")
EOF2
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "spare skills window check passed"
