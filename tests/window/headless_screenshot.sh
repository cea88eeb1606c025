#!/usr/bin/env bash
# A headless screenshot shows the frame: the fight scene drawn off screen is not one colour, and
# it matches the screenshot a real window (under a virtual X server) takes of the same frame of
# the same battle, up to the small differences of two rasterisers. The window half is skipped
# where there is no xvfb-run.
set -u
game="${1:?usage: headless_screenshot.sh <path-to-jianghu>}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: headless screenshot check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=(--scene fight --frames 120 --seed 3)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
     "$game" --headless "${args[@]}" --data-dir "$data/headless" --screenshot shot.png; then
  echo "the headless run failed"
  exit 1
fi
headless="$data/headless/shot.png"
[ -f "$headless" ] || { echo "no headless screenshot was written"; exit 1; }
colours=$(python3 "$here/png_tools.py" colours "$headless") || exit 1
echo "headless screenshot: $colours colours"
if [ "$colours" -lt 100 ]; then
  echo "the headless screenshot does not show the scene"
  exit 1
fi

# The hub, where the game starts, draws a full-screen picture: the software renderer must draw
# it, headless and in a window of the dummy video driver alike.
for mode in --headless ""; do
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
       "$game" $mode --frames 5 --data-dir "$data/hub$mode" --screenshot shot.png; then
    echo "the hub run ${mode:-with the dummy window} failed"
    exit 1
  fi
  colours=$(python3 "$here/png_tools.py" colours "$data/hub$mode/shot.png") || exit 1
  echo "hub screenshot ${mode:-with the dummy window}: $colours colours"
  if [ "$colours" -lt 100 ]; then
    echo "the hub screenshot does not show the scene"
    exit 1
  fi
done

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: comparison with a window skipped"
  exit 0
fi
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" \
      "$game" "${args[@]}" --data-dir "$data/window" --screenshot shot.png 2>&1)
rc=$?
if [ "$rc" -ne 0 ] || echo "$out" | grep -q "running headless"; then
  echo "$out" | tail -5
  echo "the window run failed or opened no window"
  exit 1
fi
read -r mean far < <(python3 "$here/png_tools.py" compare "$headless" "$data/window/shot.png") || exit 1
echo "headless against window: mean difference $mean per channel, $far of the pixels clearly apart"
# Ten frames apart the same battle differs by about 1.9 and 0.02: well outside these bounds.
if ! python3 -c "import sys; sys.exit(0 if $mean < 1.0 and $far < 0.012 else 1)"; then
  echo "the headless screenshot is not the window's frame"
  exit 1
fi
echo "headless screenshot check passed"
