"""A PNG writer on the standard library (zlib + struct): 8-bit RGBA, no interlace.

Rows are filtered with "Up" when they repeat the row above and "None" otherwise;
the output depends only on the pixels.
"""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filtered(row, prev):
    # A row equal to the one above becomes zeros under "Up"; any other row is kept as
    # it is ("None"), which zlib packs well for flat colours and fast to write.
    if row == prev:
        return b"\x02" + bytes(len(row))
    return b"\x00" + row


def encode(width, height, rgba):
    """PNG bytes of `rgba` (a bytes-like of width * height * 4, rows from the top)."""
    stride = width * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = bytes(rgba[y * stride:(y + 1) * stride])
        raw += _filtered(row, prev)
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))
