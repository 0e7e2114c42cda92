#pragma once
// The sample sheets and ranges the spreadsheet reports are checked on (tests/ui/check_reports.py
// knows what their books must hold).

#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "ui/file_list_reports.h"

#include <string>
#include <vector>

namespace report_samples {

inline Plot_Drawing2* Sheet(double width, double height, double scale, const char* file, const char* number,
                            const char* revision, const CString& title, const char* date) {
    auto* sheet = new Plot_Drawing2();
    sheet->Max_X = width;
    sheet->Max_Y = height;
    sheet->Width = width;
    sheet->Height = height;
    sheet->Portrait = height > width;
    sheet->Plot_Scale = scale;
    sheet->Output_Name = CString(file);
    sheet->Texts[0] = CString(number);
    sheet->Texts[1] = CString(revision);
    sheet->Texts[2] = title;
    sheet->Texts[3] = CString(date);
    return sheet;
}

// Three sheets: an A3 at 1:100 with a two-line title, an upright A1 at 1:100 and an A3 at 2:1
// whose title is longer than a column may be.
inline void Fill_Sheets(Frame_Sheet_Set& set) {
    CString long_title;
    for (int i = 0; i < 150; ++i)
        long_title += CString("很");
    set.Sheets.Add(Sheet(42000, 29700, 100, "S-01_A_总平面图[++}一期.pdf", "S-01", "A",
                         CString("总平面图[++}一期"), "2024.05"));
    set.Sheets.Add(Sheet(59400, 84100, 100, "S-02.pdf", "S-02", "B", CString("001"), "2024.06"));
    set.Sheets.Add(Sheet(210, 148.5, 0.5, "S-03.pdf", "S-03", "C", long_title, "2024.07"));
}

// The paper names the reports show for the sheets, in row order.
inline std::vector<std::string> Sheet_Paper_Names(Frame_Sheet_Set& set) {
    std::vector<std::string> names;
    for (int i = 0; i < set.Sheets.GetSize(); ++i)
        names.push_back(Sheet_Paper_Display_Name(*set.Sheets[i]).ToUtf8());
    return names;
}

// The statistics' ranges: papers by name from the set's list (1 A1, 3 of 594 x 210, 2 A3, 1 of
// 300 x 210) and one range naming a paper the list does not have. The papers' display names come
// out smallest area first; the two papers of equal area keep the order in which they came.
inline void Fill_Ranges(Plot_Range_Set& set, std::vector<std::string>& expected_names) {
    MyPaper* a1 = new MyPaper(841, 594);
    MyPaper* long_a4 = new MyPaper(594, 210);
    MyPaper* a3 = new MyPaper(420, 297);
    MyPaper* small = new MyPaper(300, 210);
    for (MyPaper* paper : {a1, long_a4, a3, small})
        set.Papers.Add(paper);
    auto add = [&](const CString& paper_name) {
        auto* range = new Plot_Drawing1();
        range->Paper_Name = paper_name;
        set.All_Ranges.Add(range);
        set.Kept_Ranges.Add(range);
    };
    add(a1->Standard_Name());
    for (int i = 0; i < 3; ++i)
        add(long_a4->Standard_Name());
    add(CString("ZK_999x999"));
    add(a3->Standard_Name());
    add(a3->Standard_Name());
    add(small->Standard_Name());
    for (MyPaper* paper : {small, long_a4, a3, a1})
        expected_names.push_back(paper->Display_Name(false, false).ToUtf8());
}

} // namespace report_samples
