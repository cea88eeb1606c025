#!/usr/bin/env bash
# The road through the game in a real window under a virtual X server, played by the scripts in
# tests/window/scripts/: road.txt from the first start with an empty data folder (the title
# overlay and the hub in Chinese, the settings switched to English, the item grid and back,
# mode 0, the loading text, the battle's opening, the first battle's guide at the boss countdown
# and its Got it, the HUD, the level button's cards and key 1's pick, Q's list of arts, C's state
# panel, Escape's summary and Continue, the countdown running at the top, the summary again and
# Return, the hub in English, Escape's quit question and the quit), then road_restart.txt from a
# second start (the hub still in English, the quit question and the quit). Each screen's shot
# is checked for what it must show and for differing from the shot before it. Skipped where
# there is no xvfb-run.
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
# Got it is remembered: the guide's first step does not come back in a later battle.
if ! grep -q '"guide_first_done": *1' "$data/prefs.json" 2>/dev/null; then
  echo "road.txt: the guide's Got it was not saved in the preferences"
  exit 1
fi
run road_restart.txt
if [ -n "$(find "$data" -name road_never.png)" ]; then
  echo "the quit answer did not end the game"
  exit 1
fi

# The checks, a line each: the shot, then png_check.py's check with the file left out (a second
# file is named by its shot). Every shot is also checked for differing from the shot before it
# in at least 0.2 % of its pixels. A later screen is one more shot in the script and its lines
# here. The pictures are read once each, and the shots checked, in a few processes at a time.
python3 - "$here" "$data" <<'PYEOF'
import contextlib, io, multiprocessing, os, sys
sys.path.insert(0, sys.argv[1])
import png_check

