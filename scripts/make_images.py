#!/usr/bin/env python3
"""Draws the plug-in's button icons, its window icon and its hand cursor as PNG files.

Run from anywhere: the pictures are written to res/images. Each picture is drawn from a few
shapes (discs, rings, thick strokes, polygons, rounded squares) at 64 x 64 pixels with 4 x 4
samples per pixel; the rest icon of a button is a paler copy of its hover icon.
"""
import math
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "images")


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def stroke(points, w):
    segments = list(zip(points, points[1:]))

    def inside(x, y):
        for (x1, y1), (x2, y2) in segments:
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= w / 2:
                return True
        return False

    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def rounded(left, top, right, bottom, r):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def render(layers, size=SIZE, units=SIZE, height=None):
    """layers: (shape, (r, g, b, a)) painted in order, drawn in a square of `units` on `size`
    pixels (or on `size` x `height` pixels at one unit a pixel); returns rows of RGBA bytes."""
    scale = units / size
    rows = []
    for py in range(size if height is None else height):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = (0, 0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3)) + bytes([int(round(alpha * 255))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0]) // 4
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def pale(layers):
    """The rest look: colours mixed halfway with light grey."""
    return [(s, tuple(int(v + (200 - v) * 0.55) for v in c[:3]) + (c[3],)) for s, c in layers]


WHITE = (255, 255, 255, 255)
OK = [(disc(32, 32, 29), (30, 150, 60, 255)), (stroke([(17, 33), (28, 45), (48, 21)], 8), WHITE)]
CANCEL = [(disc(32, 32, 29), (200, 40, 40, 255)), (stroke([(20, 20), (44, 44)], 8), WHITE),
          (stroke([(44, 20), (20, 44)], 8), WHITE)]
CLOSE = [(rounded(5, 5, 59, 59, 10), (90, 90, 110, 255)), (rounded(11, 11, 53, 53, 6), WHITE),
         (stroke([(22, 22), (42, 42)], 7), (90, 90, 110, 255)), (stroke([(42, 22), (22, 42)], 7), (90, 90, 110, 255))]
ACTION = [(disc(32, 32, 29), (30, 90, 200, 255)), (polygon([(24, 16), (48, 32), (24, 48)]), WHITE)]
LINEWEIGHT = [(rounded(4, 4, 60, 60, 8), (250, 250, 250, 255)), (stroke([(12, 16), (52, 16)], 2), (20, 20, 20, 255)), (stroke([(12, 31), (52, 31)], 5), (20, 20, 20, 255)),
              (stroke([(12, 48), (52, 48)], 9), (20, 20, 20, 255))]
WINDOW = [(rounded(2, 2, 62, 62, 12), (0, 110, 190, 255)), (polygon([(16, 10), (40, 10), (50, 20), (50, 54), (16, 54)]), WHITE),
          (stroke([(23, 24), (41, 24), (23, 44), (41, 44)], 5), (0, 110, 190, 255))]
ADD = [(disc(32, 32, 29), (30, 150, 60, 255)), (stroke([(32, 16), (32, 48)], 8), WHITE),
       (stroke([(16, 32), (48, 32)], 8), WHITE)]
COPY = [(rounded(6, 4, 40, 44, 5), (30, 90, 200, 255)), (rounded(11, 9, 35, 39, 3), WHITE),
        (rounded(24, 20, 58, 60, 5), (30, 90, 200, 255)), (rounded(29, 25, 53, 55, 3), WHITE),
        (stroke([(34, 34), (48, 34)], 3), (30, 90, 200, 255)), (stroke([(34, 42), (48, 42)], 3), (30, 90, 200, 255))]
BRUSH = [(disc(32, 32, 29), (200, 120, 20, 255)), (stroke([(44, 14), (30, 32)], 7), WHITE),
         (polygon([(24, 30), (34, 38), (26, 50), (14, 50)]), WHITE)]
