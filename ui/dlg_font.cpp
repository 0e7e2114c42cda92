/*
 * Lists text styles, shows missing font files in red and lets the user pick replacements. Shown()
 * selects the full or the missing list, and row i on screen is entry i of it, so switching or
 * sorting is followed by a refill. Cell clicks and the two replace buttons meet in
 * Choose_Replacement, which offers the file names of Index and has Set_Replacement change the
 * style and its cells together. The styles change at once, not on OK. Both style lists have to be
 * filled before the dialog opens.
 */
#include "ui/dlg_font.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_options.h"

#include <algorithm>

namespace {

enum Column { Col_Number = 0, Col_Name = 1, Col_Font = 2, Col_Big_Font = 3 };

const wchar_t* const kColumns[] = {L"序号", L" 字体样式名称 ", L" 标准字体文件 ", L" 大字体文件 "};
// Column widths in sevenths of the list's client width.
const double kColumn_Sevenths[] = {0.8, 2.0, 2.0, 2.0};

// The sort direction of columns 1 to 3 for the whole load: 1 ascending next.
int g_Font_Sort_Ascending[4] = {0, 1, 0, 0};

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

// The key follows what the column shows, the typeface before the font file, in lower case so that
// case does not affect the order. A missing name sorts as empty text, not as the dashes on screen.
CString Sort_Key(const Text_Style& style, int column) {
    if (column == Col_Name)
        return Lower(style.Name);
    if (column == Col_Font)
        return Lower(style.Typeface.IsEmpty() ? style.Font_File : style.Typeface);
    return Lower(style.Big_Font_File);
}

CString Or_Dashes(const CString& text) {
    return text.IsEmpty() ? CString(L"---") : text;
}

} // namespace

// Columns beyond the first, by integer division: 100 names give 5, and from 140 up to 320 the cap
// of 7 holds. 321 names give 8, the cap of 12 holds from 480 to 550, and 900 names give 20.
int Replacement_Popup_Extra_Columns(int count) {
    if (count <= 320)
        return std::min(count / 20, 7);
    if (count <= 550)
        return std::min(count / 40, 12);
    return count / 45;
}

// Each column is 120 wide and the first one is added to the extra ones: 100 names give 120 * 6 =
// 720.
int Replacement_Popup_Width(int count) {
    return 120 * (Replacement_Popup_Extra_Columns(count) + 1);
}

BEGIN_MESSAGE_MAP(Dlg_Font, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_FONT_LIST, &Dlg_Font::OnListClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_FONT_LIST, &Dlg_Font::OnHeaderClick)
ON_BN_CLICKED(IDC_FONT_SHOW_ALL, &Dlg_Font::OnShowAll)
ON_BN_CLICKED(IDC_FONT_REPLACE_FONTS, &Dlg_Font::OnReplaceFonts)
ON_BN_CLICKED(IDC_FONT_REPLACE_BIG_FONTS, &Dlg_Font::OnReplaceBigFonts)
ON_BN_CLICKED(IDC_FONT_OK_NO_REGEN, &Dlg_Font::OnOkWithoutRegen)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Font::Dlg_Font(CWnd* parent) : CAcUiDialog(IDD_DLG_FONT, parent) {}

// All_Styles owns the styles and Missing_Styles only points to them, so the second list is emptied
// without deleting and before its pointers go stale.
Dlg_Font::~Dlg_Font() {
    Missing_Styles.RemoveAll();
    Delete_Text_Styles(All_Styles);
}

void Dlg_Font::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FONT_LIST, m_List);
    DDX_Check(dx, IDC_FONT_SHOW_ALL, Show_All);
}

BOOL Dlg_Font::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_Ok, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    Dress_Picture_Button(*this, m_Replace_Fonts, IDC_FONT_REPLACE_FONTS, IDI_ACTION_HOVER, IDI_ACTION);
    Dress_Picture_Button(*this, m_Replace_Big_Fonts, IDC_FONT_REPLACE_BIG_FONTS, IDI_ACTION_HOVER,
                         IDI_ACTION);
    Dress_Picture_Button(*this, m_Ok_Without_Regen, IDC_FONT_OK_NO_REGEN, IDI_OK_HOVER, IDI_OK);
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    m_List.GetClientRect(&client);
    // The shares add up to 6.8 sevenths, a little less than the client width: 700 pixels give one
    // column of 80 and three of 200.
    const double unit = client.Width() / 7.0;
    for (int column = Col_Number; column <= Col_Big_Font; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER,
                            static_cast<int>(kColumn_Sevenths[column] * unit));
    // With nothing missing the short list would be empty, so all styles are shown and the check
    // box is locked. This has to come before UpdateData(FALSE), which puts Show_All into the box,
    // and before Fill_List, which reads it.
    if (Missing_Styles.IsEmpty()) {
        Show_All = 1;
        GetDlgItem(IDC_FONT_SHOW_ALL)->EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    Fill_List();
    Update_Replace_Buttons();
    return TRUE;
}

