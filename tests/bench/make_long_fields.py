#!/usr/bin/python3
"""Writes the drawings of the long-field benchmark (run_long_field_benchmark.sh) into a folder, each
the title-block frame "TK_FB" of the frame-type batch's test library (tests/fixtures/frame_batch.tk)
at 1:100 with its attributes:

- title_10000.dxf: a title of 10,000 letters "W", one TEXT in the frame's title field, which names
  the sheet's file (naming rule A_B_C) in a cell of dialog 806;
- title_array.dxf: an empty title field, and over it 600 x 600 copies, 10 apart across and 1 apart
  up, of a block holding the letter "W": one letter a copy, each in the field.

Usage: /usr/bin/python3 tests/bench/make_long_fields.py FOLDER
"""
import sys
from pathlib import Path

from make_nested_arrays import H, RANGE_C, frame_block, new_drawing


def titled_frame():
    doc = new_drawing()
    doc.header["$INSUNITS"] = 4
    frame_block(doc)
    msp = doc.modelspace()
    frame = msp.add_blockref("TK_FB", (0, 0))
    frame.add_auto_attribs({"DWG_NO": "结施-01", "REV": "A", "DATE": "2026.12"})
    return doc, msp


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    x0, y0, _, _ = RANGE_C
    doc, msp = titled_frame()
    msp.add_text("W" * 10000, height=H, dxfattribs={"insert": (x0 + 1000, y0 + 800)})
    doc.saveas(folder / "title_10000.dxf")
    doc, msp = titled_frame()
    doc.blocks.new("LETTER").add_text("W", height=H, dxfattribs={"insert": (0, 0)})
    msp.add_blockref("LETTER", (x0 + 1000, y0 + 500)).grid(size=(600, 600), spacing=(1, 10))
    doc.saveas(folder / "title_array.dxf")


if __name__ == "__main__":
    main()
