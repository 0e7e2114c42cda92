/*
 * Expresses a batch's papers as multiples of one standard size and writes them to a seven-column
 * priced spreadsheet. The set functions collect paper names from plot ranges or frame sheets,
 * Gather reduces them to distinct papers with a parallel count array, and Report_Or_Tell either
 * says there is nothing to count or hands both to Paper_Statistics_Report. Papers and counts
 * belong together by index throughout, so they must be added to and reordered together. The
 * sheet's prices are formulas that hang on the single unit price in cell G2.
 */
#include "ui/paper_statistics.h"

#include "host/gui/message_box.h"
#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "shell/messages.h"
#include "ui/spreadsheet_writer.h"

#include <cmath>
#include <vector>

namespace {

// One standard size: the area that counts as 1.0, the grid to which factors are rounded, and the
// two header texts. The step halves each time the area doubles, so a step is about one A4 sheet in
// every row: 124740 * 0.5 = 62370, and 999949 * 0.0625 is about 62497.
struct Standard_Row {
    double reference_area;
    double step;
    const char* header;
    const char* price_label;
};

// A4, A3, A2, A1, A0.
const Standard_Row kStandards[5] = {
    {62370.0, 1.0, "折合成A4", "A4单价： "},     {124740.0, 0.5, "折合成A3", "A3单价： "},
    {249480.0, 0.25, "折合成A2", "A2单价： "},   {499554.0, 0.125, "折合成A1", "A1单价： "},
    {999949.0, 0.0625, "折合成A0", "A0单价： "},
};

const Standard_Row& Standard_Of(int standard) {
    // A standard outside 1..5 is treated as 1, the A4 row.
    return kStandards[standard >= 1 && standard <= 5 ? standard - 1 : 0];
}

constexpr COLORREF kTitle_Fill = 11854022;
constexpr COLORREF kHeader_Fill = 13431551;
constexpr COLORREF kSummary_Fill = 14474460;
constexpr COLORREF kRed = 255;

bool Near_Whole(double y) {
    // The second test catches values just below a whole number: 2.999999 is cut to 2, far away,
    // but 3.999999 is cut to 3, which is within the tolerance.
    return std::fabs(y - std::trunc(y)) < 1e-5 || std::fabs(y - std::trunc(y + 1.0)) < 1e-5;
}

void Gather(const std::vector<CString>& paper_names, const Paper_List& list, Paper_List& papers,
            AcArray<int>& counts) {
    for (const CString& name : paper_names) {
        MyPaper* paper = Find_Paper_By_Name(list, name);
        // A name that is not in the set's paper list is left out of the count altogether.
        if (paper == nullptr)
            continue;
        int index = 0;
        // Papers are told apart by pointer, so names that lead to the same list entry share one
        // count.
        while (index < papers.GetSize() && papers[index] != paper)
            ++index;
        if (index == papers.GetSize()) {
            // Paper and zero count are added together, which keeps the index valid for both lists.
            papers.Add(paper);
            counts.append(0);
        }
        ++counts[index];
    }
}

void Report_Or_Tell(const Paper_List& papers, const AcArray<int>& counts, int standard) {
    // Also reached when there were ranges or sheets but none of their papers was found in the
    // list.
    if (papers.GetSize() == 0) {
        Show_Message(CString("无纸张可统计 !"), CString("纸张统计"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    Paper_Statistics_Report(papers, counts, standard);
}

void Framed_Cell(Spreadsheet_Writer& writer, int column, int row) {
    writer.Select_Range(column, row);
    writer.Set_Borders(1, 2, 1);
}

} // namespace

double Paper_Standard_Factor(const MyPaper& paper, int standard) {
    const Standard_Row& row = Standard_Of(standard);
    double t = static_cast<double>(paper.Long_Side) * paper.Short_Side / row.reference_area;
    double u = t / row.step;
    // A factor within 0.066 of a step is snapped to it, from above or below, which evens out areas
    // that are not exact multiples. A4 against A1 is 62370 / 499554 = 0.12485, or 0.9988 steps,
    // and becomes 0.125. A factor further from any step stays as computed.
    if (std::fabs(u - std::trunc(u)) < 0.066)
        t = std::trunc(u) * row.step;
    else if (std::fabs(u - std::trunc(u + 1.0)) < 0.066)
        t = std::trunc(u + 1.0) * row.step;
    return t;
}

CString Decimals_Format(double x) {
    // Picks the fewest decimals that show the value in full: 2 gives "0", 0.25 gives "0.00" and
    // 0.125 gives "0.000". The lower bounds keep a tiny value, which is also near a whole number,
    // from being shown as plain 0; such a value, like 0 itself, ends at four decimals.
    if (Near_Whole(x) && x >= 0.5)
        return CString("0");
    if (Near_Whole(10.0 * x) && x >= 0.05)
        return CString("0.0");
    if (Near_Whole(100.0 * x) && x >= 0.005)
        return CString("0.00");
    if (Near_Whole(1000.0 * x) && x >= 0.0005)
        return CString("0.000");
    return CString("0.0000");
}

void Paper_Statistics_Report(const Paper_List& given_papers, const AcArray<int>& given_counts, int standard) {
    const Standard_Row& standard_row = Standard_Of(standard);
    // Papers and counts sorted together by area, equal areas keeping their order.
    std::vector<const MyPaper*> papers;
    std::vector<int> counts;
    for (int i = 0; i < given_papers.GetSize(); ++i) {
        papers.push_back(given_papers[i]);
        // A paper without a matching count is listed with 0 sheets.
        counts.push_back(i < given_counts.length() ? given_counts[i] : 0);
    }
    auto area = [](const MyPaper* paper) {
        return static_cast<double>(paper->Long_Side) * paper->Short_Side;
    };
    // A bubble sort that swaps only on strictly greater area. The counts must be swapped along
    // with the papers, or they would end up beside the wrong paper. Comparing pass + 1 avoids the
    // unsigned wrap that size() - 1 would give for an empty list.
    for (size_t pass = 0; pass + 1 < papers.size(); ++pass) {
        for (size_t i = 0; i + 1 < papers.size() - pass; ++i) {
            if (area(papers[i]) > area(papers[i + 1])) {
                std::swap(papers[i], papers[i + 1]);
                std::swap(counts[i], counts[i + 1]);
            }
        }
    }

    Spreadsheet_Writer writer;
    if (!writer.Open())
        return;
    writer.Name_First_Sheet(CString("纸张统计"));
    for (int column = 1; column <= 7; ++column) {
        writer.Select_Range(column, 1);
        writer.Set_Column_Width(column == 1 ? 8 : 15);
    }

    writer.Select_Range(1, 1, 7, 1);
    writer.Merge();
    writer.Put_Text(CString("Zenkor批量打印---纸张统计"));
    writer.Style_Block(1, 14, 30);
    writer.Set_Fill_Colour(kTitle_Fill);

    struct Merged_Header {
        int column1, row1, column2, row2;
        CString text;
    };
    // The first three headers span both header rows; the standard's header spans columns 4 and 5
    // of row 2 only, above their own titles in row 3.
    const Merged_Header merged[] = {
        {1, 2, 1, 3, CString("序 号")},
        {2, 2, 2, 3, CString("纸张规格")},
        {3, 2, 3, 3, CString("张 数")},
        {4, 2, 5, 2, CString(standard_row.header)},
    };
    for (const Merged_Header& header : merged) {
        writer.Select_Range(header.column1, header.row1, header.column2, header.row2);
        writer.Merge();
        writer.Set_Borders(1, 2, 1);
        writer.Put_Text(header.text);
    }
    writer.Select_Range(6, 2);
    writer.Set_Borders(0, 2, 1);
    writer.Put_Text(CString(standard_row.price_label));
    writer.Select_Range(7, 2);
    writer.Set_Borders(0, 2, 1);
    writer.Set_Number_Format(CString("0.00"));
    // This is cell G2, the price of one sheet of the standard size. The unit price formulas refer
    // to it, so editing this one cell reprices the whole table; moving it means changing those
    // formulas too.
    writer.Put_Value(5.0);
    const char* third_row[] = {"单张折合系数", "折合张数", "单 价", "小 计"};
    for (int i = 0; i < 4; ++i) {
        Framed_Cell(writer, 4 + i, 3);
        writer.Put_Text(CString(third_row[i]));
    }
    writer.Select_Range(1, 2, 7, 3);
    writer.Style_Block(1, 11, 15);
    writer.Set_Fill_Colour(kHeader_Fill);
    // Label and price get their own alignment and font after the header block is styled as a
    // whole, so that the block's styling does not override them.
    writer.Select_Range(6, 2);
    writer.Set_Alignment(2);
    writer.Select_Range(7, 2);
    writer.Set_Font(1, 11, kRed);
    writer.Set_Alignment(0);

    int count = static_cast<int>(papers.size());
    // Body rows start at 4, below the title and two header rows: three papers end at row 6 and the
    // summary goes to row 7.
    int last_row = count + 3;
    double total = 0.0;
    CString formula;
    for (int i = 0; i < count; ++i) {
        int row = i + 4;
        double factor = Paper_Standard_Factor(*papers[i], standard);
        Framed_Cell(writer, 1, row);
        writer.Set_Number_Format(CString("00"));
        writer.Put_Value(i + 1);
        Framed_Cell(writer, 2, row);
        writer.Put_Text(papers[i]->Display_Name(false, false));
        Framed_Cell(writer, 3, row);
        writer.Set_Number_Format(CString("0"));
        writer.Put_Value(counts[i]);
        Framed_Cell(writer, 4, row);
        writer.Set_Number_Format(Decimals_Format(factor));
        writer.Put_Value(factor);
        Framed_Cell(writer, 5, row);
        // The cell holds a formula, so its product is also computed here to choose the number
        // format: 3 sheets at 0.125 make 0.375 and get "0.000", while 8 sheets make 1 and get "0".
        writer.Set_Number_Format(Decimals_Format(factor * counts[i]));
        formula.Format(L"=C%d*D%d", row, row);
        writer.Put_Formula(formula);
        Framed_Cell(writer, 6, row);
        writer.Set_Number_Format(CString("0.00"));
        // Price of one sheet of this paper: with 5.00 in G2 and a factor of 0.125 it is 0.625, and
        // 8 such sheets come to 5.00 in column 7.
        formula.Format(L"=G2*D%d", row);
        writer.Put_Formula(formula);
        Framed_Cell(writer, 7, row);
        writer.Set_Number_Format(CString("0.00"));
        formula.Format(L"=F%d*C%d", row, row);
        writer.Put_Formula(formula);
        // Kept only to choose the number format of the converted total; the cell itself sums
        // column E by formula.
        total += factor * counts[i];
    }
    // Without rows the header stands alone: no body styling, no summary.
    if (count > 0) {
        writer.Select_Range(1, 4, 7, last_row);
        writer.Style_Block(0, 11, 19);

        int summary = last_row + 1;
        Framed_Cell(writer, 1, summary);
        writer.Set_Alignment(1);
        writer.Put_Text(CString("汇 总 "));
        Framed_Cell(writer, 3, summary);
        writer.Set_Alignment(1);
        writer.Set_Number_Format(CString("0"));
        formula.Format(L"=SUM(C%d:C%d)", 4, last_row);
        writer.Put_Formula(formula);
        Framed_Cell(writer, 5, summary);
        writer.Set_Alignment(1);
        writer.Set_Number_Format(Decimals_Format(total));
        formula.Format(L"=SUM(E%d:E%d)", 4, last_row);
        writer.Put_Formula(formula);
        Framed_Cell(writer, 7, summary);
        writer.Set_Number_Format(CString("0.00"));
        formula.Format(L"=SUM(G%d:G%d)", 4, last_row);
        writer.Put_Formula(formula);
        writer.Select_Range(1, summary, 7, summary);
        writer.Set_Font(1, 11, 0);
        writer.Set_Fill_Colour(kSummary_Fill);
        writer.Set_Borders(1, 3, 1);
        writer.Set_Alignment(1);
        writer.Set_Row_Height(19);

        // Frames the column pairs 2-3 and 4-5 from the header down to the summary. It comes last
        // because it goes over cells whose borders were set before.
        writer.Select_Range(2, 2, 3, summary);
        writer.Set_Borders(1, 3, 1);
        writer.Select_Range(4, 2, 5, summary);
        writer.Set_Borders(1, 3, 1);
    }
    writer.Activate_First_Sheet();
    writer.Show();
}

// Each kept range counts as one sheet of its paper. The results are added to what the two lists
// already hold, so pass empty lists for a fresh count.
void Gather_Range_Papers(const Plot_Range_Set& set, Paper_List& papers, AcArray<int>& counts) {
    std::vector<CString> names;
    for (int i = 0; i < set.Kept_Ranges.GetSize(); ++i)
        names.push_back(set.Kept_Ranges[i]->Paper_Name);
    Gather(names, set.Papers, papers, counts);
}

// The same count for frame sheets, one for each sheet in the set.
void Gather_Sheet_Papers(const Frame_Sheet_Set& set, Paper_List& papers, AcArray<int>& counts) {
    std::vector<CString> names;
    for (int i = 0; i < set.Sheets.GetSize(); ++i)
        names.push_back(set.Sheets[i]->Paper_Name);
    Gather(names, set.Papers, papers, counts);
}

void Range_Paper_Statistics(const Plot_Range_Set& set, int standard) {
    Paper_List papers;
    AcArray<int> counts;
    // The gathered papers are pointers found through the set's own list, so the set has to stay
    // unchanged until the report is written.
    Gather_Range_Papers(set, papers, counts);
    Report_Or_Tell(papers, counts, standard);
}

void Sheet_Paper_Statistics(const Frame_Sheet_Set& set, int standard) {
    Paper_List papers;
    AcArray<int> counts;
    Gather_Sheet_Papers(set, papers, counts);
    Report_Or_Tell(papers, counts, standard);
}
