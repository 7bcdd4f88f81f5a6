#!/usr/bin/env python3
"""Writes jx.exe's binary resources: the icon, the busy clip and the start-button skins.

usage: make_assets.py COLORS_HEADER OUTPUT_DIR
The skin colours and the clip's size come from COLORS_HEADER (asset_colors.h).
"""
import re
import struct
import sys
from pathlib import Path


def read_constants(header):
    values = {}
    for name, value in re.findall(r"constexpr \w+ (k\w+) = (0x[0-9A-Fa-f]+|\d+);", header):
        values[name] = int(value, 0)
    return values


def dib_rows(width, height, pixel):
    """Bottom-up 24-bit rows; pixel(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        out += row + bytes(stride - len(row))
    return bytes(out)


def info_header(width, height, image_height=None, size_image=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height if image_height is None else image_height,
                       1, 24, 0, size_image, 0, 0, 0, 0)


def bmp(width, height, rgb):
    colour = ((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255)
    pixels = dib_rows(width, height, lambda x, y: colour)
    header = info_header(width, height, size_image=len(pixels))
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + header + pixels


def icon_image(size):
    def pixel(x, y):
        edge = x < 2 or y < 2 or x >= size - 2 or y >= size - 2
        if edge:
            return (20, 20, 20)
        band = (x * 3) // size
        return ((230, 40, 40), (40, 190, 60), (40, 80, 230))[band]
    xor = dib_rows(size, size, pixel)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)  # every pixel opaque
    return info_header(size, size, image_height=size * 2) + xor + mask


def ico(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def chunk(tag, data):
    pad = b"\0" if len(data) % 2 else b""
    return tag + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, tag, data):
    return chunk(kind, tag + data)


def avi(c):
    frames, width, height = c["kClipFrames"], c["kClipWidth"], c["kClipHeight"]
    usec = c["kClipMicrosecondsPerFrame"]
    frame_bytes = ((width * 3 + 3) & ~3) * height

    def frame(n):
        # A light block that moves one step to the right with every frame.
        lo, hi = n * width // frames, (n + 1) * width // frames
        return dib_rows(width, height, lambda x, y: (250, 250, 250) if lo <= x < hi else (30, 30, 90))

    avih = struct.pack("<IIIIIIIIII4I", usec, frame_bytes * 1000000 // usec, 0, 0x10, frames, 0, 1,
                       frame_bytes, width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, usec, 1000000, 0,
                       frames, frame_bytes, 0xFFFFFFFF, 0, 0, 0, width, height)
    strf = info_header(width, height, size_image=frame_bytes)
    strl = riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", strf))
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) + strl)
    movi_data, index, pos = b"", b"", 4
    for n in range(frames):
        data = frame(n)
        index += struct.pack("<4sIII", b"00db", 0x10, pos, len(data))
        piece = chunk(b"00db", data)
        movi_data += piece
        pos += len(piece)
    movi = riff_list(b"LIST", b"movi", movi_data)
    return riff_list(b"RIFF", b"AVI ", hdrl + movi + chunk(b"idx1", index))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    c = read_constants(Path(sys.argv[1]).read_text())
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    w, h = c["kSkinWidth"], c["kSkinHeight"]
    (out / "skin_135.bmp").write_bytes(bmp(w, h, c["kSkinDownRgb"]))
    (out / "skin_137.bmp").write_bytes(bmp(w, h, c["kSkinNormalRgb"]))
    (out / "skin_138.bmp").write_bytes(bmp(w, h, c["kSkinHoverRgb"]))
    (out / "jx.ico").write_bytes(ico([32, 16]))
    (out / "busy.avi").write_bytes(avi(c))


if __name__ == "__main__":
    main()
