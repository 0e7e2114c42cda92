#!/usr/bin/python3
"""Writes examples/sample.dxf: a small set of architectural sheets, as a batch plot would find them.

Model space holds eight sheets (A3 and A2 frames as closed polylines) side by side, each with a title
block (a block reference with the attributes 图号, 图名, 版本, 日期) and some drawing; one paper
layout shows the first sheet through a viewport. The file is R2004 in code page 936, as a drawing
saved on a Chinese Windows system is.

Run with Debian's python3 (it has python3-ezdxf):  /usr/bin/python3 examples/make_sample.py
"""
import math
import os
import sys
from pathlib import Path

import ezdxf

OUT = Path(__file__).resolve().parent / "sample.dxf"

PAPER = {"A3": (420.0, 297.0), "A2": (594.0, 420.0)}
SHEETS = [
    ("A3", "JS-01", "总平面图"),
    ("A3", "JS-02", "一层平面图"),
    ("A3", "JS-03", "二层平面图"),
    ("A2", "JS-04", "立面图"),
    ("A2", "JS-05", "剖面图"),
    ("A3", "JS-06", "楼梯详图"),
    ("A3", "JS-07", "门窗表"),
    ("A3", "JS-08", "墙身大样"),
]
TAGS = ("图号", "图名", "版本", "日期")


def rect(space, x, y, w, h, layer):
    return space.add_lwpolyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], close=True,
                                dxfattribs={"layer": layer})


def define_title_block(doc):
    """A 180 x 40 title block whose base point is its lower right corner."""
    blk = doc.blocks.new("TITLE_BLOCK")
    rect(blk, -180, 0, 180, 40, "TK")
    for i, tag in enumerate(TAGS):
        y = 30 - i * 10
        blk.add_line((-180, y), (0, y), dxfattribs={"layer": "TK"})
        blk.add_text(tag, height=3.5, dxfattribs={"insert": (-177, y + 3), "style": "HZ", "layer": "TK"})
        blk.add_attdef(tag, (-150, y + 3), height=3.5,
                       dxfattribs={"style": "HZ", "layer": "TK", "prompt": tag})
    blk.add_line((-155, 0), (-155, 40), dxfattribs={"layer": "TK"})


def draw_content(msp, x, y, w, h, number):
    """Grid lines, columns and labels inside the sheet's border."""
    left, bottom = x + 40, y + 60
    width, height = w - 80, h - 100
    for i in range(5):
        gx = left + i * width / 4
        msp.add_line((gx, bottom), (gx, bottom + height), dxfattribs={"layer": "AXIS"})
        msp.add_circle((gx, bottom - 8), 4, dxfattribs={"layer": "AXIS"})
        msp.add_text(str(i + 1), height=3.5, dxfattribs={"insert": (gx - 1, bottom - 9.5), "layer": "AXIS"})
    for j in range(3):
        gy = bottom + j * height / 2
        msp.add_line((left, gy), (left + width, gy), dxfattribs={"layer": "AXIS"})
    for i in range(5):
        for j in range(3):
            cx, cy = left + i * width / 4, bottom + j * height / 2
            rect(msp, cx - 3, cy - 3, 6, 6, "WALL")
    radius = min(width, height) / 6
    msp.add_arc((left + width / 2, bottom + height / 2), radius, 0, 180 + number * 10,
                dxfattribs={"layer": "WALL"})
    angle = math.radians(15 * number)
    msp.add_line((left, bottom), (left + radius * math.cos(angle), bottom + radius * math.sin(angle)),
                 dxfattribs={"layer": "WALL"})
    msp.add_text(f"说明：本图尺寸以毫米计（{number}）", height=3.5,
                 dxfattribs={"insert": (x + 30, y + 45), "style": "HZ", "layer": "TEXT"})
    msp.add_mtext("{\\fSimSun|b0;设计说明}\\P1. 墙体厚度 240\\P2. 标高以米计",
                  dxfattribs={"insert": (x + 30, y + h - 20), "char_height": 3.5, "width": 100,
                              "layer": "TEXT"})


def main():
    # ezdxf writes some objects in set order; a fixed hash seed makes the file the same every run.
    if os.environ.get("PYTHONHASHSEED") != "0":
        os.execve(sys.executable, [sys.executable, *sys.argv], {**os.environ, "PYTHONHASHSEED": "0"})
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2004", setup=False)
    doc.encoding = "gbk"
    doc.header["$MEASUREMENT"] = 1
    doc.header["$INSUNITS"] = 4
    doc.styles.new("HZ", dxfattribs={"font": "txt.shx", "bigfont": "gbcbig.shx", "width": 0.7})
    doc.layers.add("TK", color=7)
    doc.layers.add("AXIS", color=1, linetype="Continuous")
    doc.layers.add("WALL", color=2)
    doc.layers.add("TEXT", color=3)
    doc.layers.add("DEFPOINTS_OFF", color=8).off()
    define_title_block(doc)
    msp = doc.modelspace()
    x = 0.0
    for number, (paper, drawing_no, title) in enumerate(SHEETS, start=1):
        w, h = PAPER[paper]
        rect(msp, x, 0, w, h, "TK")
        rect(msp, x + 25, 5, w - 30, h - 10, "TK")
        ref = msp.add_blockref("TITLE_BLOCK", (x + w - 5, 5), dxfattribs={"layer": "TK"})
        ref.add_auto_attribs({"图号": drawing_no, "图名": title, "版本": "A", "日期": "2024.05.10"})
        draw_content(msp, x, 0, w, h, number)
        x += w + 100
    doc.layouts.rename("Layout1", "布局1")
    layout = doc.layouts.get("布局1")
    layout.page_setup(size=(420, 297), margins=(5, 5, 5, 5), units="mm")
    layout.add_viewport(center=(210, 148.5), size=(400, 283), view_center_point=(210, 148.5),
                        view_height=297)
    doc.saveas(OUT)


if __name__ == "__main__":
    main()
