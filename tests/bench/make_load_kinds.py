#!/usr/bin/python3
"""Writes the drawings of the loading benchmark, one of each kind, 200,000 model-space entities by
default (attributes, vertices and sequence ends not counted), R2010 (UTF-8, code page 936 named):

- texts:   text-heavy: 55 % single-line texts (Chinese, several styles, some turned and aligned),
           30 % multiline texts of several paragraphs with formatting codes, 15 % lines;
- blocks:  block-heavy: 40 symbol blocks that nest two base blocks each and ask for two attributes,
           10 assemblies that nest three symbols each and ask for one; 40 % references to symbols
           and 10 % to assemblies (scaled, turned, their attributes filled in), 50 % lines,
           circles, arcs and light polylines;
- hatches: hatch- and polyline-heavy: 30 % hatches (solid and ANSI31, one or two loops, some with
           arcs), 45 % light polylines (bulges, widths), 15 % old-style 2D polylines (a vertex
           record each), 10 % lines.

Usage: /usr/bin/python3 tests/bench/make_load_kinds.py KIND OUT.dxf [COUNT]
"""
import math
import random
import sys
from pathlib import Path

import ezdxf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dxf_text import Entities, fixed_hash_seed  # noqa: E402

WORDS = ["客厅", "卧室", "厨房", "卫生间", "阳台", "书房", "餐厅", "走廊", "楼梯间", "储藏室", "设备间", "机房"]
STYLES = ["仿宋", "黑体", "Standard"]
ANSI31 = ("ANSI31", 0.0, 20.0, [(45.0, (0.0, 0.0), (-44.90128, 44.90128), [])])


def new_drawing():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2010")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    doc.styles.add("仿宋", font="simfang.ttf")
    doc.styles.add("黑体", font="simhei.ttf")
    for name, colour in (("墙", 7), ("文字", 3), ("设备", 4), ("填充", 8), ("轮廓", 2)):
        doc.layers.add(name, color=colour)
    return doc


