#!/usr/bin/python3
"""Writes the drawings of the curves benchmark (run_curve_benchmark.sh) into a folder: sheets whose
curves cost much work inside one entity's drawing, each in model space an A3 frame, a closed
polyline (0, 0)-(420, 297), and:

- spline_zigzag.dxf: one SPLINE of degree 1 through 12,000 control points zigzagging across the
  frame, up and down between y = 20 and y = 277 and a unit back and forth in x (clamped uniform
  knots): every control point is an extreme of both x and y;
- spline_array.dxf: 32,767 x 32,767 copies, a thousandth apart from (0, 0), of a block holding that
  spline;
- dash_array.dxf: 32,767 x 32,767 copies, a thousandth apart from (0, 0), of a block holding a line
  2,000,000 long from (-1,000,000, -10) to (1,000,000, -10), 10 below the frame, drawn in the line
  type FINE (a dash 0.006 long, a gap as long): the copies from the ten-thousandth row up cross the
  frame;
- clipped_viewport.dxf: the layout "CLIPPED" (A3) whose one viewport shows model space at 1:1 and is
  clipped by a closed polyline of 20,000 vertices zigzagging round a ring (radius 120 to 130) about
  the sheet's middle; model space holds ten lines 200 long across it, drawn in FINE;
- ordinary_layout.dxf: the layout "ORDINARY" (A3) whose one viewport shows model space at 1:1 and is
  clipped by a closed spline through 60 points round a wavy ring about the sheet's middle; model
  space holds 10,000 lines 60 long in DASHED (a dash 0.5, a gap 0.25), in a grid over the viewport.

Usage: /usr/bin/python3 tests/bench/make_curve_costs.py FOLDER
"""
import math
import sys
from pathlib import Path

import ezdxf

MIDDLE = (210, 148.5)
HUGE = (32767, 32767)


def new_sheet():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2018")
    doc.header["$MEASUREMENT"] = 1
    doc.linetypes.new("FINE", dxfattribs={"description": "fine", "pattern": [0.012, 0.006, -0.006]})
    doc.linetypes.new("DASHED", dxfattribs={"description": "dashed", "pattern": [0.75, 0.5, -0.25]})
    doc.modelspace().add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    return doc


def zigzag(layout, points=12000):
    control = [(10 + 400 * k / (points - 1) + k % 2, 20 if k % 2 == 0 else 277) for k in range(points)]
    layout.add_open_spline(control, degree=1)


def copies(doc, block):
    doc.modelspace().add_blockref(block, (0, 0)).grid(size=HUGE, spacing=(0.001, 0.001))


def spline_zigzag(folder):
    doc = new_sheet()
    zigzag(doc.modelspace())
    doc.saveas(folder / "spline_zigzag.dxf")


def spline_array(folder):
    doc = new_sheet()
    zigzag(doc.blocks.new("ZIGZAG"))
    copies(doc, "ZIGZAG")
    doc.saveas(folder / "spline_array.dxf")


def dash_array(folder):
    doc = new_sheet()
    doc.blocks.new("DASHES").add_line((-1e6, -10), (1e6, -10), dxfattribs={"linetype": "FINE"})
    copies(doc, "DASHES")
    doc.saveas(folder / "dash_array.dxf")


def clipped_layout(doc, name, boundary):
    """An A3 layout whose one viewport shows model space at 1:1 about the sheet's middle, clipped by
    what `boundary(layout)` adds to the layout."""
    layout = doc.layouts.new(name)
    layout.page_setup(size=(420, 297), margins=(0, 0, 0, 0), units="mm")
    viewport = layout.add_viewport(center=MIDDLE, size=(400, 277), view_center_point=MIDDLE, view_height=277)
    viewport.dxf.clipping_boundary_handle = boundary(layout).dxf.handle
    viewport.dxf.flags = viewport.dxf.flags | 0x10000


def clipped_viewport(folder):
    doc = new_sheet()
    msp = doc.modelspace()
    for k in range(10):
        msp.add_line((110, 100 + 10 * k), (310, 105 + 10 * k), dxfattribs={"linetype": "FINE"})
    ring = [(MIDDLE[0] + r * math.cos(a), MIDDLE[1] + r * math.sin(a))
            for k in range(20000)
            for a, r in [(2 * math.pi * k / 20000, 120 if k % 2 == 0 else 130)]]
    clipped_layout(doc, "CLIPPED", lambda layout: layout.add_lwpolyline(ring, close=True))
    doc.saveas(folder / "clipped_viewport.dxf")


def ordinary_layout(folder):
    doc = new_sheet()
    msp = doc.modelspace()
    for row in range(100):
        for column in range(100):
            x, y = 20 + 3.8 * column, 15 + 2.7 * row
            a = math.radians((row * 37 + column * 11) % 180)
            msp.add_line((x, y), (x + 60 * math.cos(a), y + 60 * math.sin(a)), dxfattribs={"linetype": "DASHED"})
    wave = [(MIDDLE[0] + r * math.cos(a), MIDDLE[1] + 0.7 * r * math.sin(a))
            for k in range(60)
            for a, r in [(2 * math.pi * k / 60, 180 + 12 * math.sin(5 * 2 * math.pi * k / 60))]]

    def spline(layout):
        curve = layout.add_spline(wave + wave[:1])
        curve.closed = True
        return curve

    clipped_layout(doc, "ORDINARY", spline)
    doc.saveas(folder / "ordinary_layout.dxf")


def write(folder):
    folder.mkdir(parents=True, exist_ok=True)
    spline_zigzag(folder)
    spline_array(folder)
    dash_array(folder)
    clipped_viewport(folder)
    ordinary_layout(folder)


if __name__ == "__main__":
    write(Path(sys.argv[1]))
