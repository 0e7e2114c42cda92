#!/usr/bin/python3
"""sheet_edges.py CHECK PICTURE: checks a plot of a fixture of make_sheet_edge_fixtures.py. The
picture (any format PIL reads) shows the A3 frame (0, 0)-(420, 297), of the drawing or of the
layout's paper, drawn on the page; its sides, found on the picture, give where a point of the
drawing lands.

- texts: the plot of edge_texts.dxf. Each text crossing a side of the frame shows ink inside the
  frame, along the stretch it runs there, and none beyond the side, where it would stand if drawn
  whole: the TEXT from (-40, 150) over the left side, the MTEXT from (380, 238) over the right, the
  attribute from (150, 290) over the top.
- viewport: the plot of the layout "SHEET" of floating_viewport.dxf: the model's red square shows
  through the layout's one viewport, filling the paper's (110, 48.5)-(310, 248.5), and the paper
  around it inside the viewport is blank.
"""
import sys

from PIL import Image


def dark(rgb):
    return sum(rgb) < 384


class Plot:
    def __init__(self, path):
        self.image = Image.open(path).convert("RGB")
        self.width, self.height = self.image.size
        self.pixels = self.image.load()
        # The frame's sides: the outermost dark pixels along the middle row and the middle column
        # of the frame (where no text of the fixtures lies).
        row = [x for x in range(self.width) if dark(self.pixels[x, self.height // 2 + 20])]
        column = [y for y in range(self.height) if dark(self.pixels[self.width // 2 - 100, y])]
        if not row or not column:
            raise SystemExit(f"{path}: no frame found")
        self.left, self.right = row[0], row[-1]
        self.top, self.bottom = column[0], column[-1]
        self.scale = (self.right - self.left) / 420.0

    def pixel(self, x, y):
        return round(self.left + x * self.scale), round(self.bottom - y * self.scale)

    def inked(self, x0, y0, x1, y1):
        """The dark pixels of the drawing's box (x0, y0)-(x1, y1)."""
        (px0, py1), (px1, py0) = self.pixel(x0, y0), self.pixel(x1, y1)
        return sum(dark(self.pixels[px, py]) for px in range(max(px0, 0), min(px1, self.width))
                   for py in range(max(py0, 0), min(py1, self.height)))

    def red(self, x, y):
        r, g, b = self.pixels[self.pixel(x, y)]
        return r > 200 and g < 80 and b < 80

    def blank(self, x, y):
        return sum(self.pixels[self.pixel(x, y)]) > 700


def check_texts(plot):
    problems = []
    # Name, inside box, beyond box: the text's band on each side of the frame's side, the frame's
    # own line and a margin for antialiasing kept out.
    margin = 2 / plot.scale + 0.5
    cases = [
        ("TEXT over the left side", (margin, 151, 150, 159), (-40, 151, -margin, 159)),
        ("MTEXT over the right side", (390, 239, 420 - margin, 245), (420 + margin, 239, 460, 245)),
        ("attribute over the top", (152, 291, 230, 297 - margin), (152, 297 + margin, 230, 300)),
    ]
    for name, inside, beyond in cases:
        if plot.inked(*inside) < 20:
            problems.append(f"{name}: no ink inside the frame {inside}")
        drawn = plot.inked(*beyond)
        if drawn:
            problems.append(f"{name}: {drawn} pixels of ink beyond the frame's side {beyond}")
    return problems


def check_viewport(plot):
    problems = []
    for x, y in [(210, 148.5), (120, 60), (300, 240)]:
        if not plot.red(x, y):
            problems.append(f"the viewport does not show the model's square at the paper's ({x}, {y})")
    for x, y in [(60, 148.5), (360, 148.5), (210, 260)]:
        if not plot.blank(x, y):
            problems.append(f"the paper's ({x}, {y}) beside the square is not blank")
    return problems


def main():
    check, path = sys.argv[1], sys.argv[2]
    problems = {"texts": check_texts, "viewport": check_viewport}[check](Plot(path))
    for problem in problems:
        print(f"{path}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
