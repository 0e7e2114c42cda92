// Dialog 806: editing the rows. Drawing numbers, revisions and dates are written back into the
// title blocks, so the drawing, the list and the file names stay in step; file names, papers and
// scales are the sheets' own; the serial numbering and the order of the sheets are set for all.

#include "ui/dlg_bplot2.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/message_box.h"
#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/string_utils.h"
#include "shell/zero_padded_number.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_file_name.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_no_set.h"
#include "ui/dlg_options_paper.h"
#include "ui/dlg_sc_set.h"
#include "ui/dlg_str.h"
#include "ui/dlg_tuhao.h"

#include <algorithm>

namespace {

// The list column and the naming-rule letter of field texts A (0), B (1) and D (3).
int Field_Column(int field) {
    // The field number is the index into Texts, so the date is 3, not 2. Any value besides 0 and 1
    // is treated as the date.
    return field == 0 ? Dlg_BPlot2::Col_Drawing_Number
                      : (field == 1 ? Dlg_BPlot2::Col_Revision : Dlg_BPlot2::Col_Date);
}

wchar_t Field_Letter(int field) {
    return field == 0 ? L'A' : (field == 1 ? L'B' : L'D');
}

} // namespace

// Tells whether a name depends on the field or paper just changed. A sheet without a record has no
// rule to look in, so its name is left alone.
bool Dlg_BPlot2::Rule_Has(const Plot_Drawing2& sheet, wchar_t letter) const {
    return sheet.Record != nullptr && sheet.Record->Naming_Rule.Find(letter) >= 0;
}

// A list with a single row never counts as all rows, so its dialogs keep the title for one sheet.
bool Dlg_BPlot2::All_Rows(const AcArray<int>& rows) const {
    return rows.length() > 1 && rows.length() == Row_Count();
}

// With fewer than two rows the user's selection stays untouched. Otherwise it becomes exactly the
// rows about to be edited, and OnItemChanged carries it over to the markers in the drawing.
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

// Rewrites the cells that belong to the sheet, for use after sorting, when the row holds another
// sheet. The row number stays with the row, and the remark is left to Check_Titles. The row must
// be valid.
void Dlg_BPlot2::Show_Row(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    m_List.SetItemText(row, Col_File_Name,
                       CString(L"  ") + Sheet_Display_Name(sheet->Output_Name, g_TK_Library.Title_Separator));
    Show_Paper_And_Scale(row);
    m_List.SetItemText(row, Col_Drawing_Number, sheet->Texts[0]);
    m_List.SetItemText(row, Col_Revision, sheet->Texts[1]);
    m_List.SetItemText(row, Col_Date, sheet->Texts[3]);
}

// Sends a click to the editor of its column. Clicks beside the rows, where the item is -1, and
// clicks in columns outside Clickable_Columns do nothing. Clicked_Rows tells which rows the click
// stands for; the editors get both these rows and the clicked row, whose values fill their
// dialogs.
void Dlg_BPlot2::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    const int column = cell->iSubItem;
    if (row < 0 || column < 0 || row >= Row_Count() || !m_List.Clickable_Columns.contains(column))
        return;
    AcArray<int> rows = m_List.Clicked_Rows(column, row);
    const bool dwg = Options.Format() == Plot_Format::Dwg;
    switch (column) {
    case Col_Preview:
        if (!dwg)
            Preview_Row(row);
        break;
    case Col_File_Name:
        Edit_File_Name(row);
        break;
    case Col_Delete:
        // The markers still exist when the deletion comes from the list, so they are to be erased
        // with the rows.
        Delete_Rows(row, true, rows);
        break;
    case Col_Paper:
        if (!dwg)
            Change_Paper(row, rows);
        break;
    case Col_Scale:
        if (!dwg)
            Change_Scale(row, rows);
        break;
    case Col_Drawing_Number:
        // One row is edited as free text; several rows get consecutive numbers instead, since the
        // same text for all would only make duplicates.
        if (rows.length() < 2)
            Edit_Number(row);
        else
            Renumber_Rows(rows);
        break;
    case Col_Revision:
        Edit_Revision(row, rows);
        break;
    case Col_Date:
        Edit_Date(row, rows);
        break;
    default:
        break;
    }
}