folder = sys.argv[2]
checks = """
road_01_entry             colour 580 140 700 260 b8322a 30 0.5     # the title's red seal
road_01_entry             colour 540 610 740 650 7a2e22 30 0.4     # the enter button
road_02_hub_zh            colour 240 260 540 560 2f5d8a 12 0.08    # the hero's portrait
road_02_hub_zh            colour 40 600 1240 700 7a2e22 12 0.3     # the mode row
road_03_settings_zh       colour 560 240 720 360 1e1921 8 0.4      # the settings panel, centred
road_04_settings_en       colour 560 240 720 360 1e1921 8 0.4      # its labels now in English
road_05_grid              colour 660 140 1270 710 1e1921 16 0.3    # the bag's grid over the right half
road_06_hub_en            colour 40 600 1240 700 7a2e22 12 0.3     # the hub again, in English
road_06_hub_en            differ road_02_hub_zh 0.004              # its labels differ from Chinese
road_07_loading           brightness 0 0 1280 720 --max 40         # the loading screen covers the hub
road_07_loading           brightness 100 260 1180 460 --min 20     # with its text
road_08_opening           colour 1130 60 1280 200 f4d252 40 0.02   # the ink circle where the hero will stand
road_09_guide             colour 400 280 880 300 efe2c4 30 0.5     # the guide's box, centred
road_09_guide             colour 570 362 710 398 853c32 30 0.6     # with its Got it button
road_09_guide             colour 565 70 715 96 ffd84a 40 0.03      # the countdown lit in its window
road_09_guide             darker road_10_hud @ 0 300 300 420 0.6   # the rest of the battle darkened
road_10_hud               colour 44 52 390 70 d8322a 40 0.6        # Got it: the hit-point bar, top-left
road_10_hud               colour 110 490 230 610 e8e8e8 40 0.3     # the stick's knob, bottom-left
road_10_hud               colour 1145 570 1195 640 f2d27a 40 0.25  # the jump button's arrow, bottom-right
road_10_hud               brightness 372 642 428 698 --min 200     # the skill strip's first slot empty
road_11_cards             colour 200 240 360 480 efe2c4 30 0.4     # the level-up cards: the first
road_11_cards             colour 920 240 1080 480 efe2c4 30 0.4    # and the fourth
road_11_cards             colour 560 80 720 120 f2d27a 40 0.06     # under their title
road_11_cards             darker road_10_hud @ 0 300 180 420 0.6   # over the darkened, paused battle
road_12_card_picked       colour 44 52 390 70 d8322a 40 0.6        # key 1 took the first card: the HUD again
road_12_card_picked       darker road_10_hud @ 372 642 428 698 0.5 # its skill in the strip's first slot
road_13_arts              colour 220 150 1060 330 efe2c4 30 0.8    # Q's list of arts, wide
road_13_arts              colour 575 570 705 605 853c32 30 0.6     # with its close button
road_14_state_panel       colour 400 250 880 470 efe2c4 30 0.5     # C's state panel, centred
road_14_state_panel       darker road_10_hud @ 0 300 300 420 0.6   # over the darkened, paused battle
road_15_panel_closed      colour 44 52 390 70 d8322a 40 0.6        # Escape closed it: the HUD again
road_16_summary           colour 260 300 1020 400 efe2c4 30 0.8    # Escape with no panel: the summary
road_16_summary           colour 425 510 595 550 853c32 30 0.6     # its Return
road_16_summary           colour 685 510 855 550 853c32 30 0.6     # and its Continue
road_17_countdown         colour 44 52 390 70 d8322a 40 0.6        # Continue: the battle again
road_17_countdown         colour 565 70 715 96 ffd84a 40 0.03      # with the boss countdown at the top
road_17_countdown         colour 110 490 230 610 e8e8e8 40 0.3     # and the stick, not darkened
road_18_leave             colour 260 300 1020 400 efe2c4 30 0.8    # the summary again
road_18_leave             colour 425 510 595 550 853c32 30 0.6     # whose Return leads
road_19_hub_en_returned   colour 40 600 1240 700 7a2e22 12 0.3     # to the hub's mode row
road_19_hub_en_returned   colour 240 260 540 560 2f5d8a 12 0.08    # and the hero's portrait
road_19_hub_en_returned   differ road_02_hub_zh 0.004              # in English
road_20_quit_question     colour 560 300 700 330 1e1921 8 0.4      # the quit question over the hub
road_20_quit_question     brightness 0 600 300 720 --max 60        # the hub darkened behind it
road_21_hub_en_restart    colour 240 260 540 560 2f5d8a 12 0.08    # the hub after a restart
road_21_hub_en_restart    differ road_02_hub_zh 0.004              # in English, as chosen before
road_22_quit_question     colour 560 300 700 330 1e1921 8 0.4      # the quit question over the hub
road_22_quit_question     brightness 0 600 300 720 --max 60        # the hub darkened behind it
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

def check_shot(job):
    """One shot's lines, with the differ from the shot before; its output and its failures."""
    name, shot, previous, lines = job
    out, failed = io.StringIO(), 0
    with contextlib.redirect_stdout(out):
        print("-- " + name)
        if shot is None:
            print("FAIL %s: no shot" % name)
            return out.getvalue(), len(lines)
        if previous and run(["differ", previous, shot, "0.002"]) != 0:
            print("FAIL %s: hardly differs from the shot before" % name)
            failed += 1
        for line in lines:
            words = line.split("#")[0].split()
            kind, rest = words[1], words[2:]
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
    return out.getvalue(), failed

jobs, previous = [], None
for line in checks.strip().splitlines():
    name = line.split()[0]
    if not jobs or jobs[-1][0] != name:
        shot = path(name)
        jobs.append((name, shot, previous, []))
        previous = shot or previous
    jobs[-1][3].append(line)

# Read every picture in parallel, then check in processes forked with the pictures at hand.
context = multiprocessing.get_context("fork")
workers = max(1, min(8, os.cpu_count() or 1))
files = sorted({j[1] for j in jobs if j[1]})
with context.Pool(workers) as pool:
    pictures = dict(zip(files, pool.map(png_check.read_png, files)))
read_file = png_check.read_png
png_check.read_png = lambda p: pictures[p] if p in pictures else read_file(p)
with context.Pool(workers) as pool:
    results = pool.map(check_shot, jobs)
failed = 0
for text, n in results:
    sys.stdout.write(text)
    failed += n
sys.exit(1 if failed else 0)
PYEOF
failed=$?

if [ "$failed" -ne 0 ]; then
  echo "the road does not look as it should"
  exit 1
fi
echo "road window check passed"
