#!/usr/bin/python3
"""Writes the drawings of the block-array benchmark (run_array_benchmark.sh) into a folder:

- picks_array.dxf: the block "CELL" of 1,000 lines (0.9 long, 0.0009 apart) as an array (MINSERT)
  of 60 x 60 copies a unit apart at the origin;
- picks_references.dxf: the same 3,600 copies as plain block references;
- unseen_array.dxf: an A3 frame (0, 0)-(420, 297) and, inside it, 32,767 x 32,767 copies of a
  block whose one line is on a layer that does not plot, a hundredth apart;
- text_array.dxf: the same frame and 3,000 x 3,000 copies, all in one place, of a block holding a
  text of 60 letters 2.5 high;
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
    images(folder)
    hatches(folder)
    lines(folder)


if __name__ == "__main__":
    main()
