#!/usr/bin/python3
"""Writes the drawings of the hatch benchmark (run_hatch_benchmark.sh) into a folder: the sheets of
tests/fixtures/make_costly_hatches.py at the sizes of the reports that found them, each an A3 frame
(0, 0)-(420, 297) with a circle in it and:

- gap_pattern.dxf: a HATCH of a 100 x 100 square whose own pattern is one family of lines 0.0005
  apart whose only dash is a gap of 0.000001;
- wide_gap_pattern.dxf: the same, the gap 0.001;
- long_dashes.dxf: that square hatched with lines 0.01 apart, each period a dash of 0.001 and 999
  gaps of 0.001;
- many_islands.dxf: one solid HATCH of the rectangle (10, 10)-(410, 287) holding 12,000 round
  islands of radius 1;
- rings_round.dxf: 500 pattern HATCHes of one ring (radius 300 to 2,000) round the frame, lines
  0.025 apart, none reaching the frame;
- ordinary_hatches.dxf: 2,000 hatches of 7 x 6 rectangles with a round island over the sheet,
  ANSI31, ANSI37, NET, DASH, ANSI32, LINE at small scales and turned, and SOLID: what drawings
  hold, plotted the same before and after.

Usage: /usr/bin/python3 tests/bench/make_costly_hatches.py FOLDER
"""
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
import make_costly_hatches  # noqa: E402

PATTERNS = ["ANSI31", "ANSI37", "NET", "DASH", "ANSI32", "LINE"]


def ordinary_hatches(folder):
    doc = make_costly_hatches.new_sheet()
    for k in range(2000):
        x, y = 5 + k // 40 * 8.2, 5 + k % 40 * 7.2
        hatch = doc.modelspace().add_hatch(color=1 + k % 7)
        if k % 7 == 6:
            hatch.set_solid_fill(color=3)
        else:
            hatch.set_pattern_fill(PATTERNS[k % 6], scale=0.05 + 0.01 * (k % 5), angle=k * 13 % 90)
        hatch.paths.add_polyline_path([(x, y), (x + 7, y), (x + 7, y + 6), (x, y + 6)], is_closed=True,
                                      flags=ezdxf.const.BOUNDARY_PATH_EXTERNAL)
        make_costly_hatches.circle_path(hatch, (x + 3.5, y + 3), 1.5, ezdxf.const.BOUNDARY_PATH_DEFAULT)
    doc.saveas(folder / "ordinary_hatches.dxf")


if __name__ == "__main__":
    folder = Path(sys.argv[1])
    make_costly_hatches.write(folder, islands=12000, rings=500)
    ordinary_hatches(folder)