def place(i, pitch=60.0, columns=600):
    return (i % columns) * pitch, (i // columns) * pitch


def texts(out, count, rng):
    for i in range(count):
        x, y = place(i)
        k = i % 20
        word = WORDS[i % len(WORDS)]
        if k < 11:
            if k % 4 == 0:
                out.aligned_text((x + 20, y + 10), 3.5, f"{word}{i}", "文字", STYLES[i % 3], rotation=(i % 8) * 45.0)
            else:
                out.text((x, y), 2.5 + k % 3, f"{i}号{word}（净面积 {rng.uniform(5, 40):.1f} m²）", "文字",
                         STYLES[i % 3])
        elif k < 17:
            lines = [f"\\fSimSun|b0|i0;{n + 1}. 本层{word}地面做法见{i % 97}号节点，墙面刷乳胶漆两遍。"
                     for n in range(1 + i % 6)]
            out.mtext((x, y + 50), 2.5, 55.0, "说明：\\P" + "\\P".join(lines), "文字", STYLES[i % 2],
                      rotation=0.0 if i % 7 else 90.0)
        else:
            out.line((x, y), (x + 50, y), "墙")


def symbol_blocks(doc):
    for n in range(10):
        base = doc.blocks.new(f"BASE_{n}")
        base.add_line((0, 0), (4 + n, 0))
        base.add_line((0, 0), (0, 3 + n))
        base.add_circle((2, 2), 1 + n / 10)
    for n in range(40):
        sym = doc.blocks.new(f"SYM_{n}")
        sym.add_lwpolyline([(0, 0), (12, 0), (12, 8), (0, 8)], close=True)
        sym.add_arc((6, 4), 3, 0, 180)
        sym.add_blockref(f"BASE_{n % 10}", (1, 1))
        sym.add_blockref(f"BASE_{(n + 3) % 10}", (7, 1), dxfattribs={"rotation": 90})
        sym.add_attdef("编号", (0, -3), dxfattribs={"height": 1.5})
        sym.add_attdef("型号", (0, -5), dxfattribs={"height": 1.5})
    for n in range(10):
        asm = doc.blocks.new(f"ASM_{n}")
        for k in range(3):
            asm.add_blockref(f"SYM_{(n * 3 + k) % 40}", (k * 15, 0), dxfattribs={"xscale": 1, "yscale": 1})
        asm.add_line((0, -8), (45, -8))
        asm.add_attdef("名称", (0, -12), dxfattribs={"height": 2.0})


def turned(at, scale, rotation, local):
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    x, y = local[0] * scale, local[1] * scale
    return at[0] + x * c - y * s, at[1] + x * s + y * c


def blocks(out, count, rng):
    for i in range(count):
        x, y = place(i)
        k = i % 10
        if k < 4:
            scale, rotation = (1.0, 0.0) if i % 3 else (1.5, (i % 4) * 90.0)
            n = i % 40
            out.placed_insert(f"SYM_{n}", (x, y), "设备",
                              [("编号", f"D-{i}", turned((x, y), scale, rotation, (0, -3)), 1.5 * scale, rotation),
                               ("型号", f"{WORDS[n % len(WORDS)]}{n}型", turned((x, y), scale, rotation, (0, -5)),
                                1.5 * scale, rotation)],
                              scale, rotation)
        elif k == 4:
            rotation = (i % 8) * 45.0
            out.placed_insert(f"ASM_{i % 10}", (x, y), "设备",
                              [("名称", f"组合{i}", turned((x, y), 1.0, rotation, (0, -12)), 2.0, rotation)],
                              1.0, rotation)
        elif k < 7:
            out.line((x, y), (x + rng.uniform(10, 50), y + rng.uniform(-5, 5)), "墙")
        elif k == 7:
            out.circle((x + 20, y + 20), rng.uniform(2, 15), "轮廓")
        elif k == 8:
            out.arc((x + 20, y + 20), rng.uniform(5, 20), 30.0, 210.0, "轮廓")
        else:
            out.bulged_polyline([(x, y, 0), (x + 30, y, 0.4), (x + 30, y + 20, 0), (x, y + 20, 0)], "轮廓")


def loop(x, y, w, h, rng, arcs):
    points = [(x, y, 0.0), (x + w, y, 0.0), (x + w, y + h, 0.0), (x + w / 2, y + h * 1.2, 0.0), (x, y + h, 0.0)]
    if arcs:
        points[1] = (x + w, y, 0.5)
    return points[:5 if rng.random() < 0.5 else 4]


def hatches(out, count, rng):
    for i in range(count):
        x, y = place(i)
        k = i % 20
        if k < 6:
            loops = [loop(x, y, 40, 30, rng, i % 3 == 0)]
            if i % 4 == 0:
                loops.append([(x + 10, y + 10, 0.0), (x + 20, y + 10, 0.0), (x + 20, y + 20, 0.0), (x + 10, y + 20, 0.0)])
            out.hatch(loops, "填充", None if i % 2 else ANSI31)
        elif k < 15:
            n = 4 + i % 9
            points = [(x + 25 + 20 * math.cos(2 * math.pi * j / n), y + 25 + 20 * math.sin(2 * math.pi * j / n),
                       0.3 if j % 3 == 0 else 0.0) for j in range(n)]
            out.bulged_polyline(points, "轮廓", closed=i % 5 != 0, width=0.5 if i % 7 == 0 else 0.0)
        elif k < 18:
            out.old_polyline([(x, y), (x + 40, y), (x + 40, y + 25), (x + 20, y + 35), (x, y + 25)], "墙")
        else:
            out.line((x, y), (x + 45, y + rng.uniform(-3, 3)), "墙")


KINDS = {"texts": texts, "blocks": blocks, "hatches": hatches}


def main():
    fixed_hash_seed()
    if len(sys.argv) < 3 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    kind, path = sys.argv[1], Path(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 200_000
    doc = new_drawing()
    if kind == "blocks":
        symbol_blocks(doc)
    out = Entities(doc)
    KINDS[kind](out, count, random.Random(20261216))
    out.save(doc, path)
    print(f"{path}: {kind}, {out.count} model-space entities")


if __name__ == "__main__":
    main()
