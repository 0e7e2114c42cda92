#!/usr/bin/python3
"""Writes the drawing of the DWG export benchmark (run_dwg_tree_benchmark.sh) into a folder:
block_tree.dxf of tests/fixtures/make_block_tree_sheet.py, an A3 frame (0, 0)-(420, 297) holding
three references to a tree of blocks T0 to T25, each block a short line and two references to the
next, as the report that found the export measuring every reference through all 2^26 lines had it.

Usage: /usr/bin/python3 tests/bench/make_block_tree.py FOLDER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
import make_block_tree_sheet  # noqa: E402

if __name__ == "__main__":
    make_block_tree_sheet.write(Path(sys.argv[1]))
