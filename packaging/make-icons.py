#!/usr/bin/env python3
"""Renders the application icon (the same shapes as quillmere.svg) into PNG files of the
hicolor sizes, with nothing but the standard library, so building needs no image tools."""
import os, struct, sys, zlib

BLUE, WHITE, YELLOW, GREEN = (0x2f, 0x4f, 0x8f), (255, 255, 255), (0xf0, 0xc0, 0x40), (0x80, 0xd0, 0xa0)
BARS = [(48, 56, 112, WHITE), (48, 90, 80, YELLOW), (48, 124, 128, WHITE), (48, 158, 64, GREEN)]

def inside_round_rect(x, y, x0, y0, w, h, r):
    if not (x0 <= x <= x0 + w and y0 <= y <= y0 + h):
        return False
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def in_quill(x, y):
    # The quill: between two curves from the top right to the bottom, approximated by lines.
    if not (42 <= y <= 200):
        return False
    t = (y - 42) / (200 - 42)
    left = 214 - (214 - 138) * t ** 0.8
    right = 222 - (222 - 150) * t ** 0.9
    return left - 26 * (1 - t) * t - 4 <= x <= right + 2

def colour(x, y):
    if not inside_round_rect(x, y, 16, 16, 224, 224, 40):
        return None
    if in_quill(x, y):
        return WHITE
    for bx, by, bw, c in BARS:
        if inside_round_rect(x, y, bx, by, bw, 14, 7):
            return c
    return BLUE

def render(size):
    samples = 4  # per axis, for smooth edges
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 256 / size
                    y = (py + (sy + 0.5) / samples) * 256 / size
                    c = colour(x, y)
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = acc[3]
            if n:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (samples * samples)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    raw = b"".join(rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "icons")
    for size in (16, 24, 32, 48, 64, 128, 256):
        d = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "quillmere.png"), "wb") as f:
            f.write(render(size))
