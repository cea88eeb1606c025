#!/usr/bin/env bash
# The road through the game in a real window under a virtual X server, played by the scripts in
# tests/window/scripts/: road.txt from the first start (the title overlay and the hub in
# Chinese, the settings switched to English, the item grid and back, mode 0, the loading text,
# the battle's opening, the HUD once the hero is the player's, the state panel, the leave
# panel), then road_restart.txt from a second start (the hub in English, Escape's quit question
# and the quit). Each screen's shot is checked for what it must show and for differing from the
# shot before it. Skipped where there is no xvfb-run.
#
# A later screen is one more shot in the script and one more line in the table below.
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

failed=0
previous=""
# shot NAME, then its checks as png_check.py arguments with the file left out ("differ" against
# the shot before is added to every shot but the first).
shot() {
  local name=$1 file
  file=$(find "$data" -name "$name.png" | head -1)
  if [ -z "$file" ]; then
    echo "FAIL $name: no shot"
    failed=1
    return
  fi
  current=$file
  echo "-- $name"
  if [ -n "$previous" ]; then
    python3 "$here/png_check.py" differ "$previous" "$file" "$differ_share" || failed=1
  fi
  previous=$file
}
check() {
  local kind=$1
  shift
  python3 "$here/png_check.py" "$kind" "$current" "$@" || failed=1
}

differ_share=0.002
shot road_01_entry
check colour 580 140 700 260 b8322a 30 0.5      # the title's red seal
check colour 540 610 740 650 7a2e22 30 0.4      # the enter button
shot road_02_hub_zh
check colour 240 260 540 560 2f5d8a 12 0.08     # the hero's portrait
check colour 40 600 1240 700 7a2e22 12 0.3      # the mode row
shot road_03_settings_zh
check colour 560 240 720 360 1e1921 8 0.4       # the settings panel, centred
shot road_04_settings_en                        # the labels in English
check colour 560 240 720 360 1e1921 8 0.4
shot road_05_grid
check colour 660 140 1270 710 1e1921 16 0.3     # the bag's grid over the right half
shot road_06_hub_en
check colour 40 600 1240 700 7a2e22 12 0.3
shot road_07_loading
check brightness 0 0 1280 720 --max 40          # the loading screen covers the hub
check brightness 100 260 1180 460 --min 20      # with its text
shot road_08_opening
check colour 1130 60 1280 200 f4d252 40 0.02    # the ink circle where the hero will stand
shot road_09_hud
check colour 44 52 390 70 d8322a 40 0.6         # the hit-point bar, top-left
check colour 110 490 230 610 e8e8e8 40 0.3      # the stick's knob, bottom-left
check colour 1145 570 1195 640 f2d27a 40 0.25   # the jump button's arrow, bottom-right
hud=$current
shot road_10_state_panel
check colour 400 250 880 470 efe2c4 30 0.5      # C's state panel, centred
python3 "$here/png_check.py" darker "$hud" "$current" 0 300 300 420 0.6 || failed=1  # paused under it
shot road_11_panel_closed
check colour 44 52 390 70 d8322a 40 0.6         # Escape closed it: the HUD again
shot road_12_leave_panel
check colour 400 250 880 470 efe2c4 30 0.5      # Escape with no panel: the leave panel
shot road_13_hub_en_restart
check colour 240 260 540 560 2f5d8a 12 0.08     # the hub again after a restart
check colour 40 600 1240 700 7a2e22 12 0.3
current_restart=$current
shot road_14_quit_question
check colour 560 300 700 330 1e1921 8 0.4       # the quit question over the hub
check brightness 0 600 300 720 --max 60         # the hub darkened behind it

# The hub after the restart reads in English, as chosen at the first start: its labels differ
# from the Chinese hub's.
zh=$(find "$data" -name road_02_hub_zh.png | head -1)
python3 "$here/png_check.py" differ "$zh" "$current_restart" 0.004 || failed=1

if [ "$failed" -ne 0 ]; then
  echo "the road does not look as it should"
  exit 1
fi
echo "road window check passed"
