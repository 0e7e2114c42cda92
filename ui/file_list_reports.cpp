/*
 * Writes two spreadsheet reports on a set of frame sheets: a file list with eight fixed columns
 * and a catalogue whose columns come from the library's settings. Both put the title in row 1, the
 * headers in row 2 and one sheet per row from row 3, and share the helpers for framing, styling
 * and finishing. The writer works on its current selection, so each helper selects a cell or block
 * before it formats or fills it.
 */
#include "ui/file_list_reports.h"

#include "host/gui/message_box.h"
#include "ranges/frame_sheets.h"
#include "ranges/paper.h"
#include "ranges/paper_fitting.h"
#include "ranges/tk_library.h"
#include "shell/messages.h"
#include "ui/spreadsheet_writer.h"

namespace {

constexpr COLORREF kTitle_Fill = 11854022;
constexpr COLORREF kHeader_Fill = 13431551;

// The joiner of the lines of a multi-line field text.
const CString kLine_Joiner = CString("[++}");

// Works on a copy, so the sheet's own text keeps its joiners. With two blanks as separator, A[++}B
// becomes A  B.
CString Joined_With(const CString& text, const CString& separator) {
    CString result = text;
    result.Replace(kLine_Joiner, separator);
    return result;
}

// Leaves the cell selected, and callers rely on this when they set a format or a value next.
void Framed_Cell(Spreadsheet_Writer& writer, int column, int row) {
    writer.Select_Range(column, row);
    writer.Set_Borders(1, 2, 1);
}

void Framed_Text(Spreadsheet_Writer& writer, int column, int row, const CString& text) {
    Framed_Cell(writer, column, row);
    writer.Put_Text(text);
}

// Row 1: the title merged over the report's columns.
void Title_Row(Spreadsheet_Writer& writer, int columns, const CString& title) {
    writer.Select_Range(1, 1, columns, 1);
    writer.Merge();
    writer.Put_Text(title);
    writer.Style_Block(1, 14, 30);
    writer.Set_Fill_Colour(kTitle_Fill);
}

void Style_Header(Spreadsheet_Writer& writer, int columns) {
    writer.Select_Range(1, 2, columns, 2);
    writer.Style_Block(1, 11, 19);
    writer.Set_Fill_Colour(kHeader_Fill);
}

// A report without rows has no body styling.
void Style_Body(Spreadsheet_Writer& writer, int columns, int rows) {
    if (rows > 0) {
        // Ten sheets fill rows 3 to 12, hence the offset of 2 on the last row.
        writer.Select_Range(1, 3, columns, rows + 2);
        writer.Style_Block(0, 11, 19);
    }
}

// Runs after all cells are written, because the column fit depends on their contents; the workbook
// is shown last.
void Finish(Spreadsheet_Writer& writer, int columns) {
    writer.Fit_Columns_Capped(1, columns, 5);
    writer.Activate_First_Sheet();
    writer.Show();
}

// Kind 0 is the running number, 1 to 6 are the sheet's texts 0 to 5, 7 is the paper and 8 the
// scale. Another kind leaves a framed, empty cell, just as its header stays empty.
void Catalogue_Cell(Spreadsheet_Writer& writer, int kind, int column, int row, int number,
                    Plot_Drawing2& sheet) {
    Framed_Cell(writer, column, row);
    switch (kind) {
    case 0:
        // The value remains a number and is only displayed with two digits, 7 as 07.
        writer.Set_Number_Format(CString("00"));
        writer.Put_Value(number);
        break;
    case 1:
        writer.Put_Text(sheet.Texts[0]);
        break;
    case 2:
        writer.Put_Text(sheet.Texts[1]);
        break;
    case 3:
        writer.Put_Text(Joined_With(sheet.Texts[2], CString("  ")));
        break;
    case 4:
        writer.Put_Text(sheet.Texts[3]);
        break;
    case 5:
        writer.Put_Text(sheet.Texts[4]);
        break;
    case 6:
        writer.Put_Text(sheet.Texts[5]);
        break;
    case 7:
        writer.Put_Text(Sheet_Paper_Display_Name(sheet));
        break;
    case 8:
        // The text format has to precede the text, or a spreadsheet may read a scale such as 1:50
        // as a time.
        writer.Set_Number_Format(CString("@"));
        writer.Put_Text(Scale_Text(sheet.Plot_Scale));
        break;
    default:
        break;
    }
}

} // namespace

