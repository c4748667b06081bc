#!/usr/bin/env python3
"""Draws the Optivane icon (a magnifying glass over a blue lens) and writes resources/optivane.ico.

Sizes 16, 32 and 48 are stored as 32-bit DIBs, 256 as PNG, as Windows expects.
Run it again after changing the drawing; the .ico is committed next to this script.
"""
import math
import struct
import sys
import zlib


def coverage(dist, half_width):
    # Antialiased band of the given half width around a distance of 0.
    return max(0.0, min(1.0, half_width - abs(dist) + 0.5))


def draw(size):
    s = size / 32.0
    cx, cy, r = 13.0 * s, 13.0 * s, 9.0 * s
    ring = max(1.0, 2.2 * s)
    handle_w = max(1.2, 2.6 * s)
    hx0, hy0, hx1, hy1 = 19.5 * s, 19.5 * s, 29.0 * s, 29.0 * s
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - cx, py - cy)
            # glass: light blue, brighter towards the top left
            glass = max(0.0, min(1.0, r - ring * 0.5 - d + 0.5))
            shade = 0.55 + 0.45 * max(0.0, 1.0 - math.hypot(px - cx + r * 0.35, py - cy + r * 0.35) / r)
            col = [0.0, 0.0, 0.0, 0.0]

            def over(c, a):
                na = a + col[3] * (1 - a)
                if na <= 0:
                    return
                for i in range(3):
                    col[i] = (c[i] * a + col[i] * col[3] * (1 - a)) / na
                col[3] = na

            if glass > 0:
                over((0.55 * shade, 0.78 * shade, 1.0 * shade), glass * 0.92)
            # handle: a thick dark segment
            vx, vy = hx1 - hx0, hy1 - hy0
            t = max(0.0, min(1.0, ((px - hx0) * vx + (py - hy0) * vy) / (vx * vx + vy * vy)))
            hd = math.hypot(px - (hx0 + t * vx), py - (hy0 + t * vy))
            h = coverage(hd, handle_w)
            if h > 0:
                over((0.20, 0.16, 0.12), h)
            # rim
            rim = coverage(d - r, ring * 0.5)
            if rim > 0:
                over((0.15, 0.17, 0.22), rim)
            row.append(tuple(int(round(v * 255)) for v in col))
        pixels.append(row)
    return pixels


def dib(pixels):
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    and_mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    return header + bytes(xor) + bytes(and_mask)


def png(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main(out):
    sizes = [16, 32, 48, 256]
    images = [png(draw(n)) if n == 256 else dib(draw(n)) for n in sizes]
    data = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, img in zip(sizes, images):
        data += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b''.join(images)
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'resources/optivane.ico')
