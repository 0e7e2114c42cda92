"""Reads the books of the spreadsheet reports as an outside program would and checks their cells,
cached formula results, number formats, merges, fills, borders, column widths and row heights.

check_reports.py stats FILE NAME... (the papers' display names, smallest area first)
check_reports.py filelist FILE PAPER... (the sheets' paper names, in row order)
check_reports.py filelist-empty FILE
check_reports.py catalogue-1-3-8 FILE
check_reports.py catalogue-0-7-9 FILE PAPER...
check_reports.py papercount FILE PAPER=SHEETS... (the batch to paper's count, in row order)"""
import sys

import openpyxl

TITLE_FILL = "FFC6E0B4"
HEADER_FILL = "FFFFF2CC"
SUMMARY_FILL = "FFDCDCDC"


def shown_width(stored):
    """The width the application shows for the width the file stores (5 pixels of padding)."""
    return round((stored * 7 - 5) / 7, 2)


def sides(cell):
    b = cell.border
    return (b.left.style, b.top.style, b.right.style, b.bottom.style)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_title(sheet, name, last_column, text):
    check(sheet.title == name, sheet.title)
    check(f"A1:{last_column}1" in [str(m) for m in sheet.merged_cells.ranges], sheet.merged_cells.ranges)
    check(sheet["A1"].value == text, sheet["A1"].value)
    check(sheet["A1"].font.b and sheet["A1"].font.sz == 14, sheet["A1"].font)
    check(sheet["A1"].fill.fgColor.rgb == TITLE_FILL, sheet["A1"].fill.fgColor.rgb)
    check(sheet.row_dimensions[1].height == 30, sheet.row_dimensions[1].height)


def check_fitted_widths(sheet, columns):
    """Widths after the capped fit: whole numbers, at most 200."""
    widths = {}
    for column in columns:
        width = shown_width(sheet.column_dimensions[column].width)
        check(width == int(width) and 6 <= width <= 200, (column, width))
        widths[column] = width
    return widths


def stats(path, names):
    values = openpyxl.load_workbook(path, data_only=True).active
    formulas = openpyxl.load_workbook(path).active
    check_title(values, "纸张统计", "G", "Zenkor批量打印---纸张统计")
    merges = sorted(str(m) for m in values.merged_cells.ranges)
    check(merges == sorted(["A1:G1", "A2:A3", "B2:B3", "C2:C3", "D2:E2"]), merges)
    check(shown_width(values.column_dimensions["A"].width) == 8, values.column_dimensions["A"].width)
    for column in "BCDEFG":
        check(shown_width(values.column_dimensions[column].width) == 15, column)
    header = {"A2": "序 号", "B2": "纸张规格", "C2": "张 数", "D2": "折合成A4", "F2": "A4单价： ",
              "D3": "单张折合系数", "E3": "折合张数", "F3": "单 价", "G3": "小 计"}
    for address, text in header.items():
        check(values[address].value == text, (address, values[address].value))
        check(values[address].fill.fgColor.rgb == HEADER_FILL, address)
    check(values["G2"].value == 5 and values["G2"].number_format == "0.00", values["G2"].value)
    check(values["G2"].font.color.rgb == "FFFF0000" and values["G2"].font.b, values["G2"].font)
    check(values["G2"].alignment.horizontal == "left", values["G2"].alignment)
    check(values["F2"].alignment.horizontal == "right", values["F2"].alignment)
    # The price label has no frame of its own; the header block's frame is medium.
    check(sides(values["F2"]) == (None, "medium", None, None), sides(values["F2"]))
    # 15 is the default height, which the file need not store.
    check((values.row_dimensions[2].height or 15) == 15 and (values.row_dimensions[3].height or 15) == 15,
          "header height")

    counts = [1, 3, 2, 1]
    factors = [1, 2, 2, 8]
    for i, (name, count, factor) in enumerate(zip(names, counts, factors)):
        row = i + 4
        check(values[f"A{row}"].value == i + 1 and values[f"A{row}"].number_format == "00", row)
        check(values[f"B{row}"].value == name, (row, values[f"B{row}"].value, name))
        check(values[f"C{row}"].value == count and values[f"C{row}"].number_format == "0", row)
        check(values[f"D{row}"].value == factor and values[f"D{row}"].number_format == "0", row)
        check(formulas[f"E{row}"].value == f"=C{row}*D{row}", formulas[f"E{row}"].value)
        check(formulas[f"F{row}"].value == f"=G2*D{row}", formulas[f"F{row}"].value)
        check(formulas[f"G{row}"].value == f"=F{row}*C{row}", formulas[f"G{row}"].value)
        check(values[f"E{row}"].value == count * factor, (row, values[f"E{row}"].value))
        check(values[f"F{row}"].value == 5 * factor and values[f"F{row}"].number_format == "0.00", row)
        check(values[f"G{row}"].value == 5 * factor * count, (row, values[f"G{row}"].value))
        check(values.row_dimensions[row].height == 19, row)
        check(values[f"B{row}"].font.b is not True, row)
    last = 3 + len(names)
    summary = last + 1
    check(values[f"A{summary}"].value == "汇 总 ", values[f"A{summary}"].value)
    check(formulas[f"C{summary}"].value == f"=SUM(C4:C{last})", formulas[f"C{summary}"].value)
    check(formulas[f"E{summary}"].value == f"=SUM(E4:E{last})", formulas[f"E{summary}"].value)
    check(formulas[f"G{summary}"].value == f"=SUM(G4:G{last})", formulas[f"G{summary}"].value)
    check(values[f"C{summary}"].value == 7, values[f"C{summary}"].value)
    check(values[f"E{summary}"].value == 19 and values[f"E{summary}"].number_format == "0", "E summary")
    check(values[f"G{summary}"].value == 95 and values[f"G{summary}"].number_format == "0.00", "G summary")
    for column in "ABCDEFG":
        cell = values[f"{column}{summary}"]
        check(cell.fill.fgColor.rgb == SUMMARY_FILL and cell.font.b, column)
        check(cell.alignment.horizontal == "center", column)
        check(sides(cell)[1] == "medium" and sides(cell)[3] == "medium", (column, sides(cell)))
    check(values.row_dimensions[summary].height == 19, "summary height")
    # A body cell inside the blocks is framed thin; the outer frames of B:C and D:E are medium.
    check(sides(values["F5"]) == ("thin",) * 4, sides(values["F5"]))
    check(sides(values["B5"])[0] == "medium" and sides(values["C5"])[2] == "medium", "B:C frame")
    check(sides(values["D5"])[0] == "medium" and sides(values["E5"])[2] == "medium", "D:E frame")


