#!/usr/bin/env python3
"""Writes the small bitmaps and icons the graphics tests embed as resources."""
import struct, os

here = os.path.dirname(os.path.abspath(__file__))

def dib(width, height, bits, rows, palette=(), top_down=False):
    """A packed DIB; rows are top-down lists of pixel values (indices or 0xAARRGGBB)."""
    stride = ((width * bits + 31) // 32) * 4
    data = b''
    ordered = rows if top_down else list(reversed(rows))
    for row in ordered:
        out = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 1: out[x // 8] |= (v & 1) << (7 - x % 8)
            elif bits == 4: out[x // 2] |= (v & 15) << (0 if x % 2 else 4)
            elif bits == 8: out[x] = v
            elif bits == 24: out[3*x:3*x+3] = bytes([v & 255, (v >> 8) & 255, (v >> 16) & 255])
            elif bits == 32: out[4*x:4*x+4] = struct.pack('<I', v)
        data += bytes(out)
    header = struct.pack('<IiiHHIIiiII', 40, width, -height if top_down else height, 1, bits, 0, len(data), 0, 0,
                         len(palette), 0)
    pal = b''.join(struct.pack('<BBBB', c & 255, (c >> 8) & 255, (c >> 16) & 255, 0) for c in palette)
    return header + pal + data

def bmp_file(name, packed):
    colours = struct.unpack_from('<I', packed, 32)[0]
    with open(os.path.join(here, name), 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + len(packed), 0, 0, 14 + 40 + 4 * colours))
        f.write(packed)

def icon_image(size, bits, colour, mask, palette=()):
    """colour(x, y) -> value, mask(x, y) -> 0/1; returns the XOR DIB plus the AND mask."""
    rows = [[colour(x, y) for x in range(size)] for y in range(size)]
    packed = dib(size, size, bits, rows, palette)
    # The header of an icon image counts both halves.
    packed = packed[:8] + struct.pack('<i', 2 * size) + packed[12:]
    stride = ((size + 31) // 32) * 4
    m = b''
    for y in reversed(range(size)):
        out = bytearray(stride)
        for x in range(size):
            out[x // 8] |= (mask(x, y) & 1) << (7 - x % 8)
        m += bytes(out)
    return packed + m

def ico_file(name, images):
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for size, bits, blob in images:
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, bits, len(blob), offset)
        offset += len(blob)
        blobs += blob
    with open(os.path.join(here, name), 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + blobs)

RED, AMBER, GREEN = 0xFF0000, 0xFFBF00, 0x00C000
bmp_file('bars8.bmp', dib(20, 3, 8, [[0 if x < 5 else 1 if x < 10 else 2 for x in range(20)]] * 3, [RED, AMBER, GREEN]))
bmp_file('mono.bmp', dib(8, 2, 1, [[1, 0, 1, 0, 1, 0, 1, 0], [0, 0, 0, 0, 1, 1, 1, 1]], [0x000000, 0xFFFFFF]))
bmp_file('pal4.bmp', dib(5, 1, 4, [[0, 1, 2, 3, 15]], [0x000000, 0x0000FF, 0x00FF00, 0xFF0000] + [0x808080] * 11 + [0xFFFFFF]))
bmp_file('rgb24.bmp', dib(3, 2, 24, [[0x112233, 0x445566, 0x778899], [0xAABBCC, 0xDDEEFF, 0x010203]]))
bmp_file('rgb32.bmp', dib(2, 2, 32, [[0x00102030, 0x00405060], [0x00708090, 0x00A0B0C0]], top_down=True))

# Icon sizes and depths chosen so that the best-image rules can be told apart: the 32-pixel
# images exist at 4 and 32 bits, 16 and 48 only once.
# The clear ring has mask 1 and colour 0, so that it shows what is behind.
ring = lambda s: (lambda x, y: 0 if 2 <= x < s - 2 and 2 <= y < s - 2 else 1)
ico_file('multi.ico', [
    (16, 8, icon_image(16, 8, lambda x, y: 1 - ring(16)(x, y), ring(16), [0, 0x0000FF])),
    (32, 4, icon_image(32, 4, lambda x, y: 2 * (1 - ring(32)(x, y)), ring(32), [0, 0x0000FF, 0x00FF00])),
    (32, 32, icon_image(32, 32, lambda x, y: (0x80 << 24) | 0xFF0000 if x < 16 else (0xFF << 24) | 0x00FF00,
                        lambda x, y: 0)),
    (48, 24, icon_image(48, 24, lambda x, y: 0xFFFF00 * (1 - ring(48)(x, y)), ring(48))),
])
