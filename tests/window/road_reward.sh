#!/usr/bin/env bash
# The reward screen at the end of the whole road, in a real window under a virtual X server: a
# driver (window_tests, beside the game) plays the whole-road tests' road over an empty data
# folder, from the hub's title overlay and mode 0's button through the battle's three bosses,
# and takes a picture of the victory panel, then of the hub after Return. The panel must stand
# in the middle of the screen with its reward entries in their quality colours and the return
# button alone under them, and the hub must be back. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: road_reward.sh <path-to-jianghu>}"
driver="$(dirname "$game")/window_tests"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: road reward window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: road reward window check skipped"
  exit 0
fi
if [ ! -x "$driver" ]; then
  echo "no window driver at $driver"
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The check wants a window: drop the test run's dummy video driver. The X libraries keep a few
# allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_ROAD_SHOTS="$data" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 400 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$driver" --gtest_filter='RoadRewardWindow.*' 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the road driver exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "the road driver did not run"
  exit 1
fi
reward=$(find "$data" -name reward.png | head -1)
back=$(find "$data" -name hub_back.png | head -1)
if [ -z "$reward" ] || [ -z "$back" ]; then
  echo "the pictures were not written"
  exit 1
fi
if [ -n "${JIANGHU_KEEP_SHOTS:-}" ]; then cp "$reward" "$back" "$JIANGHU_KEEP_SHOTS"/; fi

failed=0
check() { python3 "$here/png_check.py" "$@" || failed=1; }
refute() {
  if python3 "$here/png_check.py" "$@" >/dev/null; then
    echo "unexpectedly holds: $*"
    failed=1
  fi
}
# The victory panel in the middle: parchment around its title and over its empty right part.
check colour "$reward" 280 150 1000 300 efe2c4 30 0.6
check colour "$reward" 700 300 1000 480 efe2c4 30 0.9
# Four reward entries side by side: the three bosses' cards and, last, the victory's item of
# quality 2 in its blue; none of them plain parchment.
for x in 300 394 488 582; do
  refute colour "$reward" $((x + 4)) 310 $((x + 76)) 382 efe2c4 30 0.5
done
check colour "$reward" 586 310 658 382 48b0e3 30 0.3
refute colour "$reward" 680 310 760 382 48b0e3 30 0.1         # no fifth entry
# The return button alone, centred under them; no continue button beside it.
check colour "$reward" 560 510 720 550 7a2a22 40 0.35
refute colour "$reward" 760 508 850 552 7a2a22 40 0.35
refute colour "$reward" 430 508 520 552 7a2a22 40 0.35
# Return brought the hub back: its mode row and the hero's portrait, nothing of the panel.
check colour "$back" 40 600 1240 700 7a2e22 12 0.3
check colour "$back" 240 260 540 560 2f5d8a 12 0.08
refute colour "$back" 280 150 1000 300 efe2c4 30 0.3
check differ "$reward" "$back" 0.5
if [ "$failed" -ne 0 ]; then
  echo "the reward screen does not look as it should"
  exit 1
fi
echo "road reward window check passed"
