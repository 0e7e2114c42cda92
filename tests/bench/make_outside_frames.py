#!/usr/bin/python3
"""Writes a drawing of many frames as other programs draw them, for the discovery benchmark of the
generic batch: by default 5,000 frames in 1,000,000 model-space entities (attributes not counted).

Each frame is a closed polyline of A1, A2 or A3 size with its inner border (a polyline 25 units in
on the binding side, 10 on the others) and a title block reference with five attributes in the
corner; the title block's definition draws its grid and labels and nests a logo block (a circle, a
solid hatch and a text). Inside the border: room outlines and furniture (light polylines), walls
(lines), texts and notes (multiline texts), columns and fittings (circles, arcs, hatches) and
door, window and equipment symbols (references of blocks nesting other blocks, two attributes
each). The frame in the middle of the grid, an A1 sheet of design notes, holds only texts,
multiline texts, hatched legend patches and circles: nothing the recognition takes for a frame's
contents, so the blank-frame check has to look into it. Its inner border lies 2 units in and its
title block sits on that border, as some programs draw them. R2010 (UTF-8, code page 936 named).

Usage: /usr/bin/python3 tests/bench/make_outside_frames.py OUT.dxf [FRAMES] [TOTAL]
"""
import math
import random
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dxf_text import Entities, fixed_hash_seed  # noqa: E402

SIZES = [(841, 594), (594, 420), (594, 420), (420, 297), (420, 297)]
CELL_W, CELL_H = 941, 694
TITLE_W, TITLE_H = 180, 56
ROOMS = ["客厅", "卧室", "厨房", "卫生间", "阳台", "书房", "餐厅", "走廊", "楼梯间", "设备间"]
SYMBOLS = ["DOOR", "WINDOW", "EQUIP"]
ANSI31 = ("ANSI31", 0.0, 1.0, [(45.0, (0.0, 0.0), (-2.245064, 2.245064), [])])


def definitions(doc):
    logo = doc.blocks.new("LOGO")
    logo.add_circle((6, 6), 5)
    logo.add_hatch(color=1).paths.add_polyline_path([(3, 3), (9, 3), (9, 9), (3, 9)], is_closed=True)
    logo.add_text("院", dxfattribs={"height": 3, "insert": (4.5, 4.5)})
    title = doc.blocks.new("TITLE")
    title.add_lwpolyline([(0, 0), (TITLE_W, 0), (TITLE_W, TITLE_H), (0, TITLE_H)], close=True)
    for y in (8, 16, 24, 32, 40, 48):
        title.add_line((40, y), (TITLE_W, y))
    for x in (40, 70, 110, 140):
        title.add_line((x, 0), (x, TITLE_H))
    for k, label in enumerate(["设计", "校对", "审核", "审定", "日期", "比例"]):
        title.add_text(label, dxfattribs={"height": 3, "insert": (42, 2 + 8 * k)})
    title.add_blockref("LOGO", (14, 30), dxfattribs={"xscale": 1.5, "yscale": 1.5})
    for k, tag in enumerate(["图名", "图号", "比例", "日期", "设计"]):
        title.add_attdef(tag, (112, 2 + 8 * k), dxfattribs={"height": 3})
    leaf = doc.blocks.new("LEAF")
    leaf.add_line((0, 0), (9, 0))
    leaf.add_arc((0, 0), 9, 0, 90)
    door = doc.blocks.new("DOOR")
    door.add_blockref("LEAF", (0, 0))
    door.add_line((0, 0), (0, 2))
    door.add_line((9, 0), (9, 2))
    window = doc.blocks.new("WINDOW")
    window.add_lwpolyline([(0, 0), (15, 0), (15, 2.4), (0, 2.4)], close=True)
    window.add_line((0, 1.2), (15, 1.2))
    equip = doc.blocks.new("EQUIP")
    equip.add_circle((3, 3), 3)
    equip.add_blockref("LEAF", (1, 1), dxfattribs={"xscale": 0.4, "yscale": 0.4})
    for block in (door, window, equip):
        block.add_attdef("编号", (0, -3), dxfattribs={"height": 1.8})
        block.add_attdef("规格", (0, -6), dxfattribs={"height": 1.8})


def title_block(out, n, x, y, name):
    out.insert("TITLE", (x, y), "图框", [(tag, value, (x + 112, y + 2 + 8 * k), 3)
                                        for k, (tag, value) in enumerate(
                                            [("图名", name), ("图号", f"建施-{n + 1:04d}"), ("比例", "1:100"),
                                             ("日期", "2026.12"), ("设计", "张工")])])