FILE_LIST_HEADERS = ["序 号", "文 件 名", "纸 张", "比 例", "图 号", "版 次", "日 期", "图 名"]


def file_list(path, papers):
    sheet = openpyxl.load_workbook(path).active
    check_title(sheet, "文件清单", "H", "Zenkor批量打印---文件清单")
    for column, text in zip("ABCDEFGH", FILE_LIST_HEADERS):
        cell = sheet[f"{column}2"]
        check(cell.value == text and cell.font.b and cell.fill.fgColor.rgb == HEADER_FILL, (column, cell.value))
    check(sheet.row_dimensions[2].height == 19, "header height")
    rows = [
        ["S-01_A_总平面图+一期.pdf", papers[0], "1:100", "S-01", "A", "2024.05", "总平面图  一期"],
        ["S-02.pdf", papers[1], "1:100", "S-02", "B", "2024.06", "001"],
        ["S-03.pdf", papers[2], "2:1", "S-03", "C", "2024.07", "很" * 150],
    ]
    for i, expected in enumerate(rows):
        row = i + 3
        check(sheet[f"A{row}"].value == i + 1 and sheet[f"A{row}"].number_format == "00", row)
        got = [sheet[f"{column}{row}"].value for column in "BCDEFGH"]
        check(got == expected, (row, got))
        scale = sheet[f"D{row}"]
        check(scale.number_format == "@" and scale.data_type == "s", (row, scale.number_format))
        check(sheet.row_dimensions[row].height == 19, row)
        check(sides(sheet[f"B{row}"])[0] == "thin", row)
    check(sides(sheet["A3"])[0] == "medium" and sides(sheet["H5"])[2] == "medium", "body frame")
    widths = check_fitted_widths(sheet, "ABCDEFGH")
    check(widths["H"] == 200, widths)
    check(widths["B"] > widths["A"] and widths["B"] > widths["D"], widths)


def file_list_empty(path):
    sheet = openpyxl.load_workbook(path).active
    check_title(sheet, "文件清单", "H", "Zenkor批量打印---文件清单")
    check([sheet[f"{c}2"].value for c in "ABCDEFGH"] == FILE_LIST_HEADERS, "headers")
    check(sheet.max_row == 2, sheet.max_row)
    check(3 not in sheet.row_dimensions or sheet.row_dimensions[3].height is None, "no body styling")


