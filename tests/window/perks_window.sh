#!/usr/bin/env bash
# The "perks" fixture in a real window under a virtual X server, run by the fixture runner with
# its scene driver, in two screenshots. First the hero's field cards picked: the shot must show
# the two great lightning storms ahead of and behind the hero, its flame hood, the caltrop and
# the mine it left on either side, and the strike coming down where it started (its warning mark
# and its bolt). Then the volley cards picked and the two pool perks no card offers learned: the
# shot must show every volley the hero throws, the flying blades growing over it and the knives
# flying out to both sides above all, then the swords, palm blasts, falling and twin wheels on
# both sides and the guard ahead. Skipped where there is no xvfb-run.
set -u
runner="${2:?usage: perks_window.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: perks window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: perks window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="perks_window.png"
frames=92  # 1.53 s: the cards picked from 0.2 s, the strike's mark from 0.5 s, its bolt from 1.5 s

# The fixture for FRAMES frames with a picture SHOT; sets png to the picture and origin and hero
# to where the runner says the field and the hero stand on it. The window check wants a window:
# drop the test run's dummy video driver. The X libraries keep a few allocations to the end,
# which a sanitizer build would report as leaks.
shoot() {  # frames shot
  local out rc
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" --fixture perks --frames "$1" \
        --data-dir "$data" --screenshot "$2" \
        --mark Battle/Places/Field --mark Battle/Units/Hero 2>&1)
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
  if echo "$out" | grep -q "scene driver step"; then
    echo "$out" | grep "scene driver step" | head -5
    echo "a scene driver step failed"
    exit 1
  fi
  png=$(find "$data" -name "$2" | head -1)
  if [ -z "$png" ]; then
    echo "no screenshot $2 was written"
    exit 1
  fi
  origin=$(echo "$out" | awk '$1 == "mark" && $2 == "Battle/Places/Field" {print $3, $4, $5}')
  hero=$(echo "$out" | awk '$1 == "mark" && $2 == "Battle/Units/Hero" {print $3, $4}')
  if [ -z "$origin" ] || [ -z "$hero" ]; then
    echo "the runner did not say where the field and the hero stand"
    exit 1
  fi
}

shoot "$frames" "$shot"

# Each thing by its own colours in the box where it must stand (units from the point where the
# hero started, on the ground): storm cloud ink, the hood's orange flames, the caltrop's steel,
# the mine's black body, the strike mark's red (under the hero's feet) and its bolt's white core
# above the hero.
python3 - "$here" "$png" $origin $hero <<'PYEOF'
import sys
sys.path.insert(0, sys.argv[1])
from png_tools import field_counter, near, read_png

picture = read_png(sys.argv[2])
w, h = picture[:2]
ox, oy, ppu = map(float, sys.argv[3:6])
hx, hy = map(float, sys.argv[6:8])
# Pixels passing a test in a box, given in units from the hero's start (y up).
count = field_counter(picture, ox, oy, ppu)

cloud = lambda c: near(c, (0x3a, 0x3f, 0x5e), 10)
flame = lambda c: c[0] > 220 and 140 < c[1] < 205 and c[2] < 110
# The caltrop is small: its steel and its outline ink together.
steel = lambda c: near(c, (0x8a, 0x8f, 0x98), 12) or near(c, (0x1b, 0x16, 0x20), 12)
black = lambda c: near(c, (0x2a, 0x2a, 0x33), 8)
red = lambda c: c[0] > 190 and c[1] < 120 and c[2] < 110
bolt = lambda c: near(c, (0xff, 0xfb, 0xe8), 12)

found = {
    "storm ahead": count(6, 14, 2.5, 10, cloud),
    "storm behind": count(-14, -6, 2.5, 10, cloud),
    "hood": count(-1.3, 1.3, 0, 3.5, flame),
    "caltrop": count(-3.1, -1.9, 0.1, 1.2, steel),
    "mine": count(1.6, 3.4, 0, 2.4, black),
    "strike mark": count(-1.2, 1.2, -0.4, 0.6, red),
    "strike bolt": count(-0.8, 0.8, 3.6, 7.8, bolt),
}
least = {"storm ahead": 400, "storm behind": 400, "hood": 60, "caltrop": 25, "mine": 300,
         "strike mark": 40, "strike bolt": 80}
print(f"screenshot {w}x{h}, {ppu:.1f} px a unit, hero at {(hx - ox) / ppu:.2f} units: " +
      ", ".join(f"{k} {v}" for k, v in found.items()))
if abs(hx - ox) > 0.3 * ppu:
    raise SystemExit("the hero is not where it started")
missing = [k for k, v in found.items() if v < least[k]]
if missing:
    raise SystemExit("not seen: " + ", ".join(missing))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi

# The volleys: the cards are picked and the two pool perks learned at 1.6 s with the hero put
# back where it started, the palm cards at 1.85 s, and every perk throws on its first frame
# after. At 1.97 s the blades are still growing where they wait over the hero (10 up), the
# knives have flown about half the screen out on both sides, three each, level, rising and
# falling, and the palm blasts have just left.
shoot 118 perks_volleys.png

# Each volley by its own colour, each side apart: the blades' teal, the knives' yellow (close to
# the storms' bolts, so tightly matched) and their dark red grips, the swords' blue, the palms'
# amber, the guard's violet, the twin wheels' crimson, the falling wheels' copper.
python3 - "$here" "$png" $origin $hero <<'PYEOF'
import sys
sys.path.insert(0, sys.argv[1])
from png_tools import field_counter, near, read_png

picture = read_png(sys.argv[2])
w, h = picture[:2]
ox, oy, ppu = map(float, sys.argv[3:6])
hx, hy = map(float, sys.argv[6:8])
# Pixels passing a test in a box, given in units from the hero's start (y up).
count = field_counter(picture, ox, oy, ppu)

blade = lambda c: near(c, (0x00, 0xe5, 0xc0), 16)
knife = lambda c: near(c, (0xff, 0xe0, 0x66), 5)
grip = lambda c: near(c, (0x7a, 0x2a, 0x2a), 12)
colour = lambda ref: (lambda c: near(c, ref, 10))

found = {"blades": count(-1, 1, 8, 12, blade)}
least = {"blades": 40}
sides = {"behind": (-15, -0.5), "ahead": (0.5, 15)}
kinds = [("knives", knife, 150), ("grips", grip, 40),
         ("swords", colour((0x3f, 0xa7, 0xff)), 100), ("palms", colour((0xff, 0xb0, 0x00)), 1500),
         ("twin wheels", colour((0xff, 0x2f, 0x6d)), 200),
         ("falling wheels", colour((0xc8, 0x75, 0x33)), 500)]
for side, (x0, x1) in sides.items():
    for name, test, n in kinds:
        found[name + " " + side] = count(x0, x1, -4, 9, test)
        least[name + " " + side] = n
found["guard ahead"] = count(0.5, 4, 0, 5, colour((0x9a, 0x7b, 0xff)))
least["guard ahead"] = 60
print(f"volleys {w}x{h}, hero at {(hx - ox) / ppu:.2f} units: " +
      ", ".join(f"{k} {v}" for k, v in found.items()))
if abs(hx - ox) > 0.3 * ppu:
    raise SystemExit("the hero is not back where it started")
missing = [k for k, v in found.items() if v < least[k]]
if missing:
    raise SystemExit("not seen: " + ", ".join(missing))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "perks window check passed"
