// The sheet list of dialog 712: rows built from the kept ranges, papers fitted to the plot scale,
// output names from the naming rule, remarks and red cells, papers the drawing remembers.
#include "plot/output_paths.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "shell/zero_padded_number.h"
#include "ui/dlg_bplot1.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// A prefix of three question marks stands for the name of the current drawing. Any other prefix is
// used as it is.
CString Base_Name(const Dwg_Plot_Setting& options) {
    if (options.Name_Prefix.CompareNoCase(L"???") == 0)
        return Toolkit_Spaces_Entities::Current_Drawing_Name();
    return options.Name_Prefix;
}

void Set_Array(AcArray<int>& array, std::initializer_list<int> values) {
    array.setLogicalLength(0);
    for (const int value : values)
        array.append(value);
}

} // namespace

// Must run again whenever the format changes, as Fill_List and OnFormatChange do. For DWG the
// preview, paper, scale and remark columns are greyed and only names and deletion stay clickable.
void Dlg_BPlot1::Set_Column_Sets() {
    if (Options.Format() == Plot_Format::Dwg) {
        Set_Array(m_List.Clickable_Columns, {2, 3});
        Set_Array(m_List.Multi_Row_Columns, {3});
        Set_Array(m_List.Grey_Columns, {1, 4, 5, 7});
    } else {
        Set_Array(m_List.Clickable_Columns, {1, 2, 3, 4, 5});
        Set_Array(m_List.Multi_Row_Columns, {3, 4, 5});
        Set_Array(m_List.Grey_Columns, {});
    }
}

// Builds the list from nothing in a fixed order: sort, insert rows, fit papers, make names. Papers
// come before names because a naming rule may contain the paper. The loop fills only the cells
// that need neither; Refit_All_Papers adds columns 4, 5 and 7, and Rename_All_Rows adds column 2.
void Dlg_BPlot1::Fill_List(bool resort) {
    m_List.DeleteAllItems();
    // The red cells are kept as row and column numbers apart from the items. Left over, they would
    // colour cells of the new rows.
    m_List.Red_Cell_Rows.setLogicalLength(0);
    m_List.Red_Cell_Columns.setLogicalLength(0);
    Set_Column_Sets();
    if (resort)
        Range_Set.Sort_And_Number(Options.Sheet_Order);
    Current_Document_Lock lock;
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    for (int i = 0; i < count; ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        range->Set_Marker_State(i + 1, -1);
        CString number;
        number.Format(L"%4d", i + 1);
        m_List.InsertItem(i, number);
        m_List.SetItemText(i, 1, L"EYE");
        m_List.SetItemText(i, 3, L"DEL");
        m_List.SetItemText(i, 6, Drawing_Size_Text(range->Width, range->Height));
    }
    // An empty list cannot be plotted, so OK is disabled.
    GetDlgItem(IDOK)->EnableWindow(count > 0 ? TRUE : FALSE);
    Refit_All_Papers(true);
    Rename_All_Rows();
    m_List.Auto_Fit_All_Columns(this);
}

// Gives every row the paper fitted to the current options and so overwrites papers chosen by hand.
// Names are not rebuilt here; Fill_List does that afterwards.
void Dlg_BPlot1::Refit_All_Papers(bool regenerate) {
    Range_Set.Assign_Papers(Options.Plot_Scale, regenerate, true);
    // The rows share a few papers: each paper's shown name is made once.
    struct Shown {
        int Long_Side;
        int Short_Side;
        bool Portrait;
        CString Name;
    };
    std::vector<Shown> shown;
    // The result refers into the vector, and a later call may move its contents. It must be used
    // at once, as the loop does. Portrait is part of the key because the shown name depends on it.
    const auto shown_name = [&shown](const MyPaper& paper, bool portrait) -> const CString& {
        for (const Shown& known : shown)
            if (known.Long_Side == paper.Long_Side && known.Short_Side == paper.Short_Side &&
                known.Portrait == portrait)
                return known.Name;
        shown.push_back({paper.Long_Side, paper.Short_Side, portrait, paper.Display_Name(true, portrait)});
        return shown.back().Name;
    };
    double scale = 0.0;
    CString scale_text;
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        // A local paper that Fit_Paper changes to suit the range. The row keeps only its name,
        // which later lookups seek in Range_Set.Papers.
        MyPaper paper(297, 210);
        range->Fit_Paper(paper, Options.Plot_Scale, true);
        range->Paper_Name = paper.Standard_Name();
        m_List.SetItemText(i, 4, shown_name(paper, range->Portrait));
        range->Plot_Scale = Range_Scale_On(*range, paper);
        // Neighbouring rows mostly share their scale: its text is made once for the run.
        if (i == 0 || std::bit_cast<std::uint64_t>(range->Plot_Scale) != std::bit_cast<std::uint64_t>(scale))
            scale_text = Plot_Scale_Text(range->Plot_Scale);
        scale = range->Plot_Scale;
        m_List.SetItemText(i, 5, scale_text);
        m_List.SetItemText(i, 7, Row_Remark(i, &paper));
    }
    Fit_Paper_Columns();
}

