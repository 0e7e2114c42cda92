#!/usr/bin/python3
"""plot_pixels.py PICTURE.ppm HATCHED: checks the plot of a drawing of make_other_program_drawings.py,
drawn 4 pixels a unit with the drawing's point (-10, -10) at the lower-left corner of the picture:

- each of the 3 x 2 MINSERT copies (20 x 20 squares at (200 + 40 i, 40 j)) has its four sides drawn
  and nothing between the copies is drawn;
- with HATCHED 1, the ANSI31 hatch of the square (0,0)-(100,100) is drawn: a row across it meets
  its 45-degree lines about every 2 x 3.175 x sqrt(2) units, and nothing is drawn right of it.
"""
import sys

SCALE = 4.0
ORIGIN = (-10.0, -10.0)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6", "not a P6 picture"
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][: width * height * 3]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    hatched = sys.argv[2] == "1"
    problems = []

    def inked(x, y, reach=2):
        """Whether a pixel within `reach` of the drawing point (x, y) is dark."""
        px = round((x - ORIGIN[0]) * SCALE)
        py = height - 1 - round((y - ORIGIN[1]) * SCALE)
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                qx, qy = px + dx, py + dy
                if 0 <= qx < width and 0 <= qy < height:
                    r, g, b = pixels[3 * (qy * width + qx): 3 * (qy * width + qx) + 3]
                    if r + g + b < 600:
                        return True
        return False

    for column in range(3):
        for row in range(2):
            x0, y0 = 200 + 40 * column, 40 * row
            sides = {"left": (x0, y0 + 10), "right": (x0 + 20, y0 + 10), "bottom": (x0 + 10, y0),
                     "top": (x0 + 10, y0 + 20)}
            for name, (x, y) in sides.items():
                if not inked(x, y):
                    problems.append(f"MINSERT copy ({column}, {row}): its {name} side is not drawn")
            if inked(x0 + 30, y0 + 10, reach=4):
                problems.append(f"MINSERT copy ({column}, {row}): something is drawn right of it")
    if hatched:
        # Runs of ink along the row y = 50 across the square.
        runs, previous = 0, False
        x = 5.0
        while x <= 95.0:
            now = inked(x, 50.0, reach=0)
            runs += now and not previous
            previous = now
            x += 1.0 / SCALE
        expected = 90.0 / (2 * 3.175 * 2 ** 0.5)
        if not expected - 2 <= runs <= expected + 2:
            problems.append(f"the ANSI31 hatch: {runs} lines cross its middle row, not about {expected:.0f}")
        if inked(105.0, 80.0, reach=4):
            problems.append("something is drawn right of the ANSI31 hatch")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
