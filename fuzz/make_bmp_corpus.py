#!/usr/bin/env python3
"""Writes the BMP seed corpus (tests/data/bmp-corpus): small valid files of every layout the
reader supports, named ok-*, and broken ones, named bad-*. The test suite replays them; the
fuzzer starts from them. Run it again only to change the corpus."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "bmp-corpus")


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def bmp(width, height, bits, compression=0, header=40, masks=(), palette=b"", pixels=None,
        colors_used=0, offset=None, planes=1):
    rows = abs(height)
    if pixels is None:
        size = stride(width, bits) * rows
        pixels = bytes((i * 37 + 11) & 0xFF for i in range(size))
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, planes, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, planes, bits, compression,
                           len(pixels), 2835, 2835, colors_used, 0)
        if header > 40:
            info += struct.pack("<III", *(list(masks) + [0, 0, 0])[:3])
        info = info.ljust(header, b"\0")
        if header == 40:
            info += b"".join(struct.pack("<I", m) for m in masks)
    start = 14 + len(info) + len(palette)
    if offset is None:
        offset = start
    head = struct.pack("<2sIHHI", b"BM", start + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def palette(entries, size=4):
    return b"".join(bytes([(i * 7) & 0xFF, 255 - i, (i * 29) & 0xFF, 0][:size])
                    for i in range(entries))


def pixels_for(width, height, bits, entries):
    # palette indices that stay inside the table
    row = bytearray(stride(width, bits))
    out = bytearray()
    for y in range(abs(height)):
        row[:] = bytes(len(row))
        for x in range(width):
            v = (x + y) % entries
            bit = x * bits
            row[bit // 8] |= v << (8 - bits - bit % 8)
        out += row
    return bytes(out)


# RLE streams (two-byte codes: count and index, or 0 and an escape). Every code: runs, an end
# of line, an absolute run with its pad byte, a delta, and the end of the picture.
RLE8_EVERY_ESCAPE = bytes([
    3, 1, 3, 2, 0, 0,                # two runs filling the row
    0, 3, 4, 5, 6, 0, 1, 7, 0, 0,    # 3 pixels and a pad byte
    1, 8, 0, 2, 2, 1,                # 2 right, 1 up
    2, 9, 0, 1,                      # rows and pixels not reached stay index 0
])
RLE4_EVERY_ESCAPE = bytes([
    7, 0x12, 0, 0,                   # the two nibbles in turn
    0, 5, 0x34, 0x56, 0x70, 0, 2, 0x89, 0, 0,  # 5 pixels in 3 bytes and a pad byte
    0, 2, 3, 0, 2, 0xAB, 0, 1,
])
# What no encoder writes: a run past the row, a delta past the top, no end marker.
RLE8_PAST_THE_EDGES = bytes([
    200, 1, 0, 0,                    # 200 pixels in a row of 3
    0, 5, 2, 3, 4, 5, 6, 0, 0, 0,    # 5 absolute pixels in it
    1, 9, 0, 2, 0, 9,                # 9 rows up from the top row
    3, 3,                            # dropped; no end of bitmap
])

FILES = {
    "ok-pal1.bmp": bmp(9, 3, 1, palette=palette(2), pixels=pixels_for(9, 3, 1, 2)),
    "ok-pal4-topdown.bmp": bmp(5, -2, 4, palette=palette(16), pixels=pixels_for(5, 2, 4, 16)),
    "ok-pal8-short-palette.bmp": bmp(3, 3, 8, palette=palette(5), colors_used=5,
                                     pixels=pixels_for(3, 3, 8, 5)),
    "ok-core8.bmp": bmp(4, 2, 8, header=12, palette=palette(256, 3),
                        pixels=pixels_for(4, 2, 8, 256)),
    "ok-rgb555.bmp": bmp(3, 2, 16),
    "ok-fields565.bmp": bmp(3, -2, 16, compression=3, masks=(0xF800, 0x07E0, 0x001F)),
    "ok-rgb24.bmp": bmp(5, 2, 24),
    "ok-rgb32.bmp": bmp(2, 2, 32),
    "ok-v4-fields32.bmp": bmp(2, 3, 32, compression=3, header=108,
                              masks=(0x000000FF, 0x0000FF00, 0x00FF0000)),
    "ok-v5-fields16.bmp": bmp(4, 1, 16, compression=3, header=124,
                              masks=(0x7C00, 0x03E0, 0x001F)),
    "ok-rle8.bmp": bmp(6, 4, 8, compression=1, palette=palette(256), pixels=RLE8_EVERY_ESCAPE),
    "ok-rle4.bmp": bmp(7, 3, 4, compression=2, palette=palette(16), pixels=RLE4_EVERY_ESCAPE),
    "ok-rle8-clipped.bmp": bmp(3, 3, 8, compression=1, palette=palette(256),
                               pixels=RLE8_PAST_THE_EDGES),
    "ok-rle4-cut.bmp": bmp(5, 2, 4, compression=2, palette=palette(16),
                           pixels=bytes([3, 0x12, 0, 0, 0, 5, 0x34])),
    "bad-empty.bmp": b"",
    "bad-signature.bmp": b"PM" + bmp(2, 2, 24)[2:],
    "bad-truncated-header.bmp": bmp(2, 2, 24)[:30],
    "bad-truncated-pixels.bmp": bmp(5, 2, 24)[:-1],
    "bad-zero-width.bmp": bmp(0, 2, 24, pixels=b""),
    "bad-zero-height.bmp": bmp(2, 0, 24, pixels=b""),
    "bad-planes.bmp": bmp(2, 2, 24, planes=3),
    "bad-bitcount.bmp": bmp(2, 2, 12, pixels=b"\0" * 8),
    "bad-rle8-topdown.bmp": bmp(2, -2, 8, compression=1, palette=palette(256),
                                pixels=bytes([2, 1, 0, 0, 2, 3, 0, 1])),
    "bad-rle4-on-8-bits.bmp": bmp(2, 2, 8, compression=2, palette=palette(256),
                                  pixels=bytes([2, 0x12, 0, 1])),
    "bad-jpeg.bmp": bmp(2, 2, 0, compression=4, pixels=b"\xFF\xD8\xFF\xD9"),
    "bad-png.bmp": bmp(2, 2, 0, compression=5, pixels=b"\x89PNG\r\n\x1a\n"),
    "bad-palette-too-big.bmp": bmp(2, 2, 4, colors_used=17, palette=palette(17)),
    "bad-palette-past-end.bmp": bmp(2, 2, 8, palette=palette(10), pixels=b""),
    "bad-overlapping-masks.bmp": bmp(2, 2, 16, compression=3, masks=(0xF800, 0x0FE0, 0x001F)),
    "bad-zero-mask.bmp": bmp(2, 2, 32, compression=3, masks=(0xFF0000, 0, 0xFF)),
    "bad-huge.bmp": bmp(0x7FFFFFFF, 0x7FFFFFFF, 32, pixels=b"\0" * 16),
    "bad-offset-past-end.bmp": bmp(2, 2, 24, offset=0xFFFFFFF0),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(FILES)} files to {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