// Both OK buttons end the dialog the same way, so Regenerate is what tells them apart for the
// caller.
void Dlg_Font::OnOK() {
    Regenerate = 1;
    CAcUiDialog::OnOK();
}

void Dlg_Font::OnOkWithoutRegen() {
    CAcUiDialog::OnOK();
}

Text_Style_List& Dlg_Font::Shown() {
    return Show_All != 0 ? All_Styles : Missing_Styles;
}

void Dlg_Font::Set_Red(int row, int column, bool red) {
    if (red)
        m_List.Add_Red_Cell(row, column);
    else
        m_List.Remove_Red_Cell(row, column);
}

void Dlg_Font::Fill_List() {
    m_List.DeleteAllItems();
    // The column lists are emptied first because each refill appends the same two columns again.
    m_List.Clickable_Columns.removeAll();
    m_List.Multi_Row_Columns.removeAll();
    for (const int column : {Col_Font, Col_Big_Font}) {
        m_List.Clickable_Columns.append(column);
        m_List.Multi_Row_Columns.append(column);
    }
    const Text_Style_List& styles = Shown();
    for (int row = 0; row < static_cast<int>(styles.GetSize()); ++row) {
        const Text_Style* style = styles[row];
        CString number;
        number.Format(L"%2d", row + 1);
        m_List.InsertItem(row, number);
        m_List.SetItemText(row, Col_Name, style->Name);
        m_List.SetItemText(row, Col_Font,
                           style->Typeface.IsEmpty() ? Or_Dashes(style->Font_File) : style->Typeface);
        m_List.SetItemText(row, Col_Big_Font, Or_Dashes(style->Big_Font_File));
        // Each cell is set or cleared explicitly, since after a sort or a switch of lists another
        // style may stand in this row.
        Set_Red(row, Col_Number, style->Any_Missing != 0);
        Set_Red(row, Col_Name, false);
        Set_Red(row, Col_Font, style->Font_Missing != 0);
        Set_Red(row, Col_Big_Font, style->Big_Font_Missing != 0);
    }
}

void Dlg_Font::Update_Replace_Buttons() {
    const Text_Style_List& styles = Shown();
    bool fonts = false;
    bool big_fonts = false;
    for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
        fonts = fonts || styles[i]->Font_Missing != 0;
        big_fonts = big_fonts || styles[i]->Big_Font_Missing != 0;
    }
    GetDlgItem(IDC_FONT_REPLACE_FONTS)->EnableWindow(fonts);
    GetDlgItem(IDC_FONT_REPLACE_BIG_FONTS)->EnableWindow(big_fonts);
}

void Dlg_Font::OnShowAll() {
    // The check box has to be read first, because Shown() depends on Show_All.
    UpdateData(TRUE);
    Fill_List();
    Update_Replace_Buttons();
}

void Dlg_Font::OnReplaceFonts() {
    // An empty row list means every shown style whose font of this kind is missing.
    Choose_Replacement(Normal_Font, AcArray<int>());
}

void Dlg_Font::OnReplaceBigFonts() {
    Choose_Replacement(Big_Font, AcArray<int>());
}

void Dlg_Font::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    const int column = cell->iSubItem;
    if (row < 0 || row >= static_cast<int>(Shown().GetSize()) ||
        (column != Col_Font && column != Col_Big_Font))
        return;
    Choose_Replacement(column == Col_Font ? Normal_Font : Big_Font, m_List.Clicked_Rows(column, row));
}