def catalogue_1_3_8(path):
    sheet = openpyxl.load_workbook(path).active
    check_title(sheet, "目 录", "C", "Zenkor批量打印---目 录")
    check([sheet[f"{c}2"].value for c in "ABC"] == ["图 号", "图 名", "比 例"], "headers")
    check(sheet.max_column == 3, sheet.max_column)
    rows = [["S-01", "总平面图  一期", "1:100"], ["S-02", "001", "1:100"], ["S-03", "很" * 150, "2:1"]]
    for i, expected in enumerate(rows):
        row = i + 3
        check([sheet[f"{c}{row}"].value for c in "ABC"] == expected, (row, expected))
        check(sheet[f"C{row}"].number_format == "@", row)
    widths = check_fitted_widths(sheet, "ABC")
    check(widths["B"] == 200, widths)


def catalogue_0_7_9(path, papers):
    sheet = openpyxl.load_workbook(path).active
    check_title(sheet, "目 录", "C", "Zenkor批量打印---目 录")
    check(sheet["A2"].value == "序 号" and sheet["B2"].value == "图 幅", "headers")
    # A kind without a header: the cell is only framed.
    check(sheet["C2"].value is None and sides(sheet["C2"])[0] == "thin", sides(sheet["C2"]))
    for i, paper in enumerate(papers):
        row = i + 3
        check(sheet[f"A{row}"].value == i + 1 and sheet[f"A{row}"].number_format == "00", row)
        check(sheet[f"B{row}"].value == paper, (row, sheet[f"B{row}"].value))
        check(sheet[f"C{row}"].value is None and sides(sheet[f"C{row}"])[0] == "thin", row)
    check_fitted_widths(sheet, "ABC")


def paper_count(path, rows):
    values = openpyxl.load_workbook(path, data_only=True).active
    formulas = openpyxl.load_workbook(path).active
    check_title(values, "纸张统计", "E", "Zenkor批量打印---纸张统计")
    widths = {"A": 8, "B": 20, "C": 15, "D": 15, "E": 15}
    for column, width in widths.items():
        check(shown_width(values.column_dimensions[column].width) == width, (column, width))
    headers = ["序 号", "纸张规格", "张 数", "单 价", "小 计"]
    for column, text in zip("ABCDE", headers):
        cell = values[f"{column}2"]
        check(cell.value == text and cell.font.b and cell.fill.fgColor.rgb == HEADER_FILL, (column, cell.value))
        check(cell.alignment.horizontal == "center", column)
    check(values.row_dimensions[2].height == 19, "header height")
    total = 0
    for i, entry in enumerate(rows):
        name, sheets = entry.rsplit("=", 1)
        sheets = int(sheets)
        total += sheets
        row = i + 3
        check(values[f"A{row}"].value == i + 1 and values[f"A{row}"].number_format == "00", row)
        check((values[f"B{row}"].value or "") == name, (row, values[f"B{row}"].value, name))
        check(values[f"C{row}"].value == sheets and values[f"C{row}"].number_format == "0", row)
        check(values[f"D{row}"].value == 5 and values[f"D{row}"].number_format == "0.00", row)
        check(values[f"D{row}"].font.color.rgb == "FFFF0000" and not values[f"D{row}"].font.b, row)
        check(formulas[f"E{row}"].value == f"=C{row}*D{row}", formulas[f"E{row}"].value)
        check(values[f"E{row}"].value == 5 * sheets and values[f"E{row}"].number_format == "0.00", row)
        check(values.row_dimensions[row].height == 19, row)
        check(sides(values[f"B{row}"])[1] == "thin" or row == 3, sides(values[f"B{row}"]))
    last = 2 + len(rows)
    summary = last + 1
    check(values[f"A{summary}"].value == "汇 总 ", values[f"A{summary}"].value)
    check(formulas[f"C{summary}"].value == f"=SUM(C3:C{last})", formulas[f"C{summary}"].value)
    check(formulas[f"E{summary}"].value == f"=SUM(E3:E{last})", formulas[f"E{summary}"].value)
    check(values[f"C{summary}"].value == total, values[f"C{summary}"].value)
    check(values[f"E{summary}"].value == 5 * total, values[f"E{summary}"].value)
    for column in "ABCDE":
        cell = values[f"{column}{summary}"]
        check(cell.fill.fgColor.rgb == SUMMARY_FILL and cell.font.b, column)
        check(sides(cell)[1] == "medium" and sides(cell)[3] == "medium", (column, sides(cell)))
    check(values.row_dimensions[summary].height == 19, "summary height")


mode, path, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
{"stats": lambda: stats(path, rest), "filelist": lambda: file_list(path, rest),
 "filelist-empty": lambda: file_list_empty(path), "catalogue-1-3-8": lambda: catalogue_1_3_8(path),
 "catalogue-0-7-9": lambda: catalogue_0_7_9(path, rest), "papercount": lambda: paper_count(path, rest)}[mode]()
print("report checked:", mode, path)