// A click on a header edits the whole column, with row 0 supplying the values shown first. The
// columns from paper to date respond, but in a DWG batch only those from the drawing number on,
// because paper and scale are not in use there.
void Dlg_BPlot2::OnHeaderClick(NMHDR* header, LRESULT*) {
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    const int first = Options.Format() == Plot_Format::Dwg ? Col_Drawing_Number : Col_Paper;
    if (column < first || column > Col_Date || Row_Count() == 0)
        return;
    // Gives up the mouse capture before a modal dialog opens, so that its controls receive the
    // mouse.
    ReleaseCapture();
    AcArray<int> rows;
    for (int i = 0; i < Row_Count(); ++i)
        rows.append(i);
    switch (column) {
    case Col_Paper:
        Change_Paper(0, rows);
        break;
    case Col_Scale:
        Change_Scale(0, rows);
        break;
    case Col_Drawing_Number:
        Renumber_Rows(rows);
        break;
    case Col_Revision:
        Edit_Revision(0, rows);
        break;
    default:
        Edit_Date(0, rows);
        break;
    }
    // The editors select all rows for the time of the editing, and a resort selects the edited
    // ones; both are undone here, also after a cancelled dialog.
    Deselect_All();
}

void Dlg_BPlot2::OnNumbering() {
    Set_Numbering_And_Order();
}

// The dialog shows the name with the title separator. An unchanged text is not applied, so
// confirming without an edit leaves the stored name exactly as it was.
void Dlg_BPlot2::Edit_File_Name(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return;
    const CString shown = Sheet_Display_Name(sheet->Output_Name, g_TK_Library.Title_Separator);
    // Makes the module's own resources the current ones, so the dialog template is found there and
    // not in the host program. The destructor switches back, so the object has to live until
    // DoModal has returned.
    CAcModuleResourceOverride resources;
    Dlg_FileName dialog(this);
    dialog.Name = shown;
    if (dialog.DoModal() == IDOK && dialog.Name != shown)
        Apply_File_Name(row, dialog.Name);
}

void Dlg_BPlot2::Edit_Number(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    // A sheet without a number text has nothing in its title block to edit, so no dialog opens.
    if (sheet == nullptr || sheet->Texts[0].IsEmpty())
        return;
    CAcModuleResourceOverride resources;
    Dlg_Str dialog(this);
    dialog.m_Mode = Dlg_Str::Sheet_Number;
    dialog.m_Text = sheet->Texts[0];
    if (dialog.DoModal() == IDOK)
        Apply_Number(row, dialog.m_Text);
}

// Takes its own copy of the rows because it sorts them: the topmost row has to supply the dialog's
// starting values and receive the first number, whatever order the rows were picked in.
void Dlg_BPlot2::Renumber_Rows(AcArray<int> rows) {
    std::sort(rows.asArrayPtr(), rows.asArrayPtr() + rows.length());
    if (rows.length() == 0 || Sheet(rows[0]) == nullptr)
        return;
    Select_Rows(rows);
    CAcModuleResourceOverride resources;
    Dlg_TuHao dialog(this);
    dialog.Start_From(*Sheet(rows[0]));
    // The combo index counts from 0 and the digits from 1, so index 2 means three digits.
    if (dialog.DoModal() == IDOK)
        Apply_Renumbering(rows, dialog.m_prefix, dialog.m_start, dialog.m_suffix, dialog.m_digits_index + 1);
}

// Shared by revision and date. The clicked row supplies the text shown and has to have one; if its
// field is empty, nothing opens, even when other rows have a text.
void Dlg_BPlot2::Edit_Field(int field, int row, const AcArray<int>& rows) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr || sheet->Texts[field].IsEmpty())
        return;
    Select_Rows(rows);
    CAcModuleResourceOverride resources;
    Dlg_Str dialog(this);
    dialog.m_Mode = field == 1 ? Dlg_Str::Revision : Dlg_Str::Date;
    dialog.m_All_Rows = All_Rows(rows) ? 1 : 0;
    dialog.m_Text = sheet->Texts[field];
    if (dialog.DoModal() == IDOK)
        Apply_Field_To_Rows(field, rows, dialog.m_Text);
}

void Dlg_BPlot2::Edit_Revision(int row, const AcArray<int>& rows) {
    Edit_Field(1, row, rows);
}

void Dlg_BPlot2::Edit_Date(int row, const AcArray<int>& rows) {
    Edit_Field(3, row, rows);
}

