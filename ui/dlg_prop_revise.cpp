/*
 * Shows the attribute records as list rows and lets the user tick, edit, sort and write them to
 * picked blocks. Records is the only data: row i of the list shows Records[i], and clicks change
 * the record first and the list afterwards. Sorting or ticking through the header rebuilds the
 * list with Fill_List, while a click on one cell updates just what it touched. The write button
 * follows the number of ticked records.
 */
#include "ui/dlg_prop_revise.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/selection.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_str.h"

namespace {

enum Column { Col_Number = 0, Col_Tick = 1, Col_Tag = 2, Col_Value = 3 };

const wchar_t* const kColumns[] = {L"序 号", L" 刷 新 ", L" 属 性 名 ", L" 属 性 值 "};

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Prop_Revise, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_PROP_REVISE_LIST, &Dlg_Prop_Revise::OnListClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_PROP_REVISE_LIST, &Dlg_Prop_Revise::OnHeaderClick)
ON_BN_CLICKED(IDC_PROP_REVISE_WRITE, &Dlg_Prop_Revise::Write_Attributes)
END_MESSAGE_MAP()

Dlg_Prop_Revise::Dlg_Prop_Revise(CWnd* parent) : CAcUiDialog(IDD_DLG_PROP_REVISE, parent) {}

void Dlg_Prop_Revise::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROP_REVISE_LIST, m_List);
}

BOOL Dlg_Prop_Revise::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_Exit, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    Dress_Picture_Button(*this, m_Write, IDC_PROP_REVISE_WRITE, IDI_BRUSH_HOVER, IDI_BRUSH);
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The width of 1 is only a placeholder; Fill_List fits the columns to their text once the rows
    // exist.
    for (int column = Col_Number; column <= Col_Value; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER, 1);
    // Sorting comes before filling because rows take the order of Records. This call also flips
    // Tag_Ascending from 1 to 0, so the first click on the tag header reverses the order shown at
    // opening.
    Sort_By_Tag();
    Fill_List();
    Update_Write_Button();
    return TRUE;
}

void Dlg_Prop_Revise::OnOK() {
    // The edits live only in Records, so nothing of them is left for the caller after DoModal.
    Records.removeAll();
    EndDialog(IDOK);
}

void Dlg_Prop_Revise::OnCancel() {
    Records.removeAll();
    EndDialog(IDCANCEL);
}

// Rewrites the cells of an existing row; the item must already be inserted and row must be a valid
// index of Records.
void Dlg_Prop_Revise::Show_Row(int row) {
    const Attribute_Record& record = Records[row];
    CString number;
    number.Format(L"%2d", row + 1);
    m_List.SetItemText(row, Col_Number, number);
    m_List.SetItemText(row, Col_Tick, record.Ticked != 0 ? L"√" : L"X");
    m_List.SetItemText(row, Col_Tag, record.Tag);
    m_List.SetItemText(row, Col_Value, record.Value);
}

void Dlg_Prop_Revise::Fill_List() {
    m_List.DeleteAllItems();
    m_List.Clickable_Columns.removeAll();
    m_List.Clickable_Columns.append(Col_Tick);
    m_List.Clickable_Columns.append(Col_Value);
    m_List.Grey_Rows.removeAll();
    for (int row = 0; row < Records.length(); ++row) {
        m_List.InsertItem(row, L"");
        Show_Row(row);
        if (Records[row].Ticked == 0)
            m_List.Grey_Rows.append(row);
    }
    m_List.Auto_Fit_All_Columns(this);
}

// The flag holds the direction of the next sort, not of the current one, so it is turned over
// after use.
void Dlg_Prop_Revise::Sort_By_Tag() {
    Sort_Attribute_Records(Records, false, Tag_Ascending != 0);
    Tag_Ascending = Tag_Ascending != 0 ? 0 : 1;
}

void Dlg_Prop_Revise::Sort_By_Value() {
    Sort_Attribute_Records(Records, true, Value_Ascending != 0);
    Value_Ascending = Value_Ascending != 0 ? 0 : 1;
}

void Dlg_Prop_Revise::Update_Write_Button() {
    GetDlgItem(IDC_PROP_REVISE_WRITE)->EnableWindow(Ticked_Count(Records) > 0);
}

void Dlg_Prop_Revise::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    // A click beside the rows reports item -1.
    if (row < 0 || cell->iSubItem < 0 || row >= Records.length())
        return;
    if (cell->iSubItem == Col_Tick) {
        Records[row].Ticked = Records[row].Ticked != 0 ? 0 : 1;
        // The list of grey rows is rebuilt whole, since it holds row indices and one tick may add
        // or remove an entry. The list is then invalidated so that the row's colour follows.
        m_List.Grey_Rows.removeAll();
        for (int i = 0; i < Records.length(); ++i) {
            if (Records[i].Ticked == 0)
                m_List.Grey_Rows.append(i);
        }
        Show_Row(row);
        m_List.Invalidate();
        Update_Write_Button();
    } else if (cell->iSubItem == Col_Value) {
        Dlg_Str edit(this);
        edit.m_Mode = Dlg_Str::Attribute_Value;
        edit.m_Text = Records[row].Value;
        if (edit.DoModal() != IDOK)
            return;
        Records[row].Value = edit.m_Text;
        m_List.SetItemText(row, Col_Value, Records[row].Value);
        m_List.Auto_Fit_Column(Col_Value, this);
    }
}

void Dlg_Prop_Revise::OnHeaderClick(NMHDR* header, LRESULT*) {
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    if (column == Col_Tick) {
        for (int i = 0; i < Records.length(); ++i)
            Records[i].Ticked = Tick_All_Value;
        // Starts at 0, so the first header click unticks every row, the second ticks them all, and
        // so on, whatever single rows were changed between.
        Tick_All_Value = Tick_All_Value != 0 ? 0 : 1;
        Update_Write_Button();
    } else if (column == Col_Tag) {
        Sort_By_Tag();
    } else if (column == Col_Value) {
        Sort_By_Value();
    } else {
        return;
    }
    Fill_List();
}

void Dlg_Prop_Revise::Write_Attributes() {
    BeginEditorCommand();
    AcDbObjectIdArray picked;
    if (Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择属性图块："), CString(L"insert"), picked,
                                                   false, false)) {
        Write_Attribute_Records(Records, picked);
        g_Db_Toolkit.Regen_Display();
    }
    // Runs after a cancelled pick too, because it ends what BeginEditorCommand began and brings
    // the dialog back.
    CompleteEditorCommand();
}
