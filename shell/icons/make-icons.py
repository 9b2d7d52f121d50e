#!/usr/bin/env python3
"""Draws the Veyra One application icons (a rounded teal tile with a white V) in every bundle form."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "veyra"
TEAL = (22, 122, 118)
WHITE = (255, 255, 255)


def coverage(size, x, y):
    """Returns (tile alpha, glyph alpha) at pixel (x, y), supersampled 4 x 4."""
    tile = glyph = 0
    r = size * 0.22
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / size
            py = (y + (sy + 0.5) / 4) / size
            # Rounded square inset by 4 %.
            ix, iy = min(max(px, 0.04 + r / size), 0.96 - r / size), min(max(py, 0.04 + r / size), 0.96 - r / size)
            if (px - ix) ** 2 + (py - iy) ** 2 <= (r / size) ** 2:
                tile += 1
                # A V made of two strokes from the top corners to the bottom middle.
                for (ax, ay, bx, by) in ((0.27, 0.27, 0.5, 0.74), (0.73, 0.27, 0.5, 0.74)):
                    dx, dy = bx - ax, by - ay
                    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
                    if (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= 0.075 ** 2:
                        glyph += 1
                        break
    return tile / 16, glyph / 16


def rgba(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            tile, glyph = coverage(size, x, y)
            colour = [round(TEAL[i] * (1 - glyph / max(tile, 1e-9)) + WHITE[i] * (glyph / max(tile, 1e-9))) if tile else 0 for i in range(3)]
            row += bytes(colour + [round(255 * tile)])
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\x00" + row for row in rgba(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(sizes):
    images = [png(s) for s in sizes]
    header = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    entries = b""
    for s, data in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(images)


def icns():
    body = b""
    for kind, s in ((b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128), (b"ic08", 256)):
        data = png(s)
        body += kind + struct.pack(">I", len(data) + 8) + data
    return b"icns" + struct.pack(">I", len(body) + 8) + body


if __name__ == "__main__":
    HERE.mkdir(parents=True, exist_ok=True)
    (HERE / "32x32.png").write_bytes(png(32))
    (HERE / "128x128.png").write_bytes(png(128))
    (HERE / "128x128@2x.png").write_bytes(png(256))
    (HERE / "icon.ico").write_bytes(ico([16, 24, 32, 48, 64, 256]))
    (HERE / "icon.icns").write_bytes(icns())
