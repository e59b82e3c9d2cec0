#!/usr/bin/env python3
"""Writes a Windows icon file holding the given PNG pictures as they are.

    png-to-ico.py OUTPUT.ico SIZE.png [SIZE.png ...]

Windows Vista and later (and Wine) read PNG-compressed icon entries, so the pictures need
no conversion; each entry's size is read from its PNG header.
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"png-to-ico: {name} is not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    pictures = []
    for name in sys.argv[2:]:
        with open(name, "rb") as file:
            data = file.read()
        width, height = png_size(data, name)
        if width > 256 or height > 256:
            sys.exit(f"png-to-ico: {name} is {width}x{height}; icons hold at most 256x256")
        pictures.append((width, height, data))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    directory = b""
    for width, height, data in pictures:
        # 0 stands for 256 in the one-byte width and height.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as file:
        file.write(header + directory + b"".join(data for _, _, data in pictures))


if __name__ == "__main__":
    main()
