#!/usr/bin/python3
"""Writes a drawing of sheets of mixed papers and scales as other programs draw them, for the
discovery benchmark of the generic batch: by default 5,000 sheets in 1,000,000 model-space entities
(attributes, vertices and sequence ends not counted), R2010 (UTF-8, code page 936 named).

Unlike make_outside_frames.py (one grid of A1 to A3 sheets at one scale, each a closed polyline),
the sheets here are A0 to A4, landscape and portrait, drawn at 1:1, 1:20, 1:50, 1:100 or 1:200 (a
sheet's size in drawing units is its paper's times its scale), packed left to right in rows of
varying height, 1,000 to 3,000 units apart and rows 2,000 apart. A gap beside a sheet of more than
100,000 units on its shorter side (A0 or A1 at 1:200) is widened past a hundredth of that side, or
discovery would take the smaller sheet beside it for one nested in it. Every fifth sheet is drawn as
four loose lines (LINE) instead of a polyline, its inner border as four lines or an old-style 2D
polyline. Each sheet holds a title block reference in its lower right corner (six attributes), walls
(lines), rooms, doors and fittings (references of nested blocks with two attributes), texts,
multiline texts, dimensions drawn as lines and texts, hatched columns and circles, all scaled with
the sheet. The rooms of a sheet of polylines are closed rectangles; those of a sheet of loose lines
are drawn open, three sides and a line, so that such a sheet takes no contents from frames nested in
it and the blank-frame check looks into it. Every 500th sheet is a sheet of notes whose contents are
only texts, multiline texts, hatches and circles, its inner border 3 units in, its title block on
that border: nothing the recognition takes for a sheet's contents (ten sheets).

With BLANK greater than 0, that many sheets (spread evenly, half of them of loose lines) are drawn
empty, a border and nothing inside, which the blank-frame check drops; the others share the
entities.

Usage: /usr/bin/python3 tests/bench/make_mixed_frames.py OUT.dxf [SHEETS] [TOTAL] [BLANK]
"""
import random
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dxf_text import Entities, fixed_hash_seed  # noqa: E402

PAPERS = [(1189, 841), (841, 594), (594, 420), (420, 297), (297, 210)]
SCALES = [1, 20, 50, 100, 200]
ROW_WIDTH = 2_000_000
ROOMS = ["客厅", "卧室", "厨房", "卫生间", "阳台", "书房", "餐厅", "走廊", "楼梯间", "设备间", "储藏室", "机房"]
ANSI31 = ("ANSI31", 0.0, 1.0, [(45.0, (0.0, 0.0), (-2.245064, 2.245064), [])])


def definitions(doc):
    title = doc.blocks.new("TB")
    title.add_lwpolyline([(0, 0), (180, 0), (180, 60), (0, 60)], close=True)
    for y in (10, 20, 30, 40, 50):
        title.add_line((50, y), (180, y))
    for x in (50, 90, 130):
        title.add_line((x, 0), (x, 60))
    seal = doc.blocks.new("SEAL")
    seal.add_circle((10, 10), 8)
    seal.add_text("章", dxfattribs={"height": 6, "insert": (6, 7)})
    title.add_blockref("SEAL", (5, 30))
    for k, tag in enumerate(["工程", "图名", "图号", "比例", "日期", "设计"]):
        title.add_attdef(tag, (92, 2 + 10 * k), dxfattribs={"height": 3})
    hinge = doc.blocks.new("HINGE")
    hinge.add_arc((0, 0), 8, 0, 90)
    hinge.add_line((0, 0), (8, 0))
    door = doc.blocks.new("DR")
    door.add_blockref("HINGE", (0, 0))
    door.add_line((0, 0), (0, 1.5))
    lamp = doc.blocks.new("LAMP")
    lamp.add_circle((0, 0), 2)
    lamp.add_line((-2, -2), (2, 2))
    lamp.add_line((-2, 2), (2, -2))
    for block in (door, lamp):
        block.add_attdef("编号", (0, -3), dxfattribs={"height": 1.5})
        block.add_attdef("型号", (0, -5), dxfattribs={"height": 1.5})


