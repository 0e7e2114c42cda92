#!/usr/bin/python3
"""Writes the drawings of the work-bound benchmark (run_work_bound_benchmark.sh) into a folder: the
sheets of tests/fixtures/make_work_bound_sheets.py at the sizes of the reports that found them, each
an A3 frame (0, 0)-(420, 297) with a circle in it and, over or beside it:

- zigzag_ring.dxf: 32,767 x 32,767 copies, a thousandth apart, of one open polyline of 40,000
  vertices zigzagging round a ring of radius 600 to 700 about the sheet's middle;
- hatched_ring.dxf: the same copies of that ring hatched ANSI31 at scale 1;
- nested_squares.dxf: 32,767 x 32,767 copies of a block of 32,767 x 32,767 copies of the four sides
  of a square 1000 on a side, every level a thousandth apart and overlapping the sheet;
- spline_ring.dxf: the same copies of a closed spline through 400 points round the ring;
- blank_text.dxf: the same copies of a TEXT of 300 letters whose blank middle holds the sheet;
- hidden_half.dxf: 32,767 x 32,767 copies over the sheet of a line on a layer that is off and a
  line far beyond it (every copy visited, none drawing: the walk's bound);
- many_arrays.dxf: 1,000 such arrays over the sheet;
- cyclic_tree.dxf: blocks T0 to T25, each a line, two references to the next and one back to T0,
  and 20 references to T0 beside the sheet.

Usage: /usr/bin/python3 tests/bench/make_work_bounds.py FOLDER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
import make_work_bound_sheets  # noqa: E402

if __name__ == "__main__":
    make_work_bound_sheets.write(Path(sys.argv[1]), vertices=40000, copies_of_zigzag=make_work_bound_sheets.HUGE,
                                 arrays=1000, depth=26)
