#!/usr/bin/env bash
# The weapon skills scene in a real window under a virtual X server, run by the fixture runner
# with a driver that fills the fan's and the axe's gauges, as a long fight would, and has them
# cast at once: a second later the screenshot must show the fan's tornado (its teal funnel) and the axe's hot wheel
# (its red rim and orange flames). Where there is no xvfb-run the same frames are drawn headless.
set -u
runner="${2:?usage: weapon_skills.sh <path-to-jianghu> <path-to-scene_driver_runner>}"
here="$(cd "$(dirname "$0")" && pwd)"
window=1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: the weapon skills scene is drawn headless instead of in a window"
  window=0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: weapon skills window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="weapon_skills.png"
frames="${WEAPON_SKILLS_FRAMES:-75}"  # both arts cast at 0.2 s; the tornado rises at 0.5 s

args=(--scene weapon_skills --add weapon_skills_gauges --frames "$frames" --data-dir "$data"
      --screenshot "$shot")
# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
if [ "$window" -eq 1 ]; then
  out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        xvfb-run -a -s "-screen 0 1280x720x24" "$runner" "${args[@]}" 2>&1)
else
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
        "$runner" --headless "${args[@]}" 2>&1)
fi
rc=$?
echo "$out" | grep -v "combat text" | tail -10
if [ "$rc" -ne 0 ]; then
  echo "the runner exited with $rc"
  exit 1
fi
if echo "$out" | grep -q "scene driver step"; then
  echo "a scene driver step failed"
  exit 1
fi
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi

python3 - "$here" "$png" <<'PYEOF'
import sys
sys.path.insert(0, sys.argv[1])
from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[2])
# The tornado's funnel (#7ac8c0, #4f9c96) and the wheel's rim and flames (#d9412b, #ffb03a):
# nothing else in the scene wears these colours.
kinds = {"tornado": [(0x7a, 0xc8, 0xc0), (0x4f, 0x9c, 0x96)],
         "wheel": [(0xd9, 0x41, 0x2b), (0xff, 0xb0, 0x3a)]}
least = {"tornado": 400, "wheel": 200}
counts = dict.fromkeys(kinds, 0)
for line in rows:
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        for k, refs in kinds.items():
            if any(abs(r - cr) < 10 and abs(g - cg) < 10 and abs(b - cb) < 10 for cr, cg, cb in refs):
                counts[k] += 1
print(f"screenshot {w}x{h}: " + ", ".join(f"{counts[k]} {k} pixels" for k in kinds))
missing = [k for k in kinds if counts[k] < least[k]]
if missing:
    raise SystemExit("not to be seen in the screenshot: " + ", ".join(missing))
PYEOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "weapon skills window check passed"
