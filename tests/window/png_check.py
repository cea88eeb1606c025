#!/usr/bin/env python3
"""Checks on screenshots for the window tests, with no library beyond Python's own.

  png_check.py colour FILE X0 Y0 X1 Y1 RRGGBB TOLERANCE MIN_SHARE
      at least MIN_SHARE (0..1) of the region's pixels lie within TOLERANCE of the colour
  png_check.py brightness FILE X0 Y0 X1 Y1 [--min V] [--max V]
      the region's mean brightness (0..255) lies within the bounds
  png_check.py darker FILE_A FILE_B X0 Y0 X1 Y1 FACTOR
      the region of B is at most FACTOR times as bright as the region of A
  png_check.py differ FILE_A FILE_B MIN_SHARE
      at least MIN_SHARE of the pixels differ between the two pictures

Regions are pixel boxes, origin top-left, X1 and Y1 excluded. Exits 0 when the check holds,
1 when it does not (saying what it measured), 2 on bad arguments or an unreadable file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def fail(message, code=1):
    print(message)
    sys.exit(code)


def read_png(path):
    try:
        return png_tools.read_png(path)
    except OSError as e:
        fail(f"{path}: {e.strerror}", 2)
    except SystemExit as e:  # not a PNG, or a layout the reader does not take
        fail(str(e.code), 2)


def pixels(picture, box):
    w, h, bpp, rows = picture
    x0, y0, x1, y1 = box
    if not (0 <= x0 < x1 <= w and 0 <= y0 < y1 <= h):
        fail(f"region {box} lies outside the {w}x{h} picture", 2)
    for y in range(y0, y1):
        line = rows[y]
        for x in range(x0, x1):
            yield line[x * bpp], line[x * bpp + 1], line[x * bpp + 2]


def brightness(picture, box):
    total = n = 0
    for r, g, b in pixels(picture, box):
        total += 0.299 * r + 0.587 * g + 0.114 * b
        n += 1
    return total / n


def numbers(words, kind, what):
    try:
        return [kind(x) for x in words]
    except ValueError:
        fail(f"bad {what}: {' '.join(words)}", 2)


def main(argv):
    if not argv:
        fail(__doc__, 2)
    cmd, args = argv[0], argv[1:]
    if cmd == "colour" and len(args) == 8:
        picture = read_png(args[0])
        box = numbers(args[1:5], int, "region")
        hexcode = args[5].lstrip("#")
        if len(hexcode) != 6:
            fail(f"bad colour {args[5]}", 2)
        want = numbers([hexcode[0:2], hexcode[2:4], hexcode[4:6]], lambda s: int(s, 16), "colour")
        tol, share = numbers(args[6:8], float, "tolerance or share")
        near = total = 0
        for p in pixels(picture, box):
            total += 1
            if all(abs(p[i] - want[i]) <= tol for i in range(3)):
                near += 1
        got = near / total
        print(f"{args[0]} {box}: {got:.3f} of the pixels near #{hexcode} (wanted {share})")
        return 0 if got >= share else 1
    if cmd == "brightness" and len(args) >= 5:
        picture = read_png(args[0])
        box = numbers(args[1:5], int, "region")
        lo, hi, rest = 0.0, 255.0, args[5:]
        while rest:
            if len(rest) < 2 or rest[0] not in ("--min", "--max"):
                fail(f"bad bounds: {' '.join(rest)}", 2)
            value = numbers([rest[1]], float, "bound")[0]
            lo, hi = (value, hi) if rest[0] == "--min" else (lo, value)
            rest = rest[2:]
        got = brightness(picture, box)
        print(f"{args[0]} {box}: brightness {got:.1f} (wanted {lo}..{hi})")
        return 0 if lo <= got <= hi else 1
    if cmd == "darker" and len(args) == 7:
        a, b = read_png(args[0]), read_png(args[1])
        box = numbers(args[2:6], int, "region")
        factor = numbers([args[6]], float, "factor")[0]
        ba, bb = brightness(a, box), brightness(b, box)
        print(f"{box}: brightness {ba:.1f} then {bb:.1f} (wanted at most {factor} times)")
        return 0 if bb <= factor * ba else 1
    if cmd == "differ" and len(args) == 3:
        a, b = read_png(args[0]), read_png(args[1])
        if a[0:2] != b[0:2]:
            fail(f"the pictures differ in size: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        share = numbers([args[2]], float, "share")[0]
        box = (0, 0, a[0], a[1])
        changed = sum(1 for p, q in zip(pixels(a, box), pixels(b, box)) if p != q)
        got = changed / (a[0] * a[1])
        print(f"{got:.3f} of the pixels differ (wanted {share})")
        return 0 if got >= share else 1
    fail(__doc__, 2)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
