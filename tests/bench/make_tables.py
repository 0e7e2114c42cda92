#!/usr/bin/python3
"""Writes the drawings of the symbol-table load benchmark (DXF R2018, written by ezdxf):

- blocks.dxf: 20,000 blocks (anonymous "*U" blocks, as real drawings hold thousands of them, each
  with a line and a circle) and one reference to each in model space;
- layers.dxf: 10,000 layers with one line on each.

Usage: /usr/bin/python3 tests/bench/make_tables.py OUT_FOLDER [BLOCKS] [LAYERS]
"""
import sys
from pathlib import Path

import ezdxf


def blocks(path, count):
    doc = ezdxf.new("R2018", setup=False)
    msp = doc.modelspace()
    for i in range(count):
        block = doc.blocks.new_anonymous_block("U")
        block.add_line((0, 0), (10, 0))
        block.add_circle((5, 5), 2)
        msp.add_blockref(block.name, (20 * (i % 200), 20 * (i // 200)))
    doc.saveas(path)


def layers(path, count):
    doc = ezdxf.new("R2018", setup=False)
    msp = doc.modelspace()
    for i in range(count):
        name = f"层_{i:05d}"
        doc.layers.add(name, color=1 + i % 250)
        msp.add_line((0, i), (100, i), dxfattribs={"layer": name})
    doc.saveas(path)


def main():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    blocks(folder / "blocks.dxf", int(sys.argv[2]) if len(sys.argv) > 2 else 20000)
    layers(folder / "layers.dxf", int(sys.argv[3]) if len(sys.argv) > 3 else 10000)


if __name__ == "__main__":
    main()
