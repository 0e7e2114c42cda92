// Dialog 806: editing the rows. Drawing numbers, revisions and dates are written back into the
// title blocks, so the drawing, the list and the file names stay in step; file names, papers and
// scales are the sheets' own; the serial numbering and the order of the sheets are set for all.

#include "ui/dlg_bplot2.h"

#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/string_utils.h"
#include "ui/dlg_bplot1.h"
#include "ui/zero_padded_number.h"

#include <algorithm>

namespace {

// The list column and the naming-rule letter of field texts A (0), B (1) and D (3).
int Field_Column(int field) {
    return field == 0 ? Dlg_BPlot2::Col_Drawing_Number
                      : (field == 1 ? Dlg_BPlot2::Col_Revision : Dlg_BPlot2::Col_Date);
}

wchar_t Field_Letter(int field) {
    return field == 0 ? L'A' : (field == 1 ? L'B' : L'D');
}

} // namespace

bool Dlg_BPlot2::Rule_Has(const Plot_Drawing2& sheet, wchar_t letter) const {
    return sheet.Record != nullptr && sheet.Record->Naming_Rule.Find(letter) >= 0;
}

AcArray<int> Dlg_BPlot2::Click_Rows(int row, int column) const {
    AcArray<int> rows;
    if (row < 0 || column < 0)
        return rows;
    const bool selected = (m_List.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (!selected || !m_Multi_Row.contains(column)) {
        rows.append(row);
        return rows;
    }
    for (int i = 0; i < Row_Count(); ++i) {
        if (i == row || (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            rows.append(i);
    }
    return rows;
}

void Dlg_BPlot2::Select_Rows(const AcArray<int>& rows) {
    if (rows.length() < 2)
        return;
    for (int i = 0; i < Row_Count(); ++i)
        m_List.SetItemState(i, rows.contains(i) ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void Dlg_BPlot2::Deselect_All() {
    for (int i = 0; i < Row_Count(); ++i)
        m_List.SetItemState(i, 0, LVIS_SELECTED);
}

void Dlg_BPlot2::Show_Row(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    m_List.SetItemText(row, Col_File_Name,
                       CString(L"  ") + Sheet_Display_Name(sheet->Output_Name, g_TK_Library.Title_Separator));
    Show_Paper_And_Scale(row);
    m_List.SetItemText(row, Col_Drawing_Number, sheet->Texts[0]);
    m_List.SetItemText(row, Col_Revision, sheet->Texts[1]);
    m_List.SetItemText(row, Col_Date, sheet->Texts[3]);
}

void Dlg_BPlot2::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    const int column = cell->iSubItem;
    if (row < 0 || column < 0 || row >= Row_Count() || !m_Clickable.contains(column))
        return;
    AcArray<int> rows = Click_Rows(row, column);
    if (column == Col_Delete)
        Delete_Rows(row, true, rows);
}

void Dlg_BPlot2::OnHeaderClick(NMHDR*, LRESULT*) {}

void Dlg_BPlot2::Apply_File_Name(int row, CString text) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return;
    text.Replace(g_TK_Library.Title_Separator, CString(kLine_Joiner));
    Sanitize_File_Name(text, true);
    sheet->Output_Name = text;
    m_List.SetItemText(row, Col_File_Name,
                       CString(L"  ") + Sheet_Display_Name(sheet->Output_Name, g_TK_Library.Title_Separator));
    Check_Duplicate_Names();
    Fit_Column(Col_File_Name);
}

void Dlg_BPlot2::Apply_Number(int row, const CString& text) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr || sheet->Texts[0].IsEmpty() || sheet->Texts[0] == text)
        return;
    {
        Current_Document_Lock lock;
        if (!sheet->Write_Field_Text(1, text))
            return;
    }
    sheet->Texts[0] = text;
    m_List.SetItemText(row, Col_Drawing_Number, text);
    Check_Duplicate_Numbers();
    Fit_Column(Col_Drawing_Number);
    if (Rule_Has(*sheet, L'A')) {
        Name_File(*sheet, row);
        Check_Duplicate_Names();
        Fit_Column(Col_File_Name);
    }
    if (Options.Frame_Sheet_Order == 0)
        Resort_After_Number_Edit({sheet});
}

void Dlg_BPlot2::Apply_Renumbering(const AcArray<int>& list, const CString& prefix, int start,
                                   const CString& suffix, int digits) {
    AcArray<int> rows = list;
    std::sort(rows.asArrayPtr(), rows.asArrayPtr() + rows.length());
    Select_Rows(rows);
    std::vector<Plot_Drawing2*> edited;
    bool renamed = false;
    {
        Current_Document_Lock lock;
        for (int k = 0; k < rows.length(); ++k) {
            Plot_Drawing2* sheet = Sheet(rows[k]);
            if (sheet == nullptr)
                continue;
            edited.push_back(sheet);
            const CString text = prefix + Zero_Padded_Number(start + k, digits) + suffix;
            if (!sheet->Write_Field_Text(1, text))
                continue;
            sheet->Texts[0] = text;
            m_List.SetItemText(rows[k], Col_Drawing_Number, text);
            if (Rule_Has(*sheet, L'A')) {
                Name_File(*sheet, rows[k]);
                renamed = true;
            }
        }
    }
    Check_Duplicate_Numbers();
    Fit_Column(Col_Drawing_Number);
    if (renamed) {
        Check_Duplicate_Names();
        Fit_Column(Col_File_Name);
    }
    if (Options.Frame_Sheet_Order == 0)
        Resort_After_Number_Edit(edited);
}

void Dlg_BPlot2::Apply_Field_To_Rows(int field, const AcArray<int>& rows, const CString& text) {
    const int column = Field_Column(field);
    bool changed = false;
    bool renamed = false;
    {
        Current_Document_Lock lock;
        for (int k = 0; k < rows.length(); ++k) {
            Plot_Drawing2* sheet = Sheet(rows[k]);
            if (sheet == nullptr || sheet->Texts[field].IsEmpty() || sheet->Texts[field] == text)
                continue;
            if (!sheet->Write_Field_Text(field + 1, text))
                continue;
            sheet->Texts[field] = text;
            m_List.SetItemText(rows[k], column, text);
            changed = true;
            if (Rule_Has(*sheet, Field_Letter(field))) {
                Name_File(*sheet, rows[k]);
                renamed = true;
            }
        }
    }
    if (changed)
        Fit_Column(column);
    if (renamed) {
        Check_Duplicate_Names();
        Fit_Column(Col_File_Name);
    }
}

void Dlg_BPlot2::Apply_Scale(const AcArray<int>& rows, double scale) {
    if (!(scale > 1e-5))
        return;
    bool changed = false;
    bool renamed = false;
    for (int k = 0; k < rows.length(); ++k) {
        const int row = rows[k];
        Plot_Drawing2* sheet = Sheet(row);
        if (sheet == nullptr || sheet->Plot_Scale == scale)
            continue;
        bool added = false;
        MyPaper* paper =
            Sheet_Set.Find_Or_Add_Paper(static_cast<int>(sheet->Window_Width() / scale),
                                        static_cast<int>(sheet->Window_Height() / scale), true, added);
        if (paper == nullptr)
            continue;
        sheet->Paper_Name = paper->Standard_Name();
        const double across = sheet->Portrait ? paper->Short_Side : paper->Long_Side;
        const double up = sheet->Portrait ? paper->Long_Side : paper->Short_Side;
        sheet->Plot_Scale = std::max(sheet->Window_Width() / std::max(across, 1.0),
                                     sheet->Window_Height() / std::max(up, 1.0));
        m_List.SetItemText(row, Col_Paper, paper->Display_Name(true, sheet->Portrait));
        m_List.SetItemText(row, Col_Scale, Plot_Scale_Text(sheet->Plot_Scale));
        changed = true;
        if (Rule_Has(*sheet, L'T')) {
            Name_File(*sheet, row);
            renamed = true;
        }
    }
    if (changed) {
        Fit_Column(Col_Paper);
        Fit_Column(Col_Scale);
    }
    if (renamed) {
        Check_Duplicate_Names();
        Fit_Column(Col_File_Name);
    }
}

void Dlg_BPlot2::Apply_Numbering_And_Order(int by_position, int order, int serial_on, const CString& prefix,
                                           int start, const CString& suffix, int digits) {
    const bool resort = by_position != Options.Frame_Sheet_Order || order != Options.Sheet_Order;
    Options.Frame_Sheet_Order = by_position;
    Options.Sheet_Order = order;
    if (resort) {
        Sort_Sheets(Sheet_Set.Sheets, by_position != 0, order);
        {
            Current_Document_Lock lock;
            for (int f = 0; f < Row_Count(); ++f) {
                Sheet(f)->Set_Marker_State(f + 1, 0);
                m_List.SetItemState(f, 0, LVIS_SELECTED);
                Show_Row(f);
            }
        }
        Check_Duplicate_Numbers();
        Check_Duplicate_Names();
        Check_Titles();
        g_Db_Toolkit.Regen_Display();
    }
    TK_Library& library = g_TK_Library;
    const bool serial_changed = serial_on != library.Sequence_On || prefix != library.Sequence_Prefix ||
                                start != library.Sequence_Start || suffix != library.Sequence_Suffix ||
                                digits != library.Sequence_Digits;
    if (serial_changed || (serial_on != 0 && resort)) {
        library.Sequence_On = serial_on;
        library.Sequence_Prefix = prefix;
        library.Sequence_Start = start;
        library.Sequence_Suffix = suffix;
        library.Sequence_Digits = digits;
        Name_All_Files();
        Fit_Column(Col_File_Name);
    }
}

void Dlg_BPlot2::Resort_After_Number_Edit(const std::vector<Plot_Drawing2*>& edited) {
    Sort_Sheets(Sheet_Set.Sheets, false, Options.Sheet_Order);
    {
        Current_Document_Lock lock;
        for (int i = 0; i < Row_Count(); ++i) {
            Plot_Drawing2* sheet = Sheet(i);
            const bool was_edited = std::find(edited.begin(), edited.end(), sheet) != edited.end();
            sheet->Set_Marker_State(i + 1, was_edited ? 1 : 0);
            m_List.SetItemState(i, was_edited ? LVIS_SELECTED : 0, LVIS_SELECTED);
            Show_Row(i);
        }
    }
    // The serial numbers follow the rows, so they move with the sheets.
    if (g_TK_Library.Sequence_On != 0)
        Name_All_Files();
    Check_Duplicate_Numbers();
    Check_Duplicate_Names();
    Check_Titles();
    g_Db_Toolkit.Regen_Display();
}
