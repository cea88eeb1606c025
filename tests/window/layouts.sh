#!/usr/bin/env bash
# The battle's choice panels in a real window under a virtual X server, first in Chinese and
# then in English by the stored language: the level button shows four card frames in the
# centre band and key 1 closes them; Q shows the list of chosen arts; Escape shows the summary
# panel centred with both buttons; a full gauge offers three options and the victory lists its
# rewards with the return button alone. A driver (window_tests, beside the game) takes the pictures.
# Skipped where there is no xvfb-run.
set -u
game="${1:?usage: layouts.sh <path-to-jianghu>}"
driver="$(dirname "$game")/window_tests"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: layouts window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: layouts window check skipped"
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
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_LAYOUT_SHOTS="$data" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 240 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$driver" --gtest_filter='LayoutsWindow.*' 2>&1)
rc=$?
echo "$out" | grep -v "^sync " | tail -20
if [ "$rc" -ne 0 ]; then
  echo "the layouts driver exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "the layouts driver did not run"
  exit 1
fi

failed=0
check() { python3 "$here/png_check.py" "$@" || failed=1; }
refute() {
  if python3 "$here/png_check.py" "$@" >/dev/null; then
    echo "unexpectedly holds: $*"
    failed=1
  fi
}
for lang in zh en; do
  pic() { find "$data" -name "$1_$lang.png" | head -1; }
  cards=$(pic cards) chosen=$(pic chosen) arts=$(pic arts) summary=$(pic summary)
  options=$(pic options) reward=$(pic reward)
  if [ -z "$cards" ] || [ -z "$chosen" ] || [ -z "$arts" ] || [ -z "$summary" ] ||
     [ -z "$options" ] || [ -z "$reward" ]; then
    echo "the $lang pictures were not written"
    exit 1
  fi
  # Four parchment card frames side by side in the centre band, none once key 1 chose.
  for x in 280 520 760 1000; do
    check colour "$cards" $((x - 80)) 240 $((x + 80)) 480 efe2c4 30 0.25
    refute colour "$chosen" $((x - 80)) 240 $((x + 80)) 480 efe2c4 30 0.25
  done
  check darker "$chosen" "$cards" 0 0 140 140 0.75           # the backdrop over the battle
  check colour "$arts" 260 160 1020 560 efe2c4 30 0.5        # Q's list, centred
  check colour "$summary" 280 150 1000 330 efe2c4 30 0.45    # the summary panel, centred
  check colour "$summary" 430 508 590 552 7a2a22 40 0.35     # the return button
  check colour "$summary" 690 508 850 552 7a2a22 40 0.35     # the continue button
  refute colour "$summary" 0 0 200 720 efe2c4 30 0.2         # nothing of it at the edge
  for x in 340 640 940; do                                   # a full gauge's three options
    check colour "$options" $((x - 100)) 420 $((x + 100)) 520 efe2c4 30 0.6
  done
  check colour "$reward" 300 306 660 386 efe2c4 30 0.0       # the reward entries in their
  refute colour "$reward" 300 306 660 386 efe2c4 30 0.5      # quality colours, not parchment
  check colour "$reward" 560 510 720 550 7a2a22 40 0.35      # the return button alone, centred
done
# The stored language changes the words: the summary's title differs between the two.
python3 - "$(find "$data" -name summary_zh.png)" "$(find "$data" -name summary_en.png)" "$here" <<'PYEOF' || failed=1
import sys
sys.path.insert(0, sys.argv[3])
import png_tools
a, b = png_tools.read_png(sys.argv[1]), png_tools.read_png(sys.argv[2])
w = a[0]
pa, pb = png_tools.rgb(a), png_tools.rgb(b)
changed = 0
for y in range(150, 220):  # the title line of the panel
    for x in range(340, 940):
        p, q = pa[y * w + x], pb[y * w + x]
        if sum(abs(p[i] - q[i]) for i in range(3)) > 60:
            changed += 1
print("summary title: %d pixels differ between Chinese and English" % changed)
if changed < 150:
    raise SystemExit("the stored language did not change the summary's words")
PYEOF
if [ "$failed" -ne 0 ]; then
  echo "the layouts do not look as they should"
  exit 1
fi
echo "layouts window check passed"
