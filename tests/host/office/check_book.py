"""Reads a book the host's spreadsheet application saved, as an outside program would, and checks
the cells, cached formula results, merges, formats, fonts, fills, borders, widths and heights."""
import sys

import openpyxl



def shown_width(stored):
    """The column width the application shows (in characters of the default font) for the width
    the file stores, which adds the cell padding of 5 pixels to 7-pixel characters."""
    return round((stored * 7 - 5) / 7, 1)


path = sys.argv[1]
values = openpyxl.load_workbook(path, data_only=True)
formulas = openpyxl.load_workbook(path)
sheet = values.active
raw = formulas.active

assert sheet.title == "纸张统计", sheet.title
assert sheet["A1"].value == "标题"
assert sheet["B1"].value is None
assert [str(m) for m in sheet.merged_cells.ranges] == ["A1:C1"], sheet.merged_cells.ranges
assert sheet["A1"].fill.fgColor.rgb == "FFC6E0B4", sheet["A1"].fill.fgColor.rgb
assert sheet["A1"].font.b and sheet["A1"].font.sz == 14
assert sheet["A2"].value == 3 and sheet["A2"].number_format == "00"
assert sheet["B2"].value == 0.125 and sheet["B2"].number_format == "0.000"
assert raw["C2"].value == "=A2*B2", raw["C2"].value
assert sheet["C2"].value == 0.375, sheet["C2"].value
assert sheet["C2"].font.color.rgb == "FFFF0000", sheet["C2"].font.color.rgb
assert sheet["C2"].alignment.horizontal == "left" and sheet["C2"].alignment.vertical == "center"
assert sheet["A3"].value == "1:100" and sheet["A3"].number_format == "@"
# The block's outer frame is medium, the single cell inside it thin on every side.
assert sheet["A2"].border.left.style == "medium" and sheet["A2"].border.top.style == "medium"
assert sheet["C3"].border.right.style == "medium" and sheet["C3"].border.bottom.style == "medium"
assert sheet["A2"].border.right.style is None
b2 = sheet["B2"].border
assert (b2.left.style, b2.top.style, b2.right.style, b2.bottom.style) == ("thin",) * 4, b2
assert shown_width(sheet.column_dimensions["B"].width) == 15, sheet.column_dimensions["B"].width
assert sheet.row_dimensions[1].height == 30
print("book checked:", path)