// The scale entered is a wish: Apply_Scale looks for a paper that suits it and then stores the
// scale this paper really gives.
void Dlg_BPlot2::Change_Scale(int row, const AcArray<int>& rows) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return;
    Select_Rows(rows);
    CAcModuleResourceOverride resources;
    Dlg_Sc_Set dialog(this);
    dialog.m_mode = All_Rows(rows) ? 1 : 0;
    dialog.m_scale = sheet->Plot_Scale;
    if (dialog.DoModal() == IDOK)
        Apply_Scale(rows, dialog.m_scale);
}

// Offers the standard entries 0 to 9, then the special papers already used by listed sheets, then
// the entry for a custom size. The lists `entries` and `own` grow together, so entry 10 + k is
// always own[k]; Apply_Paper relies on that.
void Dlg_BPlot2::Change_Paper(int row, const AcArray<int>& rows) {
    Plot_Drawing2* clicked = Sheet(row);
    if (clicked == nullptr)
        return;
    Select_Rows(rows);
    CStringArray entries;
    Add_Standard_Paper_Entries(entries);
    std::vector<MyPaper*> own;
    for (int i = 0; i < Row_Count(); ++i) {
        const Plot_Drawing2* sheet = Sheet(i);
        // Papers whose name starts with ZK_A are covered by the standard entries, so they are not
        // listed again.
        if (sheet->Paper_Name.Left(4).CompareNoCase(CString(L"ZK_A")) == 0)
            continue;
        MyPaper* paper = Find_Paper_By_Name(Sheet_Set.Papers, sheet->Paper_Name);
        if (paper == nullptr)
            continue;
        const CString name = paper->Display_Name(false, sheet->Portrait);
        bool listed = false;
        // Only the entries from 10 on are compared, so three sheets on the same special paper give
        // one entry.
        for (INT_PTR k = 10; k < entries.GetSize(); ++k)
            listed = listed || entries.GetAt(k).CompareNoCase(name) == 0;
        if (listed)
            continue;
        entries.Add(name);
        own.push_back(paper);
    }
    int current = -1;
    const wchar_t* const standard[] = {L"ZK_A4", L"ZK_A3", L"ZK_A2", L"ZK_A1", L"ZK_A0"};
    for (int k = 0; k < 5; ++k) {
        // Entries 5 to 9 are the plain sizes from A4 to A0, so a sheet on ZK_A3 preselects 5 + 1 =
        // 6. Only the first five characters count, which lets a longer name with the same start
        // match too.
        if (clicked->Paper_Name.Left(5).CompareNoCase(CString(standard[k])) == 0)
            current = 5 + k;
    }
    if (current < 0) {
        const MyPaper* paper = Find_Paper_By_Name(Sheet_Set.Papers, clicked->Paper_Name);
        for (std::size_t k = 0; paper != nullptr && k < own.size(); ++k) {
            // Compares pointers: both sides come from the same paper list. If no entry fits,
            // `current` stays -1 and nothing is preselected.
            if (own[k] == paper)
                current = 10 + static_cast<int>(k);
        }
    }
    const int count = static_cast<int>(entries.GetSize());
    const int extra = Batch_Paper_Extra_Columns(count);
    const CString title = All_Rows(rows) ? CString(L"统 一 修 改 纸 张") : CString(L"选  择  纸  张");
    int chosen = Choose_Paper_From_Popup(title, entries, extra, 120 * (extra + 1), current);
    if (chosen < 0)
        return;
    bool added = false;
    // The custom size comes right after the listed entries, so its index equals their count: with
    // two special papers the entries are 0 to 11 and 12 asks for a size.
    if (chosen == count) {
        double width = 0;
        double height = 0;
        if (!Ask_Custom_Paper(width, height))
            return;
        own.push_back(
            ::Find_Or_Add_Paper(Sheet_Set.Papers, Whole_Paper_Side(width), Whole_Paper_Side(height), added));
        // Points at the paper just appended, so Apply_Paper needs no special case for it. With two
        // papers in `own` before, the new one is own[2] and `chosen` becomes 12.
        chosen = 10 + static_cast<int>(own.size()) - 1;
    }
    Apply_Paper(chosen, own, rows, added);
}

