#!/usr/bin/env python3
"""Writes the picture readers' seed corpus: small PNGs of every colour type
and depth the readers meet (built here with zlib, following the PNG
standard, W3C/ISO 15948), each also damaged the ways files get damaged."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, row, extra=b"", interlace=0):
    raw = b"".join(b"\x00" + row(y) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def rgba(width):
    return lambda y: bytes(v for x in range(width) for v in (x * 20 % 256, y * 30 % 256, 128, (x * 37 + y) % 256))


def rgb(width):
    return lambda y: bytes(v for x in range(width) for v in (x * 20 % 256, y * 30 % 256, 200))


SEEDS = {
    "rgba_20x12.png": png(20, 12, 6, 8, rgba(20)),
    "rgb_20x12.png": png(20, 12, 2, 8, rgb(20)),
    "grey_9x7.png": png(9, 7, 0, 8, lambda y: bytes((x * 25 + y) % 256 for x in range(9))),
    "palette_6x4.png": png(6, 4, 3, 8, lambda y: bytes((x + y) % 3 for x in range(6)),
                           extra=chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) +
                           chunk(b"tRNS", bytes([255, 128, 0]))),
    "rgba16_5x3.png": png(5, 3, 6, 16, lambda y: bytes(((x * 7 + y) % 256) for x in range(5 * 8))),
    "rgb_trns_4x4.png": png(4, 4, 2, 8, rgb(4), extra=chunk(b"tRNS", bytes([0, 0, 0, 0, 0, 200]))),
    "interlaced_10x10.png": png(10, 10, 6, 8, rgba(10), interlace=1),
    "one_pixel.png": png(1, 1, 6, 8, lambda y: bytes([10, 20, 30, 40])),
}
whole = SEEDS["rgba_20x12.png"]
SEEDS["truncated_half.png"] = whole[: len(whole) // 2]
SEEDS["no_end.png"] = whole[: whole.rfind(b"IEND") - 4]
SEEDS["bad_crc.png"] = whole[:40] + bytes([whole[40] ^ 0xFF]) + whole[41:]
SEEDS["huge_header.png"] = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)) +
                            chunk(b"IEND", b""))
SEEDS["zero_width.png"] = png(0, 3, 6, 8, lambda y: b"")
SEEDS["signature_only.png"] = b"\x89PNG\r\n\x1a\n"
SEEDS["jpeg_start_only.jpg"] = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00"
# A palette picture whose sPLT chunk claims 1.9 GB and holds nine bytes (the
# fuzzer's find): a reader without limits reserved the claim before finding
# the file short, for each such picture of a start.
palette = SEEDS["palette_6x4.png"]
SEEDS["splt_claims_gigabytes.png"] = (palette[:palette.find(b"IDAT") - 4] + struct.pack(">I", 1900000000) + b"sPLT" +
                                      b"pal\x00\x08" + b"\x00" * 4 + palette[palette.find(b"IDAT") - 4:])

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
