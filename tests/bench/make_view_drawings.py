#!/usr/bin/python3
"""Writes the drawings of the view benchmark (run_view_benchmark.sh) into a folder:

- filled_squares.dxf: 3,000 x 3,000 copies, a hundredth apart from (0, 0), of a block holding a
  solid hatch of a square 1000 on a side; the view the drawing opens on, (400, 400) and 200 high,
  lies inside every copy, so each one fills the whole view.

The other drawing of the benchmark is tests/fixtures/long_sheet.dxf, as committed.

Usage: /usr/bin/python3 tests/bench/make_view_drawings.py FOLDER
"""
import sys
from pathlib import Path

import ezdxf


def filled_squares(folder):
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2018")
    doc.header["$MEASUREMENT"] = 1
    hatch = doc.blocks.new("FILLED").add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, 0), (1000, 0), (1000, 1000), (0, 1000)], is_closed=True)
    doc.modelspace().add_blockref("FILLED", (0, 0)).grid(size=(3000, 3000), spacing=(0.01, 0.01))
    doc.set_modelspace_vport(height=200, center=(400, 400))
    doc.saveas(folder / "filled_squares.dxf")


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    filled_squares(folder)


if __name__ == "__main__":
    main()
