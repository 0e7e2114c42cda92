#!/usr/bin/python3
"""Writes the drawings of the nested-array benchmark (run_nested_array_benchmark.sh) into a folder:

- nested_32767.dxf: an A3 frame (0, 0)-(420, 297) with a circle in it, and at (10, 10) 32,767 x
  32,767 copies, 100 apart, of a block holding 32,767 x 32,767 copies, 0.003 apart, of a line of
  no length, which no fence meets (16 KB);
- nested_1000.dxf: the same frame and circle, and 1,000 x 1,000 copies, 100 apart, of a block
  holding 1,000 x 1,000 copies, 0.09 apart, of that line;
- field_100.dxf: the title-block frame "TK_FB" of the frame-type batch's test library
  (tests/fixtures/frame_batch.tk) at 1:100 with its attributes, 300 x 300 copies of a block of 100
  lines over its title field, and, drawn after them, a reference of a block holding the title
  "一层平面图" in that field;
- field_1000.dxf: the same with a block of 1,000 lines.

Usage: /usr/bin/python3 tests/bench/make_nested_arrays.py FOLDER
"""
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
from make_frame_batch_fixtures import H, RANGE_C, frame_block  # noqa: E402


def new_drawing():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2018")
    doc.header["$MEASUREMENT"] = 1
    return doc


def nested(folder, name, count, spacing):
    doc = new_drawing()
    doc.blocks.new("DOT").add_line((0, 0), (0, 0))
    doc.blocks.new("FIELD").add_blockref("DOT", (0, 0)).grid(size=(count, count), spacing=(spacing, spacing))
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    msp.add_circle((210, 148.5), 50)
    msp.add_blockref("FIELD", (10, 10)).grid(size=(count, count), spacing=(100, 100))
    doc.saveas(folder / name)


def field(folder, name, lines):
    doc = new_drawing()
    doc.header["$INSUNITS"] = 4
    frame_block(doc)
    x0, y0, x1, y1 = RANGE_C
    strokes = doc.blocks.new("STROKES")
    for k in range(lines):
        strokes.add_line((0, k * 0.02), (20, k * 0.02))
    doc.blocks.new("TITLE").add_text("一层平面图", height=H, dxfattribs={"insert": (0, 0)})
    msp = doc.modelspace()
    frame = msp.add_blockref("TK_FB", (0, 0))
    frame.add_auto_attribs({"DWG_NO": "结施-01", "REV": "A", "DATE": "2026.12"})
    msp.add_blockref("STROKES", (x0, y0)).grid(size=(300, 300), spacing=((x1 - x0) / 300, (y1 - y0) / 300))
    msp.add_blockref("TITLE", (x0 + 1000, y0 + 800))
    doc.saveas(folder / name)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    nested(folder, "nested_32767.dxf", 32767, 0.003)
    nested(folder, "nested_1000.dxf", 1000, 0.09)
    field(folder, "field_100.dxf", 100)
    field(folder, "field_1000.dxf", 1000)


if __name__ == "__main__":
    main()
