#!/usr/bin/env bash
# The hub in a real window under a virtual X server: a driver (window_tests, beside the game)
# opens the hub, goes through it with the hub's own operations and saves a picture at each
# stage. The pictures must show the hub in Chinese (portrait, slot icons in place, the mode
# row), its painted sky alone (indigo at the bottom, rose halfway, pale gold at the top), the
# item grid's cells, the hub in English (its labels differ from the Chinese ones), the loading
# screen of mode 0 and then the loaded battle scene. Skipped where there is no
# xvfb-run.
set -u
game="${1:?usage: hub.sh <path-to-jianghu>}"
driver="$(dirname "$game")/window_tests"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: hub window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: hub window check skipped"
  exit 0
fi
if [ ! -x "$driver" ]; then
  echo "no hub driver at $driver"
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The check wants a window: drop the test run's dummy video driver. The X libraries keep a few
# allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_HUB_SHOTS="$data" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 240 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$driver" --gtest_filter='HubWindow.*' 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the hub driver exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "the hub driver did not run"
  exit 1
fi

python3 - "$data" "$(cd "$(dirname "$0")" && pwd)" <<'PYEOF'
import os, sys
sys.path.insert(0, sys.argv[2])
import png_tools

def read_png(path):
    width, height, bpp, rows = png_tools.read_png(path)
    return {"w": width, "h": height, "bpp": bpp, "rows": rows}

def pixel(img, x, y):
    line, o = img["rows"][y], x * img["bpp"]
    return line[o], line[o + 1], line[o + 2]

def count(img, box, test):
    x0, y0, x1, y1 = box  # screen pixels from the top-left, end excluded
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(*pixel(img, x, y)))

def near(colour, tol=12):
    r0, g0, b0 = colour
    return lambda r, g, b: abs(r - r0) <= tol and abs(g - g0) <= tol and abs(b - b0) <= tol

folder = sys.argv[1]
def shot(name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        raise SystemExit("no picture " + name)
    img = read_png(path)
    if (img["w"], img["h"]) != (1280, 720):
        raise SystemExit(name + ": unexpected size %dx%d" % (img["w"], img["h"]))
    return img

failures = []
def expect(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)

zh = shot("hub_zh.png")
robe = count(zh, (240, 260, 540, 560), near((0x2f, 0x5d, 0x8a)))
expect(robe > 8000, "Chinese hub: the hero's portrait (%d robe pixels)" % robe)
blade = count(zh, (552, 322, 648, 418), near((0xd8, 0xe0, 0xea)))
expect(blade > 80, "Chinese hub: the sword's icon in the main-weapon slot (%d pixels)" % blade)
gold = count(zh, (342, 50, 438, 146), lambda r, g, b: r > 170 and g > 110 and b < 90)
expect(gold > 300, "Chinese hub: the gourd's icon in the accessory slot (%d pixels)" % gold)
buttons = count(zh, (40, 600, 1240, 700), near((0x7a, 0x2e, 0x22)))
expect(buttons > 40000, "Chinese hub: the mode row (%d button pixels)" % buttons)

sky = shot("hub_sky.png")
# The sky is a vertical ramp: its first stop (indigo) on the bottom row, its last (pale gold)
# on the top row, which is read just below the last stop.
for name, y, stop in (("bottom", 719, (0x2e, 0x2a, 0x6b)), ("top", 0, (0xf3, 0xe2, 0xa8))):
    row = count(sky, (0, y, 1280, y + 1), near(stop, 8))
    expect(row == 1280, "sky: the %s row is the %s stop (%d of 1280 pixels)"
           % (name, "first" if y else "last", row))
mid = pixel(sky, 640, 360)
expect(abs(mid[0] - 0xc8) <= 12 and abs(mid[1] - 0x78) <= 12 and abs(mid[2] - 0x8c) <= 12,
       "sky: rose halfway up (%s)" % (mid,))

grid = shot("hub_grid.png")
panel = count(grid, (660, 140, 1270, 710), near((0x1f, 0x1a, 0x22), 16))
expect(panel > 120000, "grid: its panel over the right half (%d pixels)" % panel)
mark = count(grid, (648, 186, 752, 290), lambda r, g, b: r > 230 and g > 180 and b < 140)
expect(mark > 200, "grid: the worn item's highlighted cell (%d pixels)" % mark)
cells = count(grid, (660, 190, 1160, 480), lambda r, g, b: abs(r - g) > 40 or abs(g - b) > 40)
expect(cells > 2000, "grid: coloured cells (%d pixels)" % cells)

en = shot("hub_en.png")
changed = 0
for y in range(150, 540):
    for x in range(750, 1275):
        a, b = pixel(zh, x, y), pixel(en, x, y)
        if abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 60:
            changed += 1
expect(changed > 5000, "English hub: the attribute labels differ from Chinese (%d pixels)" % changed)

loading = shot("hub_loading.png")
dark = count(loading, (0, 0, 1280, 720, ), lambda r, g, b: r < 60 and g < 60 and b < 70)
expect(dark > 0.6 * 1280 * 720, "mode 0: the loading screen covers the hub (%d dark pixels)" % dark)
text = count(loading, (100, 260, 1180, 460), lambda r, g, b: r > 200 and g > 180)
expect(text > 1500, "mode 0: the loading text (%d pixels)" % text)

battle = shot("battle.png")
# The battle opens at dusk: the sky band is already tinted the evening's warm grey-pink.
sky = count(battle, (0, 0, 1280, 720), lambda r, g, b: (b > 200 and g > 190 and r > 150 and r < 215)
            or (r > 190 and 165 < g < 215 and 150 < b < 210 and r > g > b))
ink = count(battle, (0, 0, 1280, 720), near((0x1b, 0x16, 0x20), 7))
expect(sky > 100000 and ink > 1500,
       "battle: the loaded battle scene with its fighters (%d sky, %d outline pixels)" % (sky, ink))
if failures:
    raise SystemExit("%d picture checks failed" % len(failures))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "hub window check passed"
