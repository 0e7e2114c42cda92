#!/usr/bin/python3
"""Writes a large drawing for the load benchmark: by default 200,000 model-space entities.

Half are lines, 30 % closed lightweight polylines and 20 % block references with two attributes
each (Chinese texts, code page 936). ezdxf writes the drawing's frame (header, tables, the block
with its attribute definitions, objects); the entities are written as DXF text directly, because
building 200,000 ezdxf objects would take minutes.

Usage: /usr/bin/python3 tests/bench/make_big.py [OUT] [COUNT]
       (default OUT: build/bench/big.dxf under the repository, COUNT: 200000)
"""
import io
import os
import re
import sys
from pathlib import Path

import ezdxf

ROOT = Path(__file__).resolve().parents[2]
BLOCK = "BENCH_TK"


def skeleton():
    """The drawing without model-space entities, its model space's handle and the next free handle."""
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2004", setup=False)
    doc.encoding = "gbk"
    for name, color in (("LINES", 1), ("PLINES", 2), ("TK", 7)):
        doc.layers.add(name, color=color)
    blk = doc.blocks.new(BLOCK)
    blk.add_lwpolyline([(0, 0), (40, 0), (40, 20), (0, 20)], close=True)
    blk.add_attdef("图号", (2, 12), height=2.5)
    blk.add_attdef("图名", (2, 4), height=2.5)
    msp_handle = doc.modelspace().block_record.dxf.handle
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue(), msp_handle, int(doc.entitydb.handles.next(), 16)


def entities(count, msp, first_handle):
    """DXF text of `count` entities owned by model space, handles counting up from `first_handle`."""
    handle = first_handle

    def next_handle():
        nonlocal handle
        handle += 1
        return f"{handle - 1:X}"

    out = []
    lines, plines = count // 2, count * 3 // 10
    for i in range(count):
        x, y = (i % 500) * 50.0, (i // 500) * 30.0
        common = f"  5\n{next_handle()}\n330\n{msp}\n100\nAcDbEntity\n"
        if i < lines:
            out.append(f"  0\nLINE\n{common}  8\nLINES\n100\nAcDbLine\n"
                       f" 10\n{x}\n 20\n{y}\n 30\n0.0\n 11\n{x + 35.5}\n 21\n{y + 12.25}\n 31\n0.0\n")
        elif i < lines + plines:
            out.append(f"  0\nLWPOLYLINE\n{common}  8\nPLINES\n100\nAcDbPolyline\n 90\n4\n 70\n1\n 43\n0.0\n"
                       f" 10\n{x}\n 20\n{y}\n 10\n{x + 40}\n 20\n{y}\n 42\n0.5\n"
                       f" 10\n{x + 40}\n 20\n{y + 20}\n 10\n{x}\n 20\n{y + 20}\n")
        else:
            insert = next_handle()
            out.append(f"  0\nINSERT\n  5\n{insert}\n330\n{msp}\n100\nAcDbEntity\n  8\nTK\n"
                       f"100\nAcDbBlockReference\n 66\n1\n  2\n{BLOCK}\n 10\n{x}\n 20\n{y}\n 30\n0.0\n")
            for tag, value, dy in (("图号", f"JS-{i}", 12), ("图名", f"某某住宅楼 {i} 层平面图", 4)):
                out.append(f"  0\nATTRIB\n  5\n{next_handle()}\n330\n{insert}\n100\nAcDbEntity\n  8\nTK\n"
                           f"100\nAcDbText\n 10\n{x + 2}\n 20\n{y + dy}\n 30\n0.0\n 40\n2.5\n  1\n{value}\n"
                           f"100\nAcDbAttribute\n  2\n{tag}\n 70\n0\n")
            out.append(f"  0\nSEQEND\n  5\n{next_handle()}\n330\n{insert}\n100\nAcDbEntity\n  8\nTK\n")
    return "".join(out), handle


def main():
    # ezdxf writes some objects in set order; a fixed hash seed makes the file the same every run.
    if os.environ.get("PYTHONHASHSEED") != "0":
        os.execve(sys.executable, [sys.executable, *sys.argv], {**os.environ, "PYTHONHASHSEED": "0"})
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "bench" / "big.dxf"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
    text, msp, first = skeleton()
    body, next_free = entities(count, msp, first)
    text = re.sub(r"(\$HANDSEED\n  5\n)[0-9A-Fa-f]+\n", lambda m: f"{m.group(1)}{next_free:X}\n", text, count=1)
    at = text.index("ENTITIES\n") + len("ENTITIES\n")
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes((text[:at] + body + text[at:]).encode("gbk"))
    print(f"{out}: {count} entities")


if __name__ == "__main__":
    main()
