#!/usr/bin/env bash
# The guide and the hub's sky in a real window under a virtual X server, each a game scene run
# by the fixture runner with a small driver, from empty preferences (so no guide step counts as
# dismissed). The hub with its panels hidden: the painted sky's bottom row must be its first
# stop and its top row its last. The battle a moment in: the world held still, a picture, then
# the guide's skill-gauge step shown: inside the hole the picture must be the HUD as it was,
# everywhere away from the hole and the step's box the screen as it was darkened by the
# overlay's alpha. Skipped where there is no xvfb-run.
set -u
runner="${2:?usage: guide.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../../assets"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: guide window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: guide window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
run() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 180 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --data-dir "$dir" "$@" 2>&1)
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "$out" | grep -v "combat text" | tail -20
    echo "the runner exited with $rc"
    exit 1
  fi
  if echo "$out" | grep -q "running headless"; then
    echo "the runner did not open a window"
    exit 1
  fi
  if echo "$out" | grep -q "scene driver step"; then
    echo "$out" | grep "scene driver step" | head -5
    echo "a scene driver step failed"
    exit 1
  fi
}

run "$data/hub" --scene hub --add hub_sky --frames 10 --screenshot hub_sky.png
# 8 s of battle time: the opening is over, the HUD stands.
run "$data/battle" --scene battle --add guide_gauge --frames 600 --screenshot guide_after.png
for shot in hub/hub_sky.png battle/guide_before.png battle/guide_after.png; do
  if [ ! -f "$data/$shot" ]; then
    echo "no picture $shot was written"
    exit 1
  fi
done

python3 - "$here" "$data" "$assets/scenes/hub.json" <<'PYEOF'
import json, sys
sys.path.insert(0, sys.argv[1])
from png_tools import read_png

data = sys.argv[2]
failures = []
def expect(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)

def load(name):
    w, h, bpp, rows = read_png(data + "/" + name)
    if (w, h) != (1280, 720):
        raise SystemExit("%s: unexpected size %dx%d" % (name, w, h))
    return lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))

# The hub's sky: the stops as the hub scene gives them.
def find(o, kind):
    for c in o.get("components", []):
        if c.get("type") == kind:
            return c
    for child in o.get("children", []):
        found = find(child, kind)
        if found:
            return found
    return None
hub = json.load(open(sys.argv[3]))
sky_settings = None
for o in hub["objects"]:
    sky_settings = sky_settings or find(o, "BgGradientMult")
stops = sorted(sky_settings["gradientColorNodeList"], key=lambda n: n["ratio"])
first, last = rgb(stops[0]["color"]), rgb(stops[-1]["color"])
sky = load("hub/hub_sky.png")
for name, y, stop in (("bottom", 719, first), ("top", 0, last)):
    row = sum(1 for x in range(1280) if all(abs(a - b) <= 8 for a, b in zip(sky(x, y), stop)))
    expect(row == 1280, "hub sky: the %s row is the %s stop %s (%d of 1280 pixels)"
           % (name, "first" if y else "last", stops[0 if y else -1]["color"], row))

# The guide's gauge step. The canvas is 1280x720 at scale 1: the gauge button's box (the hole)
# is 130 wide at 1020, 230 from the bottom; the step's box 420 x 190 ends 20 left of it.
before, after = load("battle/guide_before.png"), load("battle/guide_after.png")
hole = (955, 425, 1085, 555)      # x0, y0, x1, y1 from the top-left, end excluded
radius = 13                       # the hole's corners: its width / 10
box = (515, 395, 935, 585)
alpha = 0.7
margin = 6

inside = [(x, y) for y in range(hole[1] + radius, hole[3] - radius)
          for x in range(hole[0] + radius, hole[2] - radius)]
same = sum(1 for x, y in inside
           if all(abs(a - b) <= margin for a, b in zip(before(x, y), after(x, y))))
expect(same >= 0.99 * len(inside),
       "gauge step: inside the hole the HUD as it was (%d of %d pixels)" % (same, len(inside)))
colourful = len({before(x, y) for x, y in inside})
expect(colourful > 20, "gauge step: the hole shows the gauge button (%d colours)" % colourful)

def away(x, y, keep, pad):
    return not (keep[0] - pad <= x < keep[2] + pad and keep[1] - pad <= y < keep[3] + pad)
outside = [(x, y) for y in range(0, 720, 3) for x in range(0, 1280, 3)
           if away(x, y, hole, 3) and away(x, y, box, 4)]
dark = sum(1 for x, y in outside
           if all(abs(a * (1 - alpha) - b) <= margin for a, b in zip(before(x, y), after(x, y))))
expect(dark >= 0.98 * len(outside),
       "gauge step: outside it the screen darkened by %.1f (%d of %d pixels)"
       % (alpha, dark, len(outside)))
lit = sum(1 for x, y in outside if max(before(x, y)) > 60)
expect(lit > 0.5 * len(outside), "gauge step: the battle was lit before (%d of %d pixels)"
       % (lit, len(outside)))
paper = sum(1 for y in range(box[1] + 20, box[3] - 20, 2) for x in range(box[0] + 20, box[2] - 20, 2)
            if min(after(x, y)) > 170)
expect(paper > 4000, "gauge step: its box beside the hole (%d light pixels)" % paper)
if failures:
    raise SystemExit("%d picture checks failed" % len(failures))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "guide window check passed"
