#!/usr/bin/env bash
# The companions scene in a real window under a virtual X server, run by the fixture runner
# with a driver that sends the flying blade (nothing in the game launches it). Two pictures of
# the same seeded battle: at 2.5 s the staff's bolts leap from bandit to bandit while the
# cauldron's bar fills with the bandit it swallowed; at 7 s the mirror's beams and the gourd's
# zone stand. Skipped where there is no xvfb-run.
set -u
runner="${2:?usage: companions_window.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: companions window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: companions window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shots=()
for frames in 150 420; do
  dir="$data/f$frames"
  mkdir -p "$dir"
  # The window check wants a window: drop the test run's dummy video driver. The X libraries
  # keep a few allocations to the end, which a sanitizer build would report as leaks.
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --scene companions \
        --add companions_blade --frames "$frames" --data-dir "$dir" \
        --screenshot "shot.png" 2>&1)
  rc=$?
  echo "$out" | grep -v "combat text" | tail -5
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

PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "${shots[@]}" <<'PYEOF'
import struct, sys, zlib

from png_tools import read_png

def count(path, colours):
    w, h, bpp, rows = read_png(path)
    counts = dict.fromkeys(colours, 0)
    for line in rows:
        for x in range(0, w * bpp, bpp):
            r, g, b = line[x], line[x + 1], line[x + 2]
            for k, (cr, cg, cb) in colours.items():
                if abs(r - cr) < 7 and abs(g - cg) < 7 and abs(b - cb) < 7:
                    counts[k] += 1
    return counts

# The bolt's pale blue, the bar's gold fill and the cauldron's bronze; the beam's pink and the
# zone's green rim.
wanted = [
    {"bolts": ((0xbf, 0xf4, 0xff), 400), "bar": ((0xe0, 0xb0, 0x40), 20),
     "cauldron": ((0x8c, 0x6a, 0x2a), 150)},
    {"beams": ((0xff, 0x4f, 0xa3), 300), "zone": ((0x2e, 0x8b, 0x57), 400)},
]
missing = []
for path, want in zip(sys.argv[1:], wanted):
    counts = count(path, {k: c for k, (c, _) in want.items()})
    print(path.split("/")[-2] + ": " + ", ".join(f"{counts[k]} {k} pixels" for k in want))
    missing += [k for k, (_, least) in want.items() if counts[k] < least]
if missing:
    raise SystemExit("not to be seen in the screenshots: " + ", ".join(missing))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "companions window check passed"
