#!/usr/bin/python3
"""Writes the drawings of the counted-draws benchmark (run_counted_draws_benchmark.sh) into a folder,
each an A3 frame (0, 0)-(420, 297) with a circle in it and, over it:

- dimension_over_nothing.dxf: a linear dimension across the sheet whose block holds, beside its
  lines, 32,767 x 32,767 copies in one place of a block holding 32,767 x 32,767 copies in one place
  of an empty block (tests/fixtures/make_work_bound_sheets.py);
- dimension_array.dxf: 32,767 x 32,767 copies, a thousandth apart, of a block holding a linear
  dimension across the sheet (the same generator);
- spline_ring.dxf: 32,767 x 32,767 copies, a thousandth apart, of a closed spline through 400
  points round a ring about the sheet's middle (the same generator);
- picture_array.dxf and picture.png: 3,000 x 3,000 copies in one place of a block holding a
  picture of 512 x 512 pixels of coloured noise (make_arrays.py) 20 x 20 units large, from
  (200, 140).

Usage: /usr/bin/python3 tests/bench/make_counted_draws.py FOLDER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
import make_work_bound_sheets  # noqa: E402
import make_arrays  # noqa: E402


def picture_array(folder):
    make_arrays.png(folder / "picture.png", 512, 512)
    doc = make_work_bound_sheets.new_sheet()
    definition = doc.add_image_def("picture.png", size_in_pixel=(512, 512))
    doc.blocks.new("PICTURE").add_image(definition, insert=(0, 0), size_in_units=(20, 20))
    make_work_bound_sheets.copies(doc, "PICTURE", at=(200, 140), spacing=(0, 0), size=(3000, 3000))
    doc.saveas(folder / "picture_array.dxf")


if __name__ == "__main__":
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    make_work_bound_sheets.dimension_over_nothing(folder)
    make_work_bound_sheets.dimension_array(folder)
    make_work_bound_sheets.spline_ring(folder)
    picture_array(folder)
