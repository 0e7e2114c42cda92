#!/usr/bin/python3
"""Writes the drawings of the block-array benchmark (run_array_benchmark.sh) into a folder:

- picks_array.dxf: the block "CELL" of 1,000 lines (0.9 long, 0.0009 apart) as an array (MINSERT)
  of 60 x 60 copies a unit apart at the origin;
- picks_references.dxf: the same 3,600 copies as plain block references;
- unseen_array.dxf: an A3 frame (0, 0)-(420, 297) and, inside it, 32,767 x 32,767 copies of a
  block whose one line is on a layer that does not plot, a hundredth apart;
- text_array.dxf: the same frame and 3,000 x 3,000 copies, all in one place, of a block holding a
  text of 60 letters 2.5 high;
- tilted_lines.dxf: the frame and 32,767 x 32,767 copies a unit apart of a line 0.5 long in the
  plane of extrusion (0, 0.6, 0.8), from (420, 240, -180) towards -x and -y: about 126,000 of
  them on the sheet;
- xline_array.dxf: the frame and, beside it from (1000, 1000), 32,767 x 32,767 copies a unit
  apart of a block holding a line and an XLINE;
- hidden_tree.dxf: the frame and one reference, at (100, 100), to a block of ten references ten
  wide and eight deep whose leaf is a line on a layer that is off (10^8 hidden lines);
- hidden_tree_array.dxf: the frame and 100 x 100 copies of such a tree five deep (10^5 hidden
  lines each);
- overlapping_squares.dxf: 32,767 x 32,767 copies, a thousandth apart from (-300, -300), of a
  block of the four sides of a square 1000 on a side: every copy covers the sheet, none draws on
  it;
- overlapping_polylines.dxf, overlapping_circles.dxf: the same copies of the square drawn as one
  closed LWPOLYLINE, and of the circle through its sides;
- bound_array.dxf: the frame and 32,767 x 32,767 copies, a hundredth across and 0.0085 up from
  (10, 10), of a block holding a line on a layer that is off and a line far beyond the sheet:
  every copy is visited, none draws, until the walk's bound.
- image_array.dxf: the same frame and 3,000 x 3,000 copies, all in one place, of a block holding a
  picture of 512 x 512 pixels (picture.png beside it, coloured noise) 100 x 100 large;
- hatch_array.dxf: the same frame and 3,000 x 3,000 copies, all in one place, of a block holding a
  solid hatch of a 100 x 60 rectangle;
- lines_page.dxf: the same frame and 3,000,000 short lines filling it: a block of 1,000 lines 0.05
  long as an array of 60 x 50 copies.

Usage: /usr/bin/python3 tests/bench/make_arrays.py FOLDER
"""
import random
import struct
import sys
import zlib
from pathlib import Path

import ezdxf


def new_drawing():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2018")
    doc.header["$MEASUREMENT"] = 1
    return doc


def cell(doc):
    block = doc.blocks.new("CELL")
    for k in range(1000):
        block.add_line((0, k * 0.0009), (0.9, k * 0.0009))


def picks(folder):
    doc = new_drawing()
    cell(doc)
    doc.modelspace().add_blockref("CELL", (0, 0)).grid(size=(60, 60), spacing=(1, 1))
    doc.saveas(folder / "picks_array.dxf")
    doc = new_drawing()
    cell(doc)
    msp = doc.modelspace()
    for row in range(60):
        for column in range(60):
            msp.add_blockref("CELL", (column, row))
    doc.saveas(folder / "picks_references.dxf")


def sheet(doc):
    doc.modelspace().add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)


def unseen(folder):
    doc = new_drawing()
    doc.layers.add("NOPLOT").dxf.plot = 0
    block = doc.blocks.new("UNSEEN")
    block.add_line((0, 0), (0.005, 0.005), dxfattribs={"layer": "NOPLOT"})
    sheet(doc)
    doc.modelspace().add_blockref("UNSEEN", (10, 10)).grid(size=(32767, 32767), spacing=(0.01, 0.0085))
    doc.saveas(folder / "unseen_array.dxf")


def texts(folder):
    doc = new_drawing()
    block = doc.blocks.new("LABEL")
    block.add_text("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567",
                   dxfattribs={"height": 2.5, "insert": (0, 0)})
    sheet(doc)
    doc.modelspace().add_blockref("LABEL", (50, 150)).grid(size=(3000, 3000), spacing=(0, 0))
    doc.saveas(folder / "text_array.dxf")


def tilted(folder):
    doc = new_drawing()
    block = doc.blocks.new("DASH")
    block.add_line((0, 0), (0.5, 0))
    sheet(doc)
    # In the plane's own coordinates (its x axis is the world's -x, its y axis (0, -0.8, 0.6)).
    doc.modelspace().add_blockref("DASH", (-420, -300, 0), dxfattribs={"extrusion": (0, 0.6, 0.8)}).grid(
        size=(32767, 32767), spacing=(1, 1))
    doc.saveas(folder / "tilted_lines.dxf")


