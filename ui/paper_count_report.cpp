/*
 * Adds up the copies per paper and lays them out as a five-column spreadsheet.
 * Count_Sheets_Per_Paper merges and sorts the rows; Write_Paper_Count_Report then writes a title,
 * a header, one row per paper from row 3 on and a totals row. Subtotals and totals go in as
 * formulas, so they follow when the user edits a count or a price. The writer works on the range
 * selected last, so each selection must come before the content and styling meant for it.
 */
#include "ui/paper_count_report.h"

#include "host/gui/message_box.h"
#include "shell/messages.h"
#include "ui/spreadsheet_writer.h"

#include <utility>

namespace {

constexpr COLORREF kTitle_Fill = 11854022;
constexpr COLORREF kHeader_Fill = 13431551;
constexpr COLORREF kTotal_Fill = 14474460;
constexpr COLORREF kRed = 255;

void Framed(Spreadsheet_Writer& writer, int column, int row, const wchar_t* format = nullptr) {
    writer.Select_Range(column, row);
    writer.Set_Borders(1, 2, 1);
    if (format != nullptr)
        writer.Set_Number_Format(CString(format));
}

// Columns A to E of the rows: medium borders, the font, centred, the row height, and the fill.
void Style_Rows(Spreadsheet_Writer& writer, int first_row, int last_row, int bold, int size, int height,
                COLORREF fill, bool filled) {
    writer.Select_Range(1, first_row, 5, last_row);
    writer.Style_Block(bold, size, height);
    if (filled)
        writer.Set_Fill_Colour(fill);
}

} // namespace

std::vector<Paper_Count> Count_Sheets_Per_Paper(const std::vector<Sheet_Paper>& sheets,
                                                const std::function<CString(const CString&)>& display_name) {
    std::vector<Paper_Count> rows;
    for (const Sheet_Paper& sheet : sheets) {
        bool counted = false;
        for (Paper_Count& row : rows) {
            // A linear search keeps the papers in order of first appearance, which later decides
            // the order of equal names.
            if (row.Paper.CompareNoCase(sheet.Paper) == 0) {
                row.Sheets += sheet.Copies;
                counted = true;
                break;
            }
        }
        if (!counted)
            rows.push_back({sheet.Paper, sheet.Copies});
    }
    // Names are replaced only after counting, since the sheets carry canonical names. Two papers
    // that the printer shows under one name therefore stay separate rows.
    for (Paper_Count& row : rows)
        row.Paper = display_name(row.Paper);
    // Neighbours are swapped only when strictly greater, which keeps equal names in order. Writing
    // pass + 1 < size instead of pass < size - 1 matters for an empty list, where the unsigned
    // subtraction would wrap.
    for (std::size_t pass = 0; pass + 1 < rows.size(); ++pass)
        for (std::size_t i = 0; i + 1 < rows.size() - pass; ++i)
            if (rows[i].Paper.Compare(rows[i + 1].Paper) > 0)
                std::swap(rows[i], rows[i + 1]);
    return rows;
}

void Write_Paper_Count_Report(const std::vector<Paper_Count>& rows) {
    if (rows.empty()) {
        Show_Message(CString(L"无纸张可统计 !"), CString(L"纸张统计"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    Spreadsheet_Writer writer;
    if (!writer.Open())
        return;
    writer.Name_First_Sheet(CString(L"纸张统计"));
    const int widths[5] = {8, 20, 15, 15, 15};
    for (int column = 1; column <= 5; ++column) {
        writer.Select_Range(column, 1);
        writer.Set_Column_Width(widths[column - 1]);
    }
    writer.Select_Range(1, 1, 5, 1);
    writer.Merge();
    writer.Put_Text(CString(L"Zenkor批量打印---纸张统计"));
    Style_Rows(writer, 1, 1, 1, 14, 30, kTitle_Fill, true);

    const wchar_t* const headers[5] = {L"序 号", L"纸张规格", L"张 数", L"单 价", L"小 计"};
    for (int column = 1; column <= 5; ++column) {
        Framed(writer, column, 2);
        writer.Put_Text(CString(headers[column - 1]));
    }
    Style_Rows(writer, 2, 2, 1, 11, 19, kHeader_Fill, true);

    const int count = static_cast<int>(rows.size());
    // Rows 1 and 2 are title and header: three papers fill rows 3 to 5, so `last` is 5 and the
    // totals go to row 6.
    const int last = 2 + count;
    CString formula;
    for (int i = 0; i < count; ++i) {
        const int row = 3 + i;
        Framed(writer, 1, row, L"00");
        writer.Put_Value(i + 1);
        Framed(writer, 2, row);
        writer.Put_Text(rows[static_cast<std::size_t>(i)].Paper);
        Framed(writer, 3, row, L"0");
        writer.Put_Value(rows[static_cast<std::size_t>(i)].Sheets);
        Framed(writer, 4, row, L"0.00");
        // Each row starts with a unit price of 5.00 for the user to overwrite; the subtotal beside
        // it, "=C3*D3" in row 3, follows.
        writer.Put_Value(5);
        Framed(writer, 5, row, L"0.00");
        formula.Format(L"=C%d*D%d", row, row);
        writer.Put_Formula(formula);
    }
    // The fill argument is ignored here because `filled` is false.
    Style_Rows(writer, 3, last, 0, 11, 19, 0, false);
    // Comes after the row styling so that the red of the editable prices is applied last.
    writer.Select_Range(4, 3, 4, last);
    writer.Set_Font(0, 11, kRed);

    const int total = last + 1;
    Framed(writer, 1, total);
    writer.Set_Alignment(1);
    writer.Put_Text(CString(L"汇 总 "));
    Framed(writer, 3, total, L"0");
    writer.Set_Alignment(1);
    // With three papers this is "=SUM(C3:C5)". Only counts and subtotals are summed; unit prices
    // have no total.
    formula.Format(L"=SUM(C%d:C%d)", 3, last);
    writer.Put_Formula(formula);
    Framed(writer, 5, total, L"0.00");
    formula.Format(L"=SUM(E%d:E%d)", 3, last);
    writer.Put_Formula(formula);
    Style_Rows(writer, total, total, 1, 11, 19, kTotal_Fill, true);

    writer.Activate_First_Sheet();
    writer.Show();
}
