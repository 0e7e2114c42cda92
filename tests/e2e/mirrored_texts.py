#!/usr/bin/python3
"""Checks for mirrored_texts.sh on tests/fixtures/mirrored_texts.dxf (see its script for the cases):

  mirrored_texts.py ink PLOT.png DRAWING.dxf POINTS
      PLOT.png is the window (-10,-10)-(410,287) plotted 4 pixels a unit. For every case the ink
      around the mirrored entity must be its upright twin's ink mirrored as the case's flags say,
      about the point the text is aligned at, in the text's own rotation, and clearly less like the
      twin mirrored any other way or merely moved onto it (the check tells the mirrorings apart).
      Writes POINTS:
      for the cases where the middle of each box lies well outside the other, "LAYER drawn X Y"
      (the middle of the ink) and "LAYER upright X Y" (the middle of where the upright text would
      be).
  mirrored_texts.py flags ORIGINAL.dxf SAVED.dxf
      ezdxf reads every TEXT, ATTDEF and ATTRIB of the save (blocks too) with the generation flags
      of the original.
"""
import math
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment as Align
from PIL import Image

SCALE = 4.0
ORIGIN = (-10.0, -10.0)
TWIN_OFFSET = 210.0
REACH = (22.0, 18.0)  # half the width and height of the area around a case's anchor
# (backwards, upside down) as the checks name them.
MIRRORINGS = {(False, False): "upright", (True, False): "backwards", (False, True): "upside down",
              (True, True): "backwards and upside down"}


def text_case(text):
    """Anchor, baseline angle and mirroring of a text: backwards about the vertical through the
    point it is aligned at, upside down about the horizontal through it."""
    align = text.get_align_enum()
    insert, other = text.dxf.insert, text.dxf.get("align_point", text.dxf.insert)
    angle = math.radians(text.dxf.rotation)
    if align == Align.LEFT:
        anchor = insert
    elif align in (Align.ALIGNED, Align.FIT):
        anchor = insert.lerp(other, 0.5)
        angle = math.atan2(other.y - insert.y, other.x - insert.x)
    else:
        anchor = other
    flags = text.dxf.text_generation_flag
    return (anchor.x, anchor.y), angle, bool(flags & 2), bool(flags & 4)


def entity_case(entity):
    if entity.dxftype() in ("TEXT", "ATTDEF"):
        return text_case(entity)
    if entity.attribs:
        return text_case(entity.attribs[0])
    # A reference mirrors its block about its own axes.
    anchor = entity.dxf.insert
    return ((anchor.x, anchor.y), math.radians(entity.dxf.rotation), entity.dxf.xscale < 0,
            entity.dxf.yscale < 0)


def cases(path):
    found = {}
    for entity in ezdxf.readfile(path).modelspace():
        layer = entity.dxf.layer
        if layer[:1] == "C" and layer[1:].isdigit():
            found[layer] = entity_case(entity)
    return found


def pixel(x, y, height):
    return round((x - ORIGIN[0]) * SCALE - 0.5), round(height - (y - ORIGIN[1]) * SCALE - 0.5)


def point(i, j, height):
    return (i + 0.5) / SCALE + ORIGIN[0], (height - j - 0.5) / SCALE + ORIGIN[1]


def ink(picture, centre):
    """The dark pixels around a drawing point, as drawing points."""
    width, height = picture.size
    left, top = pixel(centre[0] - REACH[0], centre[1] + REACH[1], height)
    right, bottom = pixel(centre[0] + REACH[0], centre[1] - REACH[1], height)
    found = []
    for j in range(max(top, 0), min(bottom, height)):
        for i in range(max(left, 0), min(right, width)):
            if sum(picture.getpixel((i, j))) < 384:
                found.append(point(i, j, height))
    return found