def xlines(folder):
    doc = new_drawing()
    block = doc.blocks.new("XLINED")
    block.add_line((0, 0), (0.4, 0.4))
    block.add_xline((0, 0), (1, 0))
    sheet(doc)
    doc.modelspace().add_blockref("XLINED", (1000, 1000)).grid(size=(32767, 32767), spacing=(1, 1))
    doc.saveas(folder / "xline_array.dxf")


def tree(doc, depth):
    doc.layers.add("OFF").off()
    doc.blocks.new("LEVEL0").add_line((0, 0), (1, 1), dxfattribs={"layer": "OFF"})
    for level in range(1, depth):
        block = doc.blocks.new(f"LEVEL{level}")
        for k in range(10):
            block.add_blockref(f"LEVEL{level - 1}", (k * 2, 0))
    return f"LEVEL{depth - 1}"


def hidden(folder):
    doc = new_drawing()
    sheet(doc)
    doc.modelspace().add_blockref(tree(doc, 9), (100, 100))
    doc.saveas(folder / "hidden_tree.dxf")
    doc = new_drawing()
    sheet(doc)
    doc.modelspace().add_blockref(tree(doc, 6), (10, 10)).grid(size=(100, 100), spacing=(2, 3))
    doc.saveas(folder / "hidden_tree_array.dxf")


def squares(folder):
    doc = new_drawing()
    block = doc.blocks.new("SQUARE")
    for a, b in [((0, 0), (1000, 0)), ((1000, 0), (1000, 1000)), ((1000, 1000), (0, 1000)),
                 ((0, 1000), (0, 0))]:
        block.add_line(a, b)
    doc.modelspace().add_blockref("SQUARE", (-300, -300)).grid(size=(32767, 32767),
                                                                 spacing=(0.001, 0.001))
    doc.saveas(folder / "overlapping_squares.dxf")
    for name, draw in [("overlapping_polylines.dxf",
                        lambda block: block.add_lwpolyline([(0, 0), (1000, 0), (1000, 1000), (0, 1000)],
                                                           close=True)),
                       ("overlapping_circles.dxf", lambda block: block.add_circle((500, 500), 500))]:
        doc = new_drawing()
        draw(doc.blocks.new("OUTLINE"))
        doc.modelspace().add_blockref("OUTLINE", (-300, -300)).grid(size=(32767, 32767),
                                                                     spacing=(0.001, 0.001))
        doc.saveas(folder / name)


def bound(folder):
    doc = new_drawing()
    doc.layers.add("OFF").off()
    block = doc.blocks.new("HALF_HIDDEN")
    block.add_line((0, 0), (0.001, 0.001), dxfattribs={"layer": "OFF"})
    block.add_line((5000, 5000), (5001, 5001))
    sheet(doc)
    doc.modelspace().add_blockref("HALF_HIDDEN", (10, 10)).grid(size=(32767, 32767), spacing=(0.01, 0.0085))
    doc.saveas(folder / "bound_array.dxf")
def png(path, width, height):
    """An opaque RGB picture of coloured noise, which compresses as a photograph does."""
    rng = random.Random(512)
    rows = b"".join(b"\0" + bytes(rng.getrandbits(8) for _ in range(3 * width)) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def images(folder):
    png(folder / "picture.png", 512, 512)
    doc = new_drawing()
    definition = doc.add_image_def("picture.png", size_in_pixel=(512, 512))
    block = doc.blocks.new("PICTURE")
    block.add_image(definition, insert=(0, 0), size_in_units=(100, 100))
    sheet(doc)
    doc.modelspace().add_blockref("PICTURE", (50, 50)).grid(size=(3000, 3000), spacing=(0, 0))
    doc.saveas(folder / "image_array.dxf")


def hatches(folder):
    doc = new_drawing()
    block = doc.blocks.new("PATCH")
    hatch = block.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (100, 0), (100, 60), (0, 60)], is_closed=True)
    sheet(doc)
    doc.modelspace().add_blockref("PATCH", (50, 50)).grid(size=(3000, 3000), spacing=(0, 0))
    doc.saveas(folder / "hatch_array.dxf")


def lines(folder):
    doc = new_drawing()
    block = doc.blocks.new("SHORT")
    for k in range(1000):
        x, y = k % 40 * 0.165, k // 40 * 0.23
        block.add_line((x, y), (x + 0.05, y + 0.02))
    sheet(doc)
    doc.modelspace().add_blockref("SHORT", (5, 5)).grid(size=(50, 60), spacing=(5.8, 6.8))
    doc.saveas(folder / "lines_page.dxf")


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    picks(folder)
    unseen(folder)
    texts(folder)
    tilted(folder)
    xlines(folder)
    hidden(folder)
    squares(folder)
    bound(folder)
    images(folder)
    hatches(folder)
    lines(folder)


if __name__ == "__main__":
    main()