void Dlg_Font::Choose_Replacement(int kind, const AcArray<int>& rows) {
    for (int i = 0; i < rows.length(); ++i)
        m_List.SetItemState(rows[i], LVIS_SELECTED, LVIS_SELECTED);
    const TTF_SHX_List& fonts = kind == Normal_Font ? Index.Shx : Index.Big_Fonts;
    CStringArray names;
    for (INT_PTR i = 0; i < fonts.GetSize(); ++i)
        names.Add(fonts[i]->File_Name);
    const int count = static_cast<int>(names.GetSize());
    // A reference into the configuration, so the assignment at the end makes the choice the
    // preselected one next time.
    CString& last =
        kind == Normal_Font ? g_BPlot_Config.Replacement_Font : g_BPlot_Config.Replacement_Big_Font;
    int current = Find_In_String_Array(names, last);
    // For a single row its own font file is preselected when the index has it; otherwise the last
    // replacement used stays preselected.
    if (rows.length() == 1) {
        const Text_Style* style = Shown()[rows[0]];
        const CString& own = kind == Normal_Font ? style->Font_File : style->Big_Font_File;
        const int position = own.IsEmpty() ? -1 : Find_In_String_Array(names, own);
        if (position >= 0)
            current = position;
    }
    Dlg_Options popup(this);
    popup.Title = kind == Normal_Font ? L"选择标准字体文件" : L"选择大字体文件";
    popup.Items.Copy(names);
    popup.Extra_Columns = Replacement_Popup_Extra_Columns(count);
    popup.Width = Replacement_Popup_Width(count);
    popup.Current = current;
    if (popup.DoModal() != IDOK || popup.Current < 0 || popup.Current >= count)
        return;
    const CString chosen = names[popup.Current];
    if (rows.isEmpty()) {
        const Text_Style_List& styles = Shown();
        for (int row = 0; row < static_cast<int>(styles.GetSize()); ++row) {
            // Without given rows only missing fonts are replaced; rows that were clicked are
            // changed even when their font is present.
            const BYTE missing =
                kind == Normal_Font ? styles[row]->Font_Missing : styles[row]->Big_Font_Missing;
            if (missing != 0)
                Set_Replacement(row, kind, chosen);
        }
    } else {
        for (int i = 0; i < rows.length(); ++i)
            Set_Replacement(rows[i], kind, chosen);
    }
    last = chosen;
    Update_Replace_Buttons();
}

void Dlg_Font::Set_Replacement(int row, int kind, const CString& name) {
    if (row < 0 || row >= static_cast<int>(Shown().GetSize()))
        return;
    Text_Style* style = Shown()[row];
    const CString lower = Lower(name);
    if (kind == Big_Font) {
        style->Big_Font_File = lower;
        style->Big_Font_Missing = 0;
        m_List.SetItemText(row, Col_Big_Font, lower);
        Set_Red(row, Col_Big_Font, false);
    } else {
        style->Font_File = lower;
        // The typeface is shown in place of the font file when there is one, so it has to go for
        // the new file to count in the cell and in Sort_Key.
        style->Typeface.Empty();
        style->Font_Missing = 0;
        m_List.SetItemText(row, Col_Font, lower);
        Set_Red(row, Col_Font, false);
    }
    m_List.Invalidate();
}

void Dlg_Font::Sort_By_Column(int column) {
    if (column < Col_Name || column > Col_Big_Font)
        return;
    int& ascending = g_Font_Sort_Ascending[column];
    // The flag flips before it is used and so holds the direction of the latest sort: the name
    // column starts at 1 and sorts descending on its first click, the two font columns start at 0
    // and sort ascending.
    ascending = ascending != 0 ? 0 : 1;
    Text_Style_List& styles = Shown();
    // The sort is stable, so sorting by name and then by font keeps the names in order within each
    // font. Only the list now shown is reordered, and only its pointers move.
    std::stable_sort(styles.GetData(), styles.GetData() + styles.GetSize(),
                     [column, up = ascending != 0](const Text_Style* a, const Text_Style* b) {
                         const int order = Sort_Key(*a, column).Compare(Sort_Key(*b, column));
                         return up ? order < 0 : order > 0;
                     });
    Fill_List();
}

void Dlg_Font::OnHeaderClick(NMHDR* header, LRESULT*) {
    Sort_By_Column(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

HBRUSH Dlg_Font::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    // The base class runs first because it may set colours of its own; the red text is then
    // applied to the one label and the brush is passed on unchanged.
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && control->GetDlgCtrlID() == IDC_FONT_MISSING_LABEL)
        dc->SetTextColor(RGB(255, 0, 0));
    return brush;
}
