#!/usr/bin/env python3
"""Writes the small picture fixtures of the engine tests (run from this folder)."""
import struct
import zlib


def png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(sum(row, ())) for row in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
    return data


# 4 x 2, top row: red, green, blue, half-transparent white; bottom row: black,
# transparent, yellow, grey with alpha 64.
full = png("rgba_4x2.png", 4, 2, [
    [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 128)],
    [(0, 0, 0, 255), (0, 0, 0, 0), (255, 255, 0, 255), (200, 100, 50, 64)],
])
# The same file cut short inside its pixel data.
with open("broken.png", "wb") as f:
    f.write(full[: len(full) // 2])
