#!/usr/bin/env bash
# Guards resting on their cover points, in a real window under a virtual X server: a small
# scene (tests/fixtures/scenes/guard_rest.json, laid over the shipped assets) puts two of the
# player's swordsmen beside the cover points, so the guards that settle there are hurt at once;
# while their rest lasts they pulse and heal, and the green heal numbers must show in the
# screenshot. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: guard_rest_window.sh <path-to-jianghu>}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: guard rest window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: guard rest window check skipped"
  exit 0
fi
if ! "$game" --help 2>/dev/null | grep -q -- "--screenshot"; then
  echo "the game has no --screenshot option: guard rest window check skipped"
  exit 0
fi
data=$(mktemp -d)
assets=$(mktemp -d)
trap 'rm -rf "$data" "$assets"' EXIT
# The shipped assets with the fixture scene beside the shipped scenes.
for entry in "$here"/assets/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$assets/$(basename "$entry")"
done
mkdir "$assets/scenes"
ln -s "$here"/assets/scenes/*.json "$assets/scenes/"
ln -s "$here/tests/fixtures/scenes/guard_rest.json" "$assets/scenes/guard_rest.json"

shot="guard_rest_window.png"
frames=90  # the first heals of the hurt guards are still rising then
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy JIANGHU_ASSETS="$assets" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene guard_rest --frames "$frames" \
      --seed 3 --data-dir "$data" --screenshot "$shot" 2>&1)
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
png=$(find "$data" -name "$shot" | head -1)
if [ -z "$png" ]; then
  echo "no screenshot was written"
  exit 1
fi

# Counts the fighters' outline ink and the green of the heal numbers.
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" python3 - "$png" <<'EOF2'
import struct, sys, zlib

from png_tools import read_png

w, h, bpp, rows = read_png(sys.argv[1])
ink = heal = 0
for line in rows:
    for x in range(0, w * bpp, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
        if abs(r - 0x1b) < 7 and abs(g - 0x16) < 7 and abs(b - 0x20) < 7:
            ink += 1
        elif g > 200 and r < 150 and b < 170:
            heal += 1
print(f"screenshot {w}x{h}: {ink} outline pixels, {heal} heal-number pixels")
if ink < 1000:
    raise SystemExit("no fighters to be seen in the screenshot")
if heal < 40:
    raise SystemExit("no heal numbers over the resting guards")
EOF2
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "guard rest window check passed"
