#!/usr/bin/env bash
# The guide and the hub's sky in a real window under a virtual X server, each a game scene run
# by the fixture runner with a small driver, from empty preferences (so no guide step counts as
# dismissed). The hub with its panels hidden: the painted sky's bottom row must be its first
# stop and its top row its last. The battle a moment in, twice: the world held still, a
# picture, then one of the guide's steps shown (the boss countdown's, the skill gauge's): inside
# the hole the picture must be the HUD as it was, everywhere away from the hole and the step's
# box the screen as it was darkened by the overlay's alpha. The countdown's step is the battle's
# own, shown on the countdown's first frame; the driver takes the picture without it on that
# frame. The gauge's step the driver shows. Skipped where there is no xvfb-run.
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
run "$data/countdown" --scene battle --add guide_countdown --frames 600 \
    --screenshot guide_after.png
# The gauge's step over a battle whose countdown step was dismissed for good before.
mkdir -p "$data/gauge"
printf '{"guide_first_done": 1}\n' >"$data/gauge/prefs.json"
run "$data/gauge" --scene battle --add guide_gauge --frames 600 --screenshot guide_after.png
for shot in hub/hub_sky.png {countdown,gauge}/guide_{before,after}.png; do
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

# The guide's steps. The canvas is 1280x720 at scale 1. Step 1's hole runs from 180 left of the
# centre to 16 from the right edge, 20 to 252 from the top (its corners a tenth of its width),
# its box 520 x 150 below it; step 2's hole is the gauge button's box, 130 wide at 1020, 230
# from the bottom, its box 420 x 190 ending 20 left of it.
alpha = 0.7
margin = 6

def check_step(name, folder, hole, box):
    before = load(folder + "/guide_before.png")
    after = load(folder + "/guide_after.png")
    x0, y0, x1, y1 = hole  # from the top-left, end excluded
    r = int((x1 - x0) / 10) + 2
    inside = [(x, y) for y in range(y0 + 2, y1 - 2) for x in range(x0 + 2, x1 - 2)
              if (x0 + r <= x < x1 - r) or (y0 + r <= y < y1 - r)]
    same = sum(1 for x, y in inside
               if all(abs(a - b) <= margin for a, b in zip(before(x, y), after(x, y))))
    expect(same >= 0.99 * len(inside),
           "%s: inside the hole the HUD as it was (%d of %d pixels)" % (name, same, len(inside)))
    colours = len({before(x, y) for x, y in inside})
    expect(colours > 20, "%s: the hole shows the HUD (%d colours)" % (name, colours))

    def away(x, y, keep, pad):
        return not (keep[0] - pad <= x < keep[2] + pad and keep[1] - pad <= y < keep[3] + pad)
    outside = [(x, y) for y in range(0, 720, 3) for x in range(0, 1280, 3)
               if away(x, y, hole, 3) and away(x, y, box, 4)]
    dark = sum(1 for x, y in outside if all(abs(a * (1 - alpha) - b) <= margin
                                            for a, b in zip(before(x, y), after(x, y))))
    expect(dark >= 0.98 * len(outside), "%s: outside it the screen darkened by %.1f (%d of %d"
           " pixels)" % (name, alpha, dark, len(outside)))
    lit = sum(1 for x, y in outside if max(before(x, y)) > 60)
    expect(lit > 0.5 * len(outside), "%s: the battle was lit before (%d of %d pixels)"
           % (name, lit, len(outside)))
    paper = sum(1 for y in range(box[1] + 20, box[3] - 20, 2)
                for x in range(box[0] + 20, box[2] - 20, 2) if min(after(x, y)) > 170)
    expect(paper > 4000, "%s: its box beside the hole (%d light pixels)" % (name, paper))

check_step("countdown step", "countdown", (460, 20, 1264, 252), (380, 268, 900, 418))
check_step("gauge step", "gauge", (955, 425, 1085, 555), (515, 395, 935, 585))
if failures:
    raise SystemExit("%d picture checks failed" % len(failures))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "guide window check passed"
