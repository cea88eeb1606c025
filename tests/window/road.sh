#!/usr/bin/env bash
# The road through the game in a real window under a virtual X server, played by the scripts in
# tests/window/scripts/: road.txt from the first start (the title overlay and the hub in
# Chinese, the settings switched to English, the item grid and back, mode 0, the loading text,
# the battle's opening, the HUD once the hero is the player's, the state panel, the leave
# panel), then road_restart.txt from a second start (the hub in English, Escape's quit question
# and the quit). Each screen's shot is checked for what it must show and for differing from the
# shot before it. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: road.sh <path-to-jianghu>}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: road window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: road window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The check wants a window: drop the test run's dummy video driver. The X libraries keep a few
# allocations to the end, which a sanitizer build would report as leaks.
run() {
  local script=$1
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 180 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" --seed 3 --data-dir "$data" \
        --script "$here/scripts/$script" 2>&1)
  rc=$?
  echo "$out" | grep -v "^sync \|screenshot saved" | tail -20
  if [ "$rc" -ne 0 ]; then
    echo "$script: the game exited with $rc"
    exit 1
  fi
  if echo "$out" | grep -q "running headless"; then
    echo "$script: the game did not open a window"
    exit 1
  fi
  if echo "$out" | grep -q "^\[error\]"; then
    echo "$script: the game logged an error"
    exit 1
  fi
}
run road.txt
run road_restart.txt
if [ -n "$(find "$data" -name road_never.png)" ]; then
  echo "the quit answer did not end the game"
  exit 1
fi

# The checks, a line each: the shot, then png_check.py's check with the file left out (a second
# file is named by its shot). Every shot is also checked for differing from the shot before it
# in at least 0.2 % of its pixels. A later screen is one more shot in the script and its lines
# here. The checks run in one process that reads each picture once.
python3 - "$here" "$data" <<'PYEOF'
import functools, os, sys
sys.path.insert(0, sys.argv[1])
import png_check

png_check.read_png = functools.lru_cache(maxsize=None)(png_check.read_png)
folder = sys.argv[2]
checks = """
road_01_entry          colour 580 140 700 260 b8322a 30 0.5     # the title's red seal
road_01_entry          colour 540 610 740 650 7a2e22 30 0.4     # the enter button
road_02_hub_zh         colour 240 260 540 560 2f5d8a 12 0.08    # the hero's portrait
road_02_hub_zh         colour 40 600 1240 700 7a2e22 12 0.3     # the mode row
road_03_settings_zh    colour 560 240 720 360 1e1921 8 0.4      # the settings panel, centred
road_04_settings_en    colour 560 240 720 360 1e1921 8 0.4      # its labels now in English
road_05_grid           colour 660 140 1270 710 1e1921 16 0.3    # the bag's grid over the right half
road_06_hub_en         colour 40 600 1240 700 7a2e22 12 0.3     # the hub again, in English
road_06_hub_en         differ road_02_hub_zh 0.004              # its labels differ from Chinese
road_07_loading        brightness 0 0 1280 720 --max 40         # the loading screen covers the hub
road_07_loading        brightness 100 260 1180 460 --min 20     # with its text
road_08_opening        colour 1130 60 1280 200 f4d252 40 0.02   # the ink circle where the hero will stand
road_09_hud            colour 44 52 390 70 d8322a 40 0.6        # the hit-point bar, top-left
road_09_hud            colour 110 490 230 610 e8e8e8 40 0.3     # the stick's knob, bottom-left
road_09_hud            colour 1145 570 1195 640 f2d27a 40 0.25  # the jump button's arrow, bottom-right
road_10_state_panel    colour 400 250 880 470 efe2c4 30 0.5     # C's state panel, centred
road_10_state_panel    darker road_09_hud @ 0 300 300 420 0.6   # over the darkened, paused battle
road_11_panel_closed   colour 44 52 390 70 d8322a 40 0.6        # Escape closed it: the HUD again
road_12_leave_panel    colour 400 250 880 470 efe2c4 30 0.5     # Escape with no panel: the leave panel
road_13_hub_en_restart colour 240 260 540 560 2f5d8a 12 0.08    # the hub after a restart
road_13_hub_en_restart differ road_02_hub_zh 0.004              # in English, as chosen before
road_14_quit_question  colour 560 300 700 330 1e1921 8 0.4      # the quit question over the hub
road_14_quit_question  brightness 0 600 300 720 --max 60        # the hub darkened behind it
"""

def path(name):
    for root, _, files in os.walk(folder):
        if name + ".png" in files:
            return os.path.join(root, name + ".png")
    return None

def run(args):
    try:
        return png_check.main(args)
    except SystemExit as e:  # a bad argument or an unreadable picture
        return e.code if isinstance(e.code, int) else 2

failed, previous = 0, None
for line in checks.strip().splitlines():
    words = line.split("#")[0].split()
    name, kind, rest = words[0], words[1], words[2:]
    shot = path(name)
    if shot is None:
        print("FAIL %s: no shot" % name)
        failed += 1
        continue
    if shot != previous:
        print("-- " + name)
        if previous and run(["differ", previous, shot, "0.002"]) != 0:
            failed += 1
        previous = shot
    others = [w for w in rest if w.startswith("road_")]
    rest = [w for w in rest if not w.startswith("road_")]
    files = [path(o) for o in others]
    if None in files:
        print("FAIL %s: no shot %s" % (name, others))
        failed += 1
        continue
    if "@" in rest:  # the named shot comes first, this one in the place of the @
        i = rest.index("@")
        args = [kind] + files + [shot] + rest[i + 1:]
    else:
        args = [kind, shot] + files + rest
    if run(args) != 0:
        print("FAIL " + line.strip())
        failed += 1
sys.exit(1 if failed else 0)
PYEOF
failed=$?

if [ "$failed" -ne 0 ]; then
  echo "the road does not look as it should"
  exit 1
fi
echo "road window check passed"
