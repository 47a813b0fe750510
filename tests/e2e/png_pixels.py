#!/usr/bin/env python3
"""Counts pixels of 8-bit RGB or RGBA PNG files, decoded here with zlib alone
(nothing of the program's):

  png_pixels.py near FILE RRGGBB TOLERANCE   pixels within TOLERANCE of the colour
                                             on every channel
  png_pixels.py differ FILE OTHER            pixels whose colour differs (alpha aside)
"""
import struct
import sys
import zlib


def rows(path):
    """The picture's rows of (r, g, b) tuples, top first."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    offset, idat, width, height, channels = 8, b"", 0, 0, 0
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                sys.exit(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = bytearray(raw[start + 1:start + 1 + stride])
        unfilter(raw[start], line, previous, channels)
        yield [tuple(line[x:x + 3]) for x in range(0, stride, channels)]
        previous = line


def unfilter(kind, line, previous, channels):
    for i in range(len(line)):
        left = line[i - channels] if i >= channels else 0
        up = previous[i]
        corner = previous[i - channels] if i >= channels else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            guess = left + up - corner
            pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
            nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            line[i] = (line[i] + nearest) & 0xFF


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "near":
        colour = bytes.fromhex(sys.argv[3])
        tolerance = int(sys.argv[4])
        print(sum(all(abs(p[c] - colour[c]) <= tolerance for c in range(3))
                  for row in rows(sys.argv[2]) for p in row))
    elif len(sys.argv) == 4 and sys.argv[1] == "differ":
        print(sum(a != b for row_a, row_b in zip(rows(sys.argv[2]), rows(sys.argv[3]))
                  for a, b in zip(row_a, row_b)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
