#!/usr/bin/env python3
"""Draws about.bmp, next to this file: three streams that run together into one interleaved file."""

import struct
from pathlib import Path

WIDTH, HEIGHT = 128, 130  # the picture control at 96 dots per inch
SUBPIXELS = 4
PAPER, FOLD = (244, 247, 251), (190, 202, 220)
VIDEO, AUDIO, TEXT = (56, 160, 255), (255, 176, 46), (74, 214, 160)


def stream_at(x, y):
    """Each stream starts as separate samples and bends towards the middle."""
    bend = min(max((x - 34) / 30, 0), 1)
    spread = 32 - 23 * bend * bend * (3 - 2 * bend)
    for lane, colour in ((-1, VIDEO), (0, AUDIO), (1, TEXT)):
        if 8 <= x < 72 and abs(y - 65 - lane * spread) < 3.5 and (x >= 35 or (x - 8) % 9 < 6):
            return colour
    return None


def file_at(x, y):
    """A sheet with a folded corner, and on it a row for each chunk."""
    x, y = x - 70, y - 32
    if not (0 <= x < 50 and 0 <= y < 66) or x - y > 37:
        return None
    if x > 37 and y < 13:
        return FOLD
    row, within = divmod(y - 18, 7)
    chunks = ((VIDEO, 36), (AUDIO, 24), (VIDEO, 36), (TEXT, 14), (AUDIO, 24), (VIDEO, 36))
    if 0 <= row < len(chunks) and within < 5 and 0 <= x - 7 < chunks[int(row)][1]:
        return chunks[int(row)][0]
    return PAPER


def colour_at(x, y):
    depth = y / HEIGHT
    return file_at(x, y) or stream_at(x, y) or (28 - 16 * depth, 52 - 28 * depth, 96 - 46 * depth)


def pixel(x, y):
    steps = [(i + 0.5) / SUBPIXELS for i in range(SUBPIXELS)]
    samples = [colour_at(x + dx, y + dy) for dx in steps for dy in steps]
    return bytes(round(sum(channel) / len(samples)) for channel in zip(*samples))[::-1]


rows = b"".join(pixel(x, y) for y in reversed(range(HEIGHT)) for x in range(WIDTH))
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
header = struct.pack("<2sIII", b"BM", 54 + len(rows), 0, 54)
Path(__file__).with_name("about.bmp").write_bytes(header + info + rows)
