#!/usr/bin/env bash
# The battle scene in a real window, played by a script: after the opening the HUD shows the
# red hit-point bar top-left, the stick bottom-left and the buttons bottom-right; with C the
# state panel opens centred over a darkened battle. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: battle_hud.sh <path-to-jianghu>}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: battle HUD check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: battle HUD check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script="$data/hud.script"
# A player who has seen the first battle's guide: its step would hold the battle at the countdown.
printf '{"guide_first_done": 1}\n' >"$data/prefs.json"
# At the battle's speed control comes after about 170 frames and the zoom-out ends by 270.
cat >"$script" <<'END'
300 shot hud.png
310 tap c
330 shot panel.png
332 quit
END

# A line the script cannot read stops the game before it starts, naming file and line.
printf '5 tap c\n7 hop\n' >"$data/bad.script"
bad=$("$game" --headless --scene battle --data-dir "$data" --script "$data/bad.script" 2>&1)
rc=$?
if [ "$rc" -ne 2 ] || ! echo "$bad" | grep -q "bad.script:2: unknown command 'hop'"; then
  echo "a bad script line gave status $rc and: $bad"
  exit 1
fi

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene battle --seed 3 \
      --data-dir "$data" --script "$script" 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the game exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "running headless"; then
  echo "the game did not open a window"
  exit 1
fi
hud=$(find "$data" -name hud.png | head -1)
panel=$(find "$data" -name panel.png | head -1)
if [ -z "$hud" ] || [ -z "$panel" ]; then
  echo "the script's screenshots were not written"
  exit 1
fi
check() { python3 "$here/png_check.py" "$@" || failed=1; }
failed=0
check colour "$hud" 44 52 390 70 d8322a 40 0.6         # the hit-point bar, top-left
check colour "$hud" 110 490 230 610 e8e8e8 40 0.3      # the stick's knob, bottom-left
check colour "$hud" 1145 570 1195 640 f2d27a 40 0.25   # the jump button's arrow, bottom-right
check differ "$hud" "$panel" 0.3
check darker "$hud" "$panel" 0 300 300 420 0.6         # the battle under the backdrop
check colour "$panel" 400 250 880 470 efe2c4 30 0.5    # the panel, centred
if [ "$failed" -ne 0 ]; then
  echo "the battle HUD does not look as it should"
  exit 1
fi
echo "battle HUD check passed"
