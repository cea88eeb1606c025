#!/usr/bin/env bash
# The courtyard in a real window under a virtual X server: the game shows the tiled yard for a
# moment and saves a screenshot, in which the wall bricks, the grass, the two lanterns and the
# rope between them must be visible. Skipped where there is no xvfb-run.
set -u
game="${1:?usage: world.sh <path-to-jianghu>}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: world window check skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: world window check skipped"
  exit 0
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="courtyard.png"

# The window check wants a window: drop the test run's dummy video driver. The X libraries keep
# a few allocations to the end, which a sanitizer build would report as leaks.
out=$(env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene courtyard --frames 60 --seed 3 \
      --data-dir "$data" --screenshot "$shot" 2>&1)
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

python3 - "$png" <<'EOF'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit("unsupported PNG layout")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows

def near(px, rgb, tol=12):
    return all(abs(px[k] - rgb[k]) < tol for k in range(3))

w, h, bpp, rows = read_png(sys.argv[1])
counts = {"brick": 0, "grass": 0, "lantern": 0, "rope": 0}
rope_rows = set()
for y, line in enumerate(rows):
    for x in range(0, w * bpp, bpp):
        px = line[x:x + 3]
        if near(px, (0xa8, 0x97, 0x8a)):
            counts["brick"] += 1
        elif near(px, (0x7f, 0xb0, 0x4f), 20):
            counts["grass"] += 1
        elif near(px, (0xd8, 0x38, 0x2b)):
            counts["lantern"] += 1
        elif near(px, (0xe8, 0xc1, 0x5a)):
            counts["rope"] += 1
            rope_rows.add(y)
print(f"screenshot {w}x{h}: {counts}")
if counts["brick"] < 20000 or counts["grass"] < 100000:
    raise SystemExit("no walled yard to be seen")
if counts["lantern"] < 500:
    raise SystemExit("no lanterns to be seen")
# The rope is a thin straight line: many pixels on a few rows.
if counts["rope"] < 400 or len(rope_rows) > 30:
    raise SystemExit("no rope between the lanterns")
EOF
rc=$?
if [ "$rc" -ne 0 ]; then
  exit 1
fi
echo "world window check passed"