def border(out, x, y, w, h, loose, layer="图框"):
    if loose:
        out.line((x, y), (x + w, y), layer)
        out.line((x + w, y), (x + w, y + h), layer)
        out.line((x + w, y + h), (x, y + h), layer)
        out.line((x, y + h), (x, y), layer)
        return 4
    out.polyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], layer)
    return 1


def inner_border(out, x, y, w, h, s, inset, loose, old):
    x0, y0, x1, y1 = x + inset[0] * s, y + inset[1] * s, x + w - inset[2] * s, y + h - inset[3] * s
    if loose and not old:
        return border(out, x0, y0, x1 - x0, y1 - y0, True, "内框")
    if old:
        out.old_polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], "内框")
    else:
        out.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], "内框", 0.5 * s)
    return 1


def title_block(out, n, x, y, s, name, scale):
    out.placed_insert("TB", (x, y), "图框", [
        (tag, value, (x + 92 * s, y + (2 + 10 * k) * s), 3 * s, 0.0)
        for k, (tag, value) in enumerate([("工程", "某住宅楼"), ("图名", name), ("图号", f"施-{n + 1:05d}"),
                                          ("比例", f"1:{scale}"), ("日期", "2026.12"), ("设计", "李工")])], s)


def notes(out, n, x, y, w, h, s, count, rng):
    made = 0
    for k in range(12):
        out.mtext((x + 20 * s + (k % 2) * w / 2, y + h - 20 * s - (k // 2) * 30 * s), 3 * s, w / 2 - 40 * s,
                  f"{k + 1}. 图中{ROOMS[k % len(ROOMS)]}做法详见说明。\\P施工前应核对尺寸。", "文字")
        made += 1
    for k in range(6):
        cx, cy = x + (30 + 25 * k) * s, y + 90 * s
        out.hatch([[(cx, cy, 0), (cx + 15 * s, cy, 0), (cx + 15 * s, cy + 10 * s, 0), (cx, cy + 10 * s, 0)]],
                  "填充", ANSI31 if k % 2 else None)
        out.circle((cx + 7 * s, cy + 20 * s), 4 * s, "文字")
        made += 2
    while made < count:
        out.text((x + rng.uniform(20 * s, w - 120 * s), y + rng.uniform(120 * s, h - 40 * s)), 2.5 * s,
                 f"说明{made}：按图施工", "文字")
        made += 1


def contents(out, n, x, y, w, h, s, count, rng, loose):
    # The drawing field: inside the inner border, above the title block.
    x0, x1, y0, y1 = x + 35 * s, x + w - 20 * s, y + 75 * s, y + h - 20 * s
    made = 0

    def at(margin=0.0):
        return rng.uniform(x0, max(x0, x1 - margin * s)), rng.uniform(y0, max(y0, y1 - margin * s))

    plan = [("room", 14), ("text", 24), ("mtext", 3), ("hatch", 5), ("circle", 6), ("arc", 3),
            ("door", 5), ("lamp", 3), ("dimension", 6)]
    for kind, number in plan:
        for k in range(number):
            px, py = at(40)
            if kind == "room":
                dx, dy = rng.uniform(10, 38) * s, rng.uniform(10, 38) * s
                if loose:
                    out.bulged_polyline([(px, py + dy, 0), (px, py, 0), (px + dx, py, 0), (px + dx, py + dy, 0)],
                                        "墙", closed=False)
                    out.line((px + dx, py + dy), (px, py + dy), "墙")
                    made += 1
                else:
                    out.polyline([(px, py), (px + dx, py), (px + dx, py + dy), (px, py + dy)], "墙")
            elif kind == "text":
                out.text((px, py), 3 * s, f"{ROOMS[(n + k) % len(ROOMS)]}{k + 1}", "文字")
            elif kind == "mtext":
                out.mtext((px, py), 2.5 * s, 50 * s, "注：\\P1. 未注明墙厚为200。\\P2. 门垛宽100。", "文字")
            elif kind == "hatch":
                out.hatch([[(px, py, 0), (px + 6 * s, py, 0), (px + 6 * s, py + 6 * s, 0), (px, py + 6 * s, 0)]],
                          "填充", ANSI31 if k % 2 else None)
            elif kind == "circle":
                out.circle((px, py), rng.uniform(1, 3) * s, "柱")
            elif kind == "arc":
                out.arc((px, py), rng.uniform(3, 9) * s, 0.0, 180.0, "墙")
            elif kind in ("door", "lamp"):
                rotation = 90.0 * (k % 4)
                block = "DR" if kind == "door" else "LAMP"
                out.placed_insert(block, (px, py), "门窗", [("编号", f"{block}{k + 1}", (px, py - 3 * s), 1.5 * s, 0.0),
                                                          ("型号", f"M{800 + 100 * k}", (px, py - 5 * s), 1.5 * s, 0.0)],
                                  s, rotation)
            else:
                length = rng.uniform(20, 60) * s
                out.line((px, py), (px + length, py), "标注")
                out.text((px + length / 2, py + s), 2 * s, f"{length / s:.0f}", "标注")
                made += 1
            made += 1
    while made < count:
        px, py = at()
        if made % 2:
            out.line((px, py), (min(x1, px + rng.uniform(10, 90) * s), py), "墙")
        else:
            out.line((px, py), (px, min(y1, py + rng.uniform(10, 90) * s)), "墙")
        made += 1


def main():
    fixed_hash_seed()
    out_path = Path(sys.argv[1])
    sheets = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    total = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    blank = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    every = sheets // blank if blank > 0 else 0
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2010")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    for name, colour in (("图框", 7), ("内框", 7), ("墙", 7), ("文字", 3), ("填充", 8), ("柱", 1), ("门窗", 4),
                         ("标注", 2)):
        doc.layers.add(name, color=colour)
    definitions(doc)
    out = Entities(doc)
    rng = random.Random(20261217)
    x = y = row_height = 0.0
    row = 0
    before = None  # the right edge and shorter side of the sheet before on the row
    for n in range(sheets):
        pw, ph = PAPERS[rng.randrange(len(PAPERS))]
        if n % 7 == 3:
            pw, ph = ph, pw  # portrait
        s = SCALES[(n // 3 + row) % len(SCALES)]
        w, h = pw * s, ph * s
        if before:
            # Sheet discovery takes a sheet lying within a hundredth of a larger sheet's shorter
            # side of that sheet's border for one nested in it: a gap no wider is widened.
            right, short = before
            reach = 0.01 * max(short, min(w, h))
            if x - right <= reach:
                x = right + reach + 1000.0
        if x > 0 and x + w > ROW_WIDTH:
            row += 1
            x = (row % 3) * 1500.0
            y += row_height + 2000.0
            row_height = 0.0
        loose = n % 5 == 4
        kind = "notes" if n % 500 == 250 else "sheet"
        if every and n % every == every // 2 and n // every < blank:
            kind = "empty"
            loose = n // every % 2 == 1
        per_sheet = max(80, total // max(1, sheets - blank))
        made = border(out, x, y, w, h, loose)
        if kind != "empty":
            made += inner_border(out, x, y, w, h, s, (3, 3, 3, 3) if kind == "notes" else (25, 10, 10, 10), loose,
                                 old=loose and n % 10 == 9)
            tx, ty = (x + w - 183 * s, y + 3 * s) if kind == "notes" else (x + w - 190 * s, y + 10 * s)
            title_block(out, n, tx, ty, s, "设计说明" if kind == "notes" else f"{n % 40 + 1}层平面图", s)
            made += 1
            if kind == "notes":
                notes(out, n, x, y, w, h, s, per_sheet - made, rng)
            else:
                contents(out, n, x, y, w, h, s, per_sheet - made, rng, loose)
        before = (x + w, min(w, h))
        x += w + 1000.0 * (1 + n % 3)
        row_height = max(row_height, h)
    out.save(doc, out_path)
    print(f"{out_path}: {sheets} sheets, {out.count} entities (attributes not counted)")


if __name__ == "__main__":
    main()
