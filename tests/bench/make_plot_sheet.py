#!/usr/bin/python3
"""Writes the plot benchmark's drawing: one A3 sheet (420 x 297) as a plotted drawing sheet looks.

Model space holds the sheet's frame (a closed polyline at 0,0 to 420,297 with an inner border), 600
lines on four layers in four colours (a plan's walls, axes, hatching strokes and dimensions), and 40
Chinese texts (room names, notes and a title block) in a text style whose font is a TrueType CJK
font name. The file is R2010 in code page 936.

Run with Debian's python3 (it has python3-ezdxf):  /usr/bin/python3 make_plot_sheet.py OUT.dxf
"""
import random
import sys

import ezdxf

LAYERS = {"墙": 7, "轴线": 1, "填充": 8, "标注": 3}
WORDS = ["客厅", "卧室", "厨房", "卫生间", "阳台", "书房", "餐厅", "走廊", "楼梯间", "储藏室"]


def main(path):
    random.seed(20261214)
    doc = ezdxf.new("R2010")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.header["$INSUNITS"] = 4
    doc.styles.add("仿宋", font="simsun.ttf")
    for name, colour in LAYERS.items():
        doc.layers.add(name, color=colour)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True, dxfattribs={"layer": "墙"})
    msp.add_lwpolyline([(25, 5), (415, 5), (415, 292), (25, 292)], close=True,
                       dxfattribs={"layer": "墙", "const_width": 0.7})

    lines = 0
    # Walls: a grid of rooms.
    for x in range(40, 330, 48):
        msp.add_line((x, 40), (x, 270), dxfattribs={"layer": "墙"})
        lines += 1
    for y in range(40, 280, 46):
        msp.add_line((40, y), (328, y), dxfattribs={"layer": "墙"})
        lines += 1
    # Axes, dash-dotted.
    for x in range(40, 330, 48):
        msp.add_line((x, 30), (x, 280), dxfattribs={"layer": "轴线", "linetype": "DASHDOT"})
        lines += 1
    # Dimensions and short strokes until 600 lines.
    while lines < 600:
        x = random.uniform(30, 330)
        y = random.uniform(30, 280)
        layer = "填充" if lines % 3 else "标注"
        msp.add_line((x, y), (x + random.uniform(-12, 12), y + random.uniform(-12, 12)),
                     dxfattribs={"layer": layer})
        lines += 1

    texts = 0
    for i, x in enumerate(range(52, 330, 48)):
        for j, y in enumerate(range(52, 270, 46)):
            if texts >= 30:
                break
            msp.add_text(WORDS[(i + j) % len(WORDS)] + str(texts + 1),
                         dxfattribs={"layer": "标注", "height": 3.5, "style": "仿宋", "insert": (x, y)})
            texts += 1
    notes = ["说明：", "1. 本图尺寸以毫米计。", "2. 墙体厚度详见结构图。", "3. 门窗编号见门窗表。",
             "设计单位：某建筑设计院", "工程名称：住宅楼", "图名：一层平面图", "图号：JS-01",
             "比例：1:100", "日期：2026年12月"]
    for k, note in enumerate(notes):
        msp.add_text(note, dxfattribs={"layer": "标注", "height": 4.0 if k < 4 else 3.0, "style": "仿宋",
                                       "insert": (340 if k < 4 else 345, 250 - 8 * k if k < 4 else 60 - 5 * (k - 4))})
        texts += 1
    assert lines == 600 and texts == 40
    doc.saveas(path, encoding="gbk")


if __name__ == "__main__":
    main(sys.argv[1])