HAND = [(polygon([(1, 1), (1, 24), (7, 18), (11, 28), (16, 26), (12, 17), (20, 17)]), (0, 0, 0, 255)),
        (polygon([(3, 6), (3, 19), (7, 15), (11, 24), (13, 23), (9, 15), (15, 15)]), WHITE)]


def sheet(x, y):
    """A drawing sheet of the merge pictures: a white page with a blue border, 14 x 18 units."""
    return [(rounded(x, y, x + 14, y + 18, 2), (40, 90, 170, 255)), (rounded(x + 2, y + 2, x + 12, y + 16, 1), WHITE)]


def pdf(x, y, w, h):
    """A PDF file of the merge pictures: a red page of w x h units with a folded corner and two lines."""
    fold = w / 3
    return [(polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]), (200, 40, 40, 255)),
            (polygon([(x + w - fold, y), (x + w, y + fold), (x + w - fold, y + fold)]), (250, 190, 190, 255)),
            (stroke([(x + 2, y + h / 2), (x + w - 2, y + h / 2)], 1.5), WHITE),
            (stroke([(x + 2, y + h * 0.7), (x + w - 2, y + h * 0.7)], 1.5), WHITE)]


def arrow(x, y):
    return [(stroke([(x, y), (x + 10, y)], 2.5), (60, 60, 60, 255)),
            (polygon([(x + 9, y - 4), (x + 14, y), (x + 9, y + 4)]), (60, 60, 60, 255))]


# The pictures of the multi-file dialog's merge modes, 96 x 40 pixels: two drawings of two sheets
# each (top row and bottom row) become one PDF per drawing, one PDF in all, or one file per sheet.
MERGE_W, MERGE_H = 96, 40
SHEETS = [(rounded(0, 0, MERGE_W, MERGE_H, 0), (250, 250, 250, 255))] + sheet(2, 1) + sheet(18, 1) + sheet(2, 21) \
    + sheet(18, 21) + arrow(38, 10) + arrow(38, 30)
MERGE_EACH = SHEETS + pdf(60, 1, 13, 18) + pdf(60, 21, 13, 18)
MERGE_ALL = SHEETS + pdf(60, 6, 22, 28)
MERGE_NONE = SHEETS + [layer for x in (58, 74) for y in (1, 21) for layer in pdf(x, y, 12, 18)]

PICTURES = {
    "ok_hover.png": (OK, SIZE), "ok.png": (pale(OK), SIZE),
    "cancel_hover.png": (CANCEL, SIZE), "cancel.png": (pale(CANCEL), SIZE),
    "close_hover.png": (CLOSE, SIZE), "close.png": (pale(CLOSE), SIZE),
    "action_hover.png": (ACTION, SIZE), "action.png": (pale(ACTION), SIZE),
    "lineweight_hover.png": (LINEWEIGHT, SIZE), "lineweight.png": (pale(LINEWEIGHT), SIZE),
    "add_hover.png": (ADD, SIZE), "add.png": (pale(ADD), SIZE),
    "copy_hover.png": (COPY, SIZE), "copy.png": (pale(COPY), SIZE),
    "brush_hover.png": (BRUSH, SIZE), "brush.png": (pale(BRUSH), SIZE),
    "window.png": (WINDOW, SIZE),
}

if __name__ == "__main__":
    for name, (layers, size) in PICTURES.items():
        write_png(os.path.join(HERE, name), render(layers, size))
    for name, layers in (("merge_each.png", MERGE_EACH), ("merge_all.png", MERGE_ALL), ("merge_none.png", MERGE_NONE)):
        write_png(os.path.join(HERE, name), render(layers, MERGE_W, MERGE_W, MERGE_H))
    # The cursor keeps its drawing's pixel size: 32 x 32 with the tip at the top-left pixel.
    write_png(os.path.join(HERE, "hand_cursor.png"), render(HAND, 32, 32))
