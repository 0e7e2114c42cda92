#!/usr/bin/python3
"""Writes the plot benchmark's drawing: one A3 sheet (420 x 297) as a plotted drawing sheet looks.

Model space holds the sheet's frame (a closed polyline at 0,0 to 420,297 with an inner border), 600
lines on four layers in four colours (a plan's walls, axes, hatching strokes and dimensions), and 40
Chinese texts (room names, notes and a title block) in a text style whose font is a TrueType CJK
font name. The file is R2010 in code page 936. `sheet_entities` gives the same sheet as plain
records, so that make_sheets.py can repeat it.

Run with Debian's python3 (it has python3-ezdxf):  /usr/bin/python3 make_plot_sheet.py OUT.dxf
"""
import random
import sys

import ezdxf

LAYERS = {"墙": 7, "轴线": 1, "填充": 8, "标注": 3}
WORDS = ["客厅", "卧室", "厨房", "卫生间", "阳台", "书房", "餐厅", "走廊", "楼梯间", "储藏室"]
STYLE = "仿宋"
WIDTH, HEIGHT = 420, 297


def sheet_entities(rng, line_count=600):
    """The sheet's entities at the origin, in drawing order, as tuples:
    ("frame", points, layer, width), ("line", start, end, layer, linetype or None) and
    ("text", insert, height, value, layer)."""
    out = [("frame", [(0, 0), (WIDTH, 0), (WIDTH, HEIGHT), (0, HEIGHT)], "墙", 0.0),
           ("frame", [(25, 5), (415, 5), (415, 292), (25, 292)], "墙", 0.7)]
    lines = []
    # Walls: a grid of rooms.
    for x in range(40, 330, 48):
        lines.append(("line", (x, 40), (x, 270), "墙", None))
    for y in range(40, 280, 46):
        lines.append(("line", (40, y), (328, y), "墙", None))
    # Axes, dash-dotted.
    for x in range(40, 330, 48):
        lines.append(("line", (x, 30), (x, 280), "轴线", "DASHDOT"))
    del lines[line_count:]
    # Dimensions and short strokes until the count.
    while len(lines) < line_count:
        x = rng.uniform(30, 330)
        y = rng.uniform(30, 280)
        layer = "填充" if len(lines) % 3 else "标注"
        lines.append(("line", (x, y), (x + rng.uniform(-12, 12), y + rng.uniform(-12, 12)), layer, None))
    out += lines

    texts = []
    for i, x in enumerate(range(52, 330, 48)):
        for j, y in enumerate(range(52, 270, 46)):
            if len(texts) < 30:
                texts.append(("text", (x, y), 3.5, WORDS[(i + j) % len(WORDS)] + str(len(texts) + 1), "标注"))
    notes = ["说明：", "1. 本图尺寸以毫米计。", "2. 墙体厚度详见结构图。", "3. 门窗编号见门窗表。",
             "设计单位：某建筑设计院", "工程名称：住宅楼", "图名：一层平面图", "图号：JS-01",
             "比例：1:100", "日期：2026年12月"]
    for k, note in enumerate(notes):
        insert = (340, 250 - 8 * k) if k < 4 else (345, 60 - 5 * (k - 4))
        texts.append(("text", insert, 4.0 if k < 4 else 3.0, note, "标注"))
    return out + texts


def new_drawing():
    """An empty R2010 drawing in code page 936 with the sheet's layers and text style."""
    doc = ezdxf.new("R2010")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    doc.styles.add(STYLE, font="simsun.ttf")
    for name, colour in LAYERS.items():
        doc.layers.add(name, color=colour)
    return doc


def main(path):
    doc = new_drawing()
    msp = doc.modelspace()
    for entity in sheet_entities(random.Random(20261214)):
        if entity[0] == "frame":
            _, points, layer, width = entity
            attribs = {"layer": layer}
            if width:
                attribs["const_width"] = width
            msp.add_lwpolyline(points, close=True, dxfattribs=attribs)
        elif entity[0] == "line":
            _, start, end, layer, linetype = entity
            attribs = {"layer": layer}
            if linetype:
                attribs["linetype"] = linetype
            msp.add_line(start, end, dxfattribs=attribs)
        else:
            _, insert, height, value, layer = entity
            msp.add_text(value, dxfattribs={"layer": layer, "height": height, "style": STYLE, "insert": insert})
    doc.saveas(path, encoding="gbk")


if __name__ == "__main__":
    main(sys.argv[1])