// The one way to give a single row another paper, used by both choosers and by Restore_Row_Papers.
// The scale is derived from the paper, so the two cannot be set apart here. Column widths are left
// to the caller, which fits them once after all its rows.
void Dlg_BPlot1::Set_Row_Paper(const MyPaper& paper, Plot_Drawing1& range, int row) {
    range.Paper_Name = paper.Standard_Name();
    m_List.SetItemText(row, 4, paper.Display_Name(true, range.Portrait));
    range.Plot_Scale = Range_Scale_On(range, paper);
    m_List.SetItemText(row, 5, Plot_Scale_Text(range.Plot_Scale));
    m_List.SetItemText(row, 7, Row_Remark(row, &paper));
    // Only a rule containing the word for paper makes the name depend on it. Otherwise the name
    // stays, including one typed by hand. The empty base makes Build_Row_Name take the prefix from
    // the options.
    if (Options.Name_Prefix.Find(L"纸张") >= 0 || Options.Name_Suffix.Find(L"纸张") >= 0) {
        Build_Row_Name(range, row, CString(), Range_Set.Kept_Ranges.GetSize() > 1);
        m_List.SetItemText(row, 2, range.Output_Name);
        Mark_Duplicate_Names();
    }
}

// Besides returning the text for column 7, this turns the paper and remark cells red or clears
// them. It must therefore also be called when a remark may have gone away. A null paper counts as
// no remark.
CString Dlg_BPlot1::Row_Remark(int row, const MyPaper* paper) {
    const CString remark = paper != nullptr ? Paper_Remark(Options.Output_Format, *paper) : CString();
    if (remark.IsEmpty()) {
        m_List.Remove_Red_Cell(row, 7);
        m_List.Remove_Red_Cell(row, 4);
    } else {
        m_List.Add_Red_Cell(row, 7);
        m_List.Add_Red_Cell(row, 4);
    }
    return remark;
}

void Dlg_BPlot1::Rename_All_Rows() {
    // Looked up once for all rows, since it is the same for each.
    const CString base = Base_Name(Options);
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    for (int i = 0; i < count; ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        Build_Row_Name(*range, i, base, count > 1);
        m_List.SetItemText(i, 2, range->Output_Name);
    }
    Mark_Duplicate_Names();
}

