"""Reads the game's PNG screenshots without any image library (the window checks use it).

    python3 png_tools.py colours FILE       how many distinct colours the picture holds
    python3 png_tools.py compare A B        how far two pictures of the same size differ
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, bpp = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit(f"{path}: unsupported PNG layout")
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


def rgb(picture):
    """The picture's pixels as (r, g, b) tuples, row by row."""
    w, h, bpp, rows = picture
    return [tuple(line[x:x + 3]) for line in rows for x in range(0, w * bpp, bpp)]


def near(c, ref, tol):
    """Whether the colour lies within `tol` of `ref` in every channel."""
    return all(abs(a - b) <= tol for a, b in zip(c, ref))


def field_counter(picture, ox, oy, ppu):
    """A counter of the pixels passing a test in a box given in world units from the point
    (ox, oy) on the screen, y up, at ppu pixels a unit: count(x0, x1, y0, y1, test)."""
    w, h, bpp, rows = picture

    def count(x0, x1, y0, y1, test):
        px0, px1 = sorted((int(ox + x0 * ppu), int(ox + x1 * ppu)))
        py0, py1 = sorted((int(oy - y0 * ppu), int(oy - y1 * ppu)))
        n = 0
        for y in range(max(0, py0), min(h - 1, py1) + 1):
            line = rows[y]
            for x in range(max(0, px0), min(w - 1, px1) + 1):
                if test(tuple(line[x * bpp:x * bpp + 3])):
                    n += 1
        return n
    return count


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "colours":
        print(len(set(rgb(read_png(sys.argv[2])))))
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        a, b = read_png(sys.argv[2]), read_png(sys.argv[3])
        if a[:2] != b[:2]:
            raise SystemExit(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        pa, pb = rgb(a), rgb(b)
        total = sum(abs(x - y) for p, q in zip(pa, pb) for x, y in zip(p, q))
        far = sum(1 for p, q in zip(pa, pb) if max(abs(x - y) for x, y in zip(p, q)) > 48)
        # mean difference per channel (0-255) and the share of pixels that differ clearly
        print(f"{total / (3 * len(pa)):.3f} {far / len(pa):.5f}")
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