// The text arrives as the user saw it, so the title separators are turned back into line joiners
// before the name is cleaned and stored. The typed name lasts until Name_File next runs for this
// row, for example after a change of the serial numbering.
void Dlg_BPlot2::Apply_File_Name(int row, CString text) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return;
    if (!g_TK_Library.Title_Separator.IsEmpty())
        text.Replace(g_TK_Library.Title_Separator, CString(kLine_Joiner));
    sheet->Output_Name = text;
    Sanitize_File_Name(sheet->Output_Name, true);
    m_List.SetItemText(row, Col_File_Name,
                       CString(L"  ") + Sheet_Display_Name(sheet->Output_Name, g_TK_Library.Title_Separator));
    Check_Duplicate_Names();
    Fit_Column(Col_File_Name);
}

// The title block is written first. If that fails, sheet and list keep the old number and still
// agree with the drawing. The resort has to come last, because afterwards `row` may belong to
// another sheet.
void Dlg_BPlot2::Apply_Number(int row, const CString& text) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr || sheet->Texts[0].IsEmpty() || sheet->Texts[0] == text)
        return;
    {
        Current_Document_Lock lock;
        // Write_Field_Text counts the fields from 1, while Texts counts from 0: field 1 is
        // Texts[0].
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
    // Only in the order by priority and number can a new number move the sheet; by position it
    // keeps its row.
    if (Options.Frame_Sheet_Order == 0)
        Resort_After_Number_Edit({sheet});
}

// Gives the rows consecutive numbers from top to bottom and writes them into the title blocks.
// Duplicates, column widths and the order are dealt with once after the loop, since the rows must
// not move while `rows` is still being read.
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
            // Noted before the write, so a sheet whose title block could not be changed is still
            // selected after the resort.
            edited.push_back(sheet);
            // The number follows the place in the selection, not the count of successful writes.
            // With start 5 the third row gets 7 even if the second could not be written.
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

// Rows with an empty field or with the same text already are passed over, so no title block gets a
// text it did not have and unchanged ones are not rewritten. A row whose write fails keeps its old
// text everywhere.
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
            // The sheet's text has to be set before this, because the name is built from it.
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

