#!/usr/bin/python3
"""Writes a drawing holding many A3 sheets for the batch-plot and discovery benchmarks.

Each sheet is the plot benchmark's sheet (make_plot_sheet.py: a 420 x 297 frame with its border,
600 lines on four layers and 40 Chinese texts; fewer lines with --lines), the sheets in a grid with
80 units between them. With --total the drawing is filled up to that many entities with short
slanted lines and circles beside the grid, outside every sheet: the drawing grows, the sheets stay
the same. R2010 (UTF-8, code page 936 named).

Usage: /usr/bin/python3 tests/bench/make_sheets.py OUT.dxf SHEETS [--lines N] [--total N]
  hundred.dxf:  make_sheets.py hundred.dxf 100              (100 sheets, 64,200 entities)
  thousand.dxf: make_sheets.py thousand.dxf 1000 --total 1000000
  frames.dxf:   make_sheets.py frames.dxf 5000 --lines 158 --total 1000000
"""
import argparse
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dxf_text import Entities, fixed_hash_seed  # noqa: E402
from make_plot_sheet import HEIGHT, STYLE, WIDTH, new_drawing, sheet_entities  # noqa: E402

GAP = 80


def main():
    fixed_hash_seed()
    parser = argparse.ArgumentParser()
    parser.add_argument("out", type=Path)
    parser.add_argument("sheets", type=int)
    parser.add_argument("--lines", type=int, default=600)
    parser.add_argument("--total", type=int, default=0)
    args = parser.parse_args()

    doc = new_drawing()
    out = Entities(doc)
    rng = random.Random(20261214)
    columns = math.ceil(math.sqrt(args.sheets))
    for n in range(args.sheets):
        ox, oy = (n % columns) * (WIDTH + GAP), (n // columns) * (HEIGHT + GAP)
        for entity in sheet_entities(rng, args.lines):
            if entity[0] == "frame":
                _, points, layer, width = entity
                out.polyline([(ox + x, oy + y) for x, y in points], layer, width)
            elif entity[0] == "line":
                _, (x0, y0), (x1, y1), layer, linetype = entity
                out.line((ox + x0, oy + y0), (ox + x1, oy + y1), layer, linetype)
            else:
                _, (x, y), height, value, layer = entity
                out.text((ox + x, oy + y), height, value, layer, STYLE)
    # Filler beside the grid: slanted strokes (never a frame's side) and small circles.
    left = columns * (WIDTH + GAP) + 1000
    filler = max(0, args.total - out.count)
    side = max(1, math.ceil(math.sqrt(filler)))
    for k in range(filler):
        x, y = left + (k % side) * 4.0, (k // side) * 4.0
        if k % 4:
            out.line((x, y), (x + 2.5, y + 1.5), "填充")
        else:
            out.circle((x + 1, y + 1), 0.8, "标注")
    out.save(doc, args.out)
    print(f"{args.out}: {args.sheets} sheets, {out.count} entities")


if __name__ == "__main__":
    main()