CString Catalogue_Header(int kind) {
    static const char* const kHeaders[9] = {"序 号", "图 号", "版 次", "图 名", "日 期",
                                            "信息1", "信息2", "图 幅", "比 例"};
    // An unknown kind yields an empty string, which Catalogue_Report takes as a header cell to
    // leave blank.
    return kind >= 0 && kind <= 8 ? CString(kHeaders[kind]) : CString();
}

CString Sheet_Paper_Display_Name(Plot_Drawing2& sheet) {
    // The paper starts with the A4 sides in millimetres before Compute_Paper works on it.
    MyPaper paper(297, 210);
    sheet.Compute_Paper(paper);
    return paper.Display_Name(false, false);
}

void File_List_Report(Frame_Sheet_Set& set) {
    Spreadsheet_Writer writer;
    // If the writer cannot be opened, the report ends without a message.
    if (!writer.Open())
        return;
    writer.Name_First_Sheet(CString("文件清单"));
    const int widths[8] = {8, 50, 10, 10, 10, 10, 15, 50};
    for (int column = 1; column <= 8; ++column) {
        // Widths are set through the cells of row 1 while that row is still unmerged; Title_Row
        // merges it afterwards.
        writer.Select_Range(column, 1);
        writer.Set_Column_Width(widths[column - 1]);
    }
    Title_Row(writer, 8, CString("Zenkor批量打印---文件清单"));
    const char* const headers[8] = {"序 号", "文 件 名", "纸 张", "比 例",
                                    "图 号", "版 次",    "日 期", "图 名"};
    for (int column = 1; column <= 8; ++column)
        Framed_Text(writer, column, 2, CString(headers[column - 1]));
    Style_Header(writer, 8);

    int rows = static_cast<int>(set.Sheets.GetSize());
    for (int i = 0; i < rows; ++i) {
        Plot_Drawing2& sheet = *set.Sheets[i];
        int row = i + 3;
        Framed_Cell(writer, 1, row);
        writer.Set_Number_Format(CString("00"));
        writer.Put_Value(i + 1);
        // Line joiners in the file name become the library's title separator, whereas the title
        // column below uses two blanks.
        Framed_Text(writer, 2, row, Joined_With(sheet.Output_Name, g_TK_Library.Title_Separator));
        Framed_Text(writer, 3, row, Sheet_Paper_Display_Name(sheet));
        Framed_Cell(writer, 4, row);
        writer.Set_Number_Format(CString("@"));
        writer.Put_Text(Scale_Text(sheet.Plot_Scale));
        Framed_Text(writer, 5, row, sheet.Texts[0]);
        Framed_Text(writer, 6, row, sheet.Texts[1]);
        Framed_Text(writer, 7, row, sheet.Texts[3]);
        Framed_Text(writer, 8, row, Joined_With(sheet.Texts[2], CString("  ")));
    }
    Style_Body(writer, 8, rows);
    Finish(writer, 8);
}

void Catalogue_Report(Frame_Sheet_Set& set) {
    AcArray<int> kinds = g_TK_Library.Catalogue_Column_Kinds;
    int columns = kinds.length();
    // Checked before the writer is opened, so an empty column setting produces a message and no
    // workbook.
    if (columns == 0) {
        Show_Message(CString("目录内容设置为空 !\n\n请先在 <图框信息录入> 中填写 <目录生成配置> !"),
                     CString("Zenkor打印"), MB_OK | MB_ICONQUESTION);
        return;
    }
    Spreadsheet_Writer writer;
    if (!writer.Open())
        return;
    writer.Name_First_Sheet(CString("目 录"));
    for (int column = 1; column <= columns; ++column) {
        writer.Select_Range(column, 1);
        writer.Set_Column_Width(10);
    }
    Title_Row(writer, columns, CString("Zenkor批量打印---目 录"));
    for (int column = 1; column <= columns; ++column) {
        CString header = Catalogue_Header(kinds[column - 1]);
        Framed_Cell(writer, column, 2);
        if (!header.IsEmpty())
            writer.Put_Text(header);
    }
    Style_Header(writer, columns);
    int rows = static_cast<int>(set.Sheets.GetSize());
    // j counts from 1 and is also the printed number: j = 1 writes sheet 0 into row 3 with the
    // number 1.
    for (int j = 1; j <= rows; ++j)
        for (int column = 1; column <= columns; ++column)
            Catalogue_Cell(writer, kinds[column - 1], column, j + 2, j, *set.Sheets[j - 1]);
    Style_Body(writer, columns, rows);
    Finish(writer, columns);
}