def mirrored(points, anchor, angle, backwards, upside_down):
    ux, uy = math.cos(angle), math.sin(angle)
    out = []
    for x, y in points:
        dx, dy = x - anchor[0], y - anchor[1]
        along, up = dx * ux + dy * uy, -dx * uy + dy * ux
        along, up = (-along if backwards else along), (-up if upside_down else up)
        out.append((anchor[0] + along * ux - up * uy, anchor[1] + along * uy + up * ux))
    return out


def share_near(points, others, height):
    """The share of `points` with a pixel of `others` at most one pixel away."""
    targets = {pixel(x, y, height) for x, y in others}
    near = 0
    for x, y in points:
        i, j = pixel(x, y, height)
        near += any((i + di, j + dj) in targets for di in (-1, 0, 1) for dj in (-1, 0, 1))
    return near / len(points) if points else 0.0


def box(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def away(point, other, margin=2.0):
    """Whether the point lies at least `margin` units outside the box."""
    x, y = point
    return x < other[0] - margin or x > other[2] + margin or y < other[1] - margin or y > other[3] + margin


def check_ink(png, drawing, points_path):
    picture = Image.open(png).convert("RGB")
    height = picture.size[1]
    problems, picks = [], []
    for corner in ((-5, -5), (405, 285)):
        r, g, b = picture.getpixel(pixel(*corner, height))
        if not (r > 150 and g < 100 and b < 100):
            problems.append(f"the red cross at {corner} is not there: the plot is not where it belongs")
    for layer, (anchor, angle, backwards, upside_down) in sorted(cases(drawing).items(),
                                                                  key=lambda c: int(c[0][1:])):
        drawn = ink(picture, anchor)
        twin = [(x - TWIN_OFFSET, y) for x, y in ink(picture, (anchor[0] + TWIN_OFFSET, anchor[1]))]
        if len(twin) < 50:
            problems.append(f"{layer}: its upright twin has no ink")
            continue
        scores = {}
        for flags in MIRRORINGS:
            image = mirrored(twin, anchor, angle, *flags)
            scores[flags] = min(share_near(drawn, image, height), share_near(image, drawn, height))
        score = scores.pop((backwards, upside_down))
        others = ", ".join(f"{MIRRORINGS[flags]} {value:.2f}" for flags, value in scores.items())
        print(f"{layer}: the twin {MIRRORINGS[(backwards, upside_down)]} matches {score:.2f}; {others}")
        if score < 0.9:
            problems.append(f"{layer}: the ink is not the twin mirrored ({score:.2f})")
        if max(scores.values()) > score - 0.15:
            problems.append(f"{layer}: the ink is as much like the twin mirrored otherwise ({others})")
        if drawn:
            a, b = box(drawn), box(twin)
            at, upright = ((a[0] + a[2]) / 2, (a[1] + a[3]) / 2), ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
            if away(at, b) and away(upright, a):
                picks.append(f"{layer} drawn {at[0]:.3f} {at[1]:.3f}")
                picks.append(f"{layer} upright {upright[0]:.3f} {upright[1]:.3f}")
    with open(points_path, "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in picks))
    for problem in problems:
        print(problem)
    return not problems


def flags_of(path):
    doc = ezdxf.readfile(path)
    found = {}
    for layout in [doc.modelspace(), *doc.blocks]:
        for entity in layout:
            texts = [entity] if entity.dxftype() in ("TEXT", "ATTDEF") else []
            if entity.dxftype() == "INSERT":
                texts = list(entity.attribs)
            for text in texts:
                key = (layout.name, text.dxftype(), text.dxf.layer, text.dxf.text)
                found[key] = text.dxf.text_generation_flag
    return found


def check_flags(original, saved):
    before, after = flags_of(original), flags_of(saved)
    problems = [f"{key}: {before[key]} read back as {after.get(key)}" for key in before
                if after.get(key) != before[key]]
    if not any(before.values()):
        problems.append("the original holds no mirrored text")
    for problem in problems:
        print(problem)
    return not problems


if __name__ == "__main__":
    ok = check_ink(*sys.argv[2:5]) if sys.argv[1] == "ink" else check_flags(*sys.argv[2:4])
    sys.exit(0 if ok else 1)