// Puts the name together from base, number and suffix. An empty base means the one from the
// options.
void Dlg_BPlot1::Build_Row_Name(Plot_Drawing1& range, int row, CString base, bool several) {
    if (base.IsEmpty())
        base = Base_Name(Options);
    CString suffix = Options.Name_Suffix;
    // The paper's names are looked up only for a rule that names the paper.
    if (base.Find(L"纸张") >= 0 || suffix.Find(L"纸张") >= 0) {
        // The defaults are the placeholders themselves, so when the paper is not found the
        // replacement leaves the text unchanged.
        CString size_text = L"纸张尺寸";
        CString paper_text = L"纸张";
        if (const MyPaper* paper = Find_Paper_By_Name(Range_Set.Papers, range.Paper_Name)) {
            size_text = paper->Display_Name(true, range.Portrait);
            size_text.Remove(L' ');
            paper_text = paper->Display_Name(false, range.Portrait);
        }
        // The longer placeholder has to go first, because the shorter one is its beginning. In the
        // other order 纸张尺寸 would turn into the paper's name followed by 尺寸.
        for (CString* text : {&base, &suffix}) {
            text->Replace(CString(L"纸张尺寸"), size_text);
            text->Replace(CString(L"纸张"), paper_text);
        }
    }
    // The first row gets the start number itself: with start 5, row 2 gets 7. A single sheet gets
    // no number.
    const CString number =
        several ? Zero_Padded_Number(row + Options.Name_Start_Number, Options.Name_Digits) : CString();
    // Only the base gives way to the file-name limit: the sheet's number and the suffix stay whole.
    CString tail = number + suffix;
    // Cleaned after the replacement, so that characters from the paper's names are covered too.
    Sanitize_File_Name(base, true);
    Sanitize_File_Name(tail, true);
    range.Output_Name = Sheet_Name_With_Tail(base, tail);
}

// Checks all rows each time, because changing one name can also end the clash of another row,
// whose mark must then go.
void Dlg_BPlot1::Mark_Duplicate_Names() {
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    std::vector<CString> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(Range_Set.Kept_Ranges.GetAt(i)->Output_Name);
    const std::vector<bool> marked = Duplicate_Rows(names);
    for (int i = 0; i < count; ++i) {
        if (marked[static_cast<std::size_t>(i)])
            m_List.Add_Red_Cell(i, 2);
        else
            m_List.Remove_Red_Cell(i, 2);
    }
    m_List.Invalidate();
}

// Gives rows the papers remembered in the drawing. The remembered paper name is tried first; only
// if the set lacks it is a paper made from the remembered scale. Rows without an entry keep their
// fitted paper.
void Dlg_BPlot1::Restore_Row_Papers() {
    if (!Paper_Store.Read_Scales())
        return;
    bool changed = false;
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        const int entry = Paper_Store.Find_Entry(*range);
        if (entry < 0)
            continue;
        if (const MyPaper* paper = Find_Paper_By_Name(Range_Set.Papers, Paper_Store.Paper_Names[entry])) {
            Set_Row_Paper(*paper, *range, i);
            changed = true;
            continue;
        }
        // A remembered scale that would give no possible paper is passed over: the row keeps the
        // paper it was fitted.
        int first = 0;
        int second = 0;
        if (!Paper_Sides_At_Scale(range->Width, range->Height, Paper_Store.Scales[entry], first, second))
            continue;
        bool added = false;
        if (const MyPaper* made = Range_Set.Find_Or_Add_Paper(first, second, true, added)) {
            Set_Row_Paper(*made, *range, i);
            changed = true;
        }
    }
    if (changed)
        Fit_Paper_Columns();
}

void Dlg_BPlot1::Save_Frame_Papers() {
    Paper_Store.Write_Scales();
}

void Dlg_BPlot1::Fit_Column(int column) {
    m_List.Auto_Fit_Column(column, this);
}

// These are the columns that Set_Row_Paper writes, apart from the name.
void Dlg_BPlot1::Fit_Paper_Columns() {
    for (const int column : {4, 5, 7})
        Fit_Column(column);
}

void Dlg_BPlot1::Init_Plot_Style_Combo() {
    m_Output.Init_Plot_Style();
}

void Dlg_BPlot1::Init_Margin_Combo() {
    m_Output.Init_Margin();
}

void Dlg_BPlot1::Init_Path_Mode() {
    Folder_Mode_Choice = Options.Output_Folder_Mode;
    // SetCurSel sends no change notification, so the folder text has to be refreshed by hand.
    static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE))->SetCurSel(Folder_Mode_Choice);
    Show_Folder();
}

void Dlg_BPlot1::Init_Format() {
    Format_Choice = Options.Output_Format;
    // Must come before Apply_Format, which reads the controls back first and would otherwise
    // replace Format_Choice with the combo's old selection.
    static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FORMAT))->SetCurSel(Format_Choice);
    Apply_Format(false, false);
}
