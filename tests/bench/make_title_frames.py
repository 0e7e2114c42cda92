#!/usr/bin/python3
"""Writes a drawing of title-block frames for the frame-type discovery benchmark.

The frames are references of the block "TK_FB" of the frame-type batch's test fixtures
(tests/fixtures/make_frame_batch_fixtures.py; its library is tests/fixtures/frame_batch.tk), drawn at
1:100 in a grid, each with its drawing number, revision and date as attributes and its title as a
text in the title field. Inside each frame, slanted strokes, circles and texts fill the drawing up
to the number of entities asked for. R2010 (UTF-8, code page 936 named).

Usage: /usr/bin/python3 tests/bench/make_title_frames.py OUT.dxf [FRAMES] [TOTAL]
       (default 1,000 frames in 200,000 entities)
"""
import math
import random
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "fixtures"))
from dxf_text import Entities, fixed_hash_seed  # noqa: E402
from make_frame_batch_fixtures import HEIGHT, LENGTH, H, frame_block  # noqa: E402

GAP = 8000


def main():
    fixed_hash_seed()
    out_path = Path(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    total = int(sys.argv[3]) if len(sys.argv) > 3 else 200_000
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2010", setup=False)
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    frame_block(doc)
    out = Entities(doc)
    rng = random.Random(20261214)
    columns = math.ceil(math.sqrt(frames))
    per_frame = max(0, total // frames - 2)  # the reference and its title
    for n in range(frames):
        ox, oy = (n % columns) * (LENGTH + GAP), (n // columns) * (HEIGHT + GAP)
        number = f"结施-{n + 1:04d}"
        out.insert("TK_FB", (ox, oy), "0", [("DWG_NO", number, (ox + 34000, oy + 1300), H),
                                            ("REV", "A", (ox + 34000, oy + 2300), H),
                                            ("DATE", "2026.12", (ox + 26000, oy + 1300), H)])
        out.text((ox + 34000, oy + 3800), H, f"{n + 1}层平面图", "0")
        for k in range(per_frame):
            x, y = ox + rng.uniform(3500, 40000), oy + rng.uniform(6000, 28500)
            if k % 10 == 0:
                out.text((x, y), 300, "房间", "0")
            elif k % 5 == 0:
                out.circle((x, y), rng.uniform(100, 600), "0")
            else:
                out.line((x, y), (x + rng.uniform(200, 900), y + rng.uniform(100, 700)), "0")
    out.save(doc, out_path)
    print(f"{out_path}: {frames} frames, {out.count} entities (attributes not counted)")


if __name__ == "__main__":
    main()