def notes_sheet(out, n, ox, oy, w, h, per_frame, rng):
    out.polyline([(ox, oy), (ox + w, oy), (ox + w, oy + h), (ox, oy + h)], "图框")
    out.polyline([(ox + 2, oy + 2), (ox + w - 2, oy + 2), (ox + w - 2, oy + h - 2), (ox + 2, oy + h - 2)],
                 "图框", 0.7)
    title_block(out, n, ox + w - 2 - TITLE_W, oy + 2, "设计说明")
    made = 3
    for k in range(30):
        out.mtext((ox + 30 + (k % 3) * 260, oy + h - 30 - (k // 3) * 50), 3.5, 240,
                  f"{k + 1}. 本工程{ROOMS[k % len(ROOMS)]}做法见图集，施工时应与各专业图纸配合。\\P"
                  f"未注明处按现行规范执行。", "文字")
        made += 1
    for k in range(4):
        out.hatch([[(ox + 40 + 30 * k, oy + 40, 0), (ox + 60 + 30 * k, oy + 40, 0), (ox + 60 + 30 * k, oy + 55, 0),
                    (ox + 40 + 30 * k, oy + 55, 0)]], "填充", None if k % 2 else ANSI31)
        out.circle((ox + 50 + 30 * k, oy + 70), 5, "文字")
        made += 2
    while made < per_frame:
        out.text((ox + rng.uniform(30, w - 250), oy + rng.uniform(80, h - 40)), 3, f"注{made}：详见说明", "文字")
        made += 1


def sheet(out, n, ox, oy, w, h, per_frame, rng):
    out.polyline([(ox, oy), (ox + w, oy), (ox + w, oy + h), (ox, oy + h)], "图框")
    out.polyline([(ox + 25, oy + 10), (ox + w - 10, oy + 10), (ox + w - 10, oy + h - 10), (ox + 25, oy + h - 10)],
                 "图框", 0.7)
    title_block(out, n, ox + w - 10 - TITLE_W, oy + 10, f"{n % 30 + 1}层平面图")
    made = 3
    # The drawing field: inside the border, left of and above the title block.
    x0, x1, y0, y1 = ox + 40, ox + w - 30, oy + TITLE_H + 25, oy + h - 25

    def at(margin=0):
        return rng.uniform(x0, x1 - margin), rng.uniform(y0, y1 - margin)

    plan = [("symbol", 6), ("text", 20), ("mtext", 2), ("hatch", 4), ("circle", 6), ("arc", 4), ("polyline", 12)]
    for kind, count in plan:
        for k in range(count):
            x, y = at(40)
            if kind == "symbol":
                name = SYMBOLS[k % 3]
                rotation = 90.0 * (k % 4)
                c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
                out.placed_insert(name, (x, y), "门窗",
                                  [("编号", f"{name[0]}{k + 1}", (x + 3 * s, y - 3 * c), 1.8, rotation),
                                   ("规格", f"{900 + 100 * k}", (x + 6 * s, y - 6 * c), 1.8, rotation)],
                                  1.0, rotation)
            elif kind == "text":
                out.text((x, y), 3.5, f"{ROOMS[(n + k) % len(ROOMS)]}{k + 1}", "文字")
            elif kind == "mtext":
                out.mtext((x, y), 3, 60, "说明：\\P1. 墙体厚度详见结构图。\\P2. 门窗编号见门窗表。", "文字")
            elif kind == "hatch":
                out.hatch([[(x, y, 0), (x + 12, y, 0), (x + 12, y + 12, 0), (x, y + 12, 0)]], "填充",
                          ANSI31 if k % 2 else None)
            elif kind == "circle":
                out.circle((x + 3, y + 3), rng.uniform(1.5, 4), "柱")
            elif kind == "arc":
                out.arc((x + 5, y + 5), rng.uniform(3, 8), 0.0, 180.0, "墙")
            else:
                dx, dy = rng.uniform(8, 38), rng.uniform(8, 38)
                out.polyline([(x, y), (x + dx, y), (x + dx, y + dy), (x, y + dy)], "墙")
            made += 1
    while made < per_frame:
        x, y = at()
        if made % 2:
            out.line((x, y), (min(x1, x + rng.uniform(10, 120)), y), "墙")
        else:
            out.line((x, y), (x, min(y1, y + rng.uniform(10, 120))), "墙")
        made += 1


def main():
    fixed_hash_seed()
    out_path = Path(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    total = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2010")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    for name, colour in (("图框", 7), ("墙", 7), ("文字", 3), ("填充", 8), ("柱", 1), ("门窗", 4)):
        doc.layers.add(name, color=colour)
    definitions(doc)
    out = Entities(doc)
    rng = random.Random(20261216)
    columns = math.ceil(math.sqrt(frames))
    per_frame = max(60, total // frames)
    notes = frames // 2 - frames // 2 % len(SIZES)  # an A1 sheet in the middle of the grid
    for n in range(frames):
        w, h = SIZES[n % len(SIZES)]
        ox, oy = (n % columns) * CELL_W, (n // columns) * CELL_H
        if n == notes:
            notes_sheet(out, n, ox, oy, w, h, per_frame, rng)
        else:
            sheet(out, n, ox, oy, w, h, per_frame, rng)
    out.save(doc, out_path)
    print(f"{out_path}: {frames} frames, {out.count} entities (attributes not counted)")


if __name__ == "__main__":
    main()
