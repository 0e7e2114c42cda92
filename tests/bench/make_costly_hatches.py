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
  0.025 apart, none reaching the frame.

Usage: /usr/bin/python3 tests/bench/make_costly_hatches.py FOLDER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
import make_costly_hatches  # noqa: E402

if __name__ == "__main__":
    make_costly_hatches.write(Path(sys.argv[1]), islands=12000, rings=500)