// Looks for a paper for each row from the size its window has at the wanted scale. A window of
// 42000 x 29700 at 100 needs 420 x 297. Rows for which no sides can be found keep their paper and
// scale and are counted for one message at the end.
void Dlg_BPlot2::Apply_Scale(const AcArray<int>& rows, double scale) {
    // Written as a negated comparison so that a value that is not a number is turned away along
    // with zero, negative and tiny scales.
    if (!(scale > 1e-5))
        return;
    bool changed = false;
    bool renamed = false;
    int refused = 0;
    for (int k = 0; k < rows.length(); ++k) {
        const int row = rows[k];
        Plot_Drawing2* sheet = Sheet(row);
        if (sheet == nullptr || sheet->Plot_Scale == scale)
            continue;
        int first = 0;
        int second = 0;
        if (!Paper_Sides_At_Scale(sheet->Window_Width(), sheet->Window_Height(), scale, first, second)) {
            ++refused;
            continue;
        }
        bool added = false;
        MyPaper* paper = Sheet_Set.Find_Or_Add_Paper(first, second, true, added);
        if (paper == nullptr)
            continue;
        sheet->Paper_Name = paper->Standard_Name();
        const double across = sheet->Portrait ? paper->Short_Side : paper->Long_Side;
        const double up = sheet->Portrait ? paper->Long_Side : paper->Short_Side;
        // Computed again from the paper actually found, so the cell can differ slightly from what
        // was entered. If a window of 42010 x 29700 ends up on 420 x 297, the scale shown follows
        // from 42010 / 420, about 100.02.
        sheet->Plot_Scale = std::max(sheet->Window_Width() / std::max(across, 1.0),
                                     sheet->Window_Height() / std::max(up, 1.0));
        m_List.SetItemText(row, Col_Paper, paper->Display_Name(true, sheet->Portrait));
        m_List.SetItemText(row, Col_Scale, Plot_Scale_Text(sheet->Plot_Scale));
        changed = true;
        // The letter T marks a rule that depends on the paper, so only such names are made again;
        // other names stay, typed ones included.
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
    if (refused > 0)
        Show_Message(Beyond_Any_Paper_Text(refused), CString(L"Zenkor打印"), MB_OK | MB_ICONWARNING);
}

// Handles order and serial numbering in that sequence, because serial numbers are given by row and
// would be wrong if the sheets moved afterwards. Each part runs only when something in it changed.
void Dlg_BPlot2::Apply_Numbering_And_Order(int by_position, int order, int serial_on, const CString& prefix,
                                           int start, const CString& suffix, int digits) {
    // Has to be evaluated before the options are overwritten in the next lines, or no change would
    // ever be seen.
    const bool resort = by_position != Options.Frame_Sheet_Order || order != Options.Sheet_Order;
    Options.Frame_Sheet_Order = by_position;
    Options.Sheet_Order = order;
    if (resort) {
        Sort_Sheets(Sheet_Set.Sheets, by_position != 0, order);
        {
            Current_Document_Lock lock;
            for (int f = 0; f < Row_Count(); ++f) {
                Sheet(f)->Set_Marker_State(f + 1, 0);
                // The selection is dropped, since after the sort the same rows hold other sheets.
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
    // With serial numbers on, a mere change of order also renames all files. With them off and the
    // settings untouched, each name simply moves along with its sheet.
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

// Used only in the order by priority and number, hence the fixed false for sorting by position.
// The edited sheets are passed as pointers because their row numbers no longer hold after the
// sort; this way they are found again and selected at their new place, in the list and in the
// drawing.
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

// Below 10, `chosen` is a paper type and each row gets the paper that fits its own window, so one
// choice can give different papers. From 10 on, all rows share one paper: 11 means own[1]. A
// number beyond the list leaves the rows unchanged.
void Dlg_BPlot2::Apply_Paper(int chosen, const std::vector<MyPaper*>& own, const AcArray<int>& rows,
                             bool added) {
    bool changed = false;
    bool renamed = false;
    for (int k = 0; k < rows.length(); ++k) {
        const int row = rows[k];
        Plot_Drawing2* sheet = Sheet(row);
        if (sheet == nullptr)
            continue;
        MyPaper* paper = nullptr;
        if (chosen < 10) {
            bool one_added = false;
            paper = Sheet_Set.Paper_For_Sheet(chosen, sheet, false, one_added);
            // Collected over all rows, so a later row that adds nothing does not hide an earlier
            // addition.
            added = added || one_added;
        } else if (chosen - 10 < static_cast<int>(own.size())) {
            paper = own[static_cast<std::size_t>(chosen - 10)];
        }
        if (paper == nullptr)
            continue;
        const CString before = sheet->Paper_Name;
        sheet->Paper_Name = paper->Standard_Name();
        // A sheet already on this paper keeps its scale and its name.
        if (sheet->Paper_Name == before)
            continue;
        m_List.SetItemText(row, Col_Paper, paper->Display_Name(true, sheet->Portrait));
        const double across = sheet->Portrait ? paper->Short_Side : paper->Long_Side;
        const double up = sheet->Portrait ? paper->Long_Side : paper->Short_Side;
        sheet->Plot_Scale = std::max(sheet->Window_Width() / std::max(across, 1.0),
                                     sheet->Window_Height() / std::max(up, 1.0));
        m_List.SetItemText(row, Col_Scale, Plot_Scale_Text(sheet->Plot_Scale));
        changed = true;
        if (Rule_Has(*sheet, L'T')) {
            Name_File(*sheet, row);
            renamed = true;
        }
    }
    // A paper that joined the list can matter to the other sheets as well, so the set assigns its
    // papers again, once after the loop and without rebuilding the list.
    if (added)
        Sheet_Set.Assign_Papers(false);
    if (changed) {
        Fit_Column(Col_Paper);
        Fit_Column(Col_Scale);
    }
    if (renamed) {
        Check_Duplicate_Names();
        Fit_Column(Col_File_Name);
    }
}

// The dialog works on its own copy of the settings, so cancelling changes neither the library nor
// the options. As in Renumber_Rows, the digits are the combo index plus one.
void Dlg_BPlot2::Set_Numbering_And_Order() {
    CAcModuleResourceOverride resources;
    Dlg_No_Set dialog(this);
    dialog.Take_Settings(g_TK_Library, Options.Frame_Sheet_Order, Options.Sheet_Order);
    if (dialog.DoModal() != IDOK)
        return;
    Apply_Numbering_And_Order(dialog.m_method, dialog.m_order, dialog.m_insert_serial, dialog.m_prefix,
                              dialog.m_start, dialog.m_suffix, dialog.m_digits_index + 1);
}
