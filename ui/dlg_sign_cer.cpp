/*
 * Two modal dialogs work together here: the list dialog shows one row per person, and a click on
 * an authorisation cell opens the code dialog for that person's entry. The caller fills
 * m_Needs_Code, m_No_Code and m_Missing before running the list. Rows are added in that same
 * order, so a row number below m_Needs_Code.GetSize() is also the index into that array, which
 * both the click handler and the row refresh depend on. An accepted code writes the term into the
 * borrowed entry at once, notes the person's number in m_Accepted and sets m_Changed.
 */
#include "ui/dlg_sign_cer.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/extension_module.h"
#include "signs/sign_library.h"
#include "signs/stored_code.h"
#include "ui/dialog_helpers.h"

namespace {

enum Column { Col_Number, Col_Name, Col_Term, Col_State };

constexpr int Max_Term_Days = 2000;

} // namespace

Dlg_Cer::Dlg_Cer(CWnd* parent) : CDialog(IDD_DLG_CER, parent) {}

void Dlg_Cer::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CER_DAYS, m_Term);
    // A DDV check must directly follow the DDX call of its own control, because on failure MFC
    // returns the focus to the control exchanged last.
    DDV_MinMaxUInt(dx, m_Term, 0, Max_Term_Days);
    DDX_Text(dx, IDC_CER_CODE, m_Code);
    DDV_MinMaxInt(dx, m_Code, 0, Max_Authorisation_Code);
}

BOOL Dlg_Cer::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Buttons.Apply(*this);
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_Cer::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // A code of 0 is refused even when it equals m_Stored_Code, so an entry without a code cannot
    // be accepted here. A mismatch leaves the dialog open.
    if (m_Code != 0 && m_Code == m_Stored_Code) {
        CDialog::OnOK();
        return;
    }
    Refuse_Edit_Value(*this, IDC_CER_CODE, CString(L"输入的授权码有误!"), 10, CString(L"签名授权"));
}

BEGIN_MESSAGE_MAP(Dlg_SignCer, CDialog)
ON_NOTIFY(NM_CLICK, IDC_SIGNS_LIST, &Dlg_SignCer::OnListClick)
END_MESSAGE_MAP()

Dlg_SignCer::Dlg_SignCer(CWnd* parent) : CDialog(IDD_DLG_SIGN_CER, parent) {}

void Dlg_SignCer::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SIGNS_LIST, m_List);
}

ZK_Sign* Dlg_SignCer::Find_Entry(int person_number) const {
    for (INT_PTR i = 0; i < m_Needs_Code.GetSize(); ++i) {
        if (m_Needs_Code.GetAt(i)->person_number == person_number)
            return m_Needs_Code.GetAt(i);
    }
    return nullptr;
}

ZK_Sign* Dlg_SignCer::Find_Accepted_Entry(int person_number) const {
    return m_Accepted.contains(person_number) ? Find_Entry(person_number) : nullptr;
}

BOOL Dlg_SignCer::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Close, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT client{};
    m_List.GetClientRect(&client);
    // The column factors add up to 5.8 of 5.9 parts, which leaves a small gap at the right: a
    // client 590 pixels wide gives columns of about 80, 200, 200 and 100, or 580 in all.
    const double x = (client.right - client.left) / 5.9;
    const struct {
        const wchar_t* header;
        double width;
    } columns[] = {{L"序号", 0.8}, {L"姓 名", 2.0}, {L"授权有效期", 2.0}, {L"授 权", 1.0}};
    int index = 0;
    for (const auto& column : columns)
        m_List.InsertColumn(index++, column.header, LVCFMT_CENTER, static_cast<int>(column.width * x));
    m_List.Clickable_Columns.append(Col_State);

    int row = 0;
    const auto add_row = [&](const CString& name) {
        CString number;
        number.Format(L"%2d", row + 1);
        m_List.InsertItem(row, number);
        m_List.SetItemText(row, Col_Name, name);
        return row++;
    };
    for (INT_PTR i = 0; i < m_Needs_Code.GetSize(); ++i)
        Show_Authorisation(add_row(m_Needs_Code.GetAt(i)->name));
    for (INT_PTR i = 0; i < m_No_Code.GetSize(); ++i)
        m_List.SetItemText(add_row(m_No_Code.GetAt(i)->name), Col_Term, CString(L"无需授权"));
    for (INT_PTR i = 0; i < m_Missing.GetSize(); ++i) {
        const int missing = add_row(m_Missing.GetAt(i));
        m_List.SetItemText(missing, Col_Term, CString(L"签名库中不存在"));
        m_List.Add_Red_Cell(missing, Col_Term);
    }
    return TRUE;
}

void Dlg_SignCer::Show_Authorisation(int row) {
    const int days = m_Needs_Code.GetAt(row)->days;
    CString term(L"---");
    if (days > 0)
        term.Format(L"%2d 天", days);
    m_List.SetItemText(row, Col_Term, term);
    m_List.SetItemText(row, Col_State, CString(days > 0 ? L"已授权" : L"未授权"));
    if (days > 0)
        m_List.Remove_Red_Cell(row, Col_State);
    else
        m_List.Add_Red_Cell(row, Col_State);
    m_List.Invalidate();
}

void Dlg_SignCer::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    // A click on empty space reports item -1, and rows from m_Needs_Code.GetSize() on belong to
    // the other two groups.
    if (cell->iSubItem != Col_State || row < 0 || row >= m_Needs_Code.GetSize())
        return;
    ZK_Sign* entry = m_Needs_Code.GetAt(row);
    // Must stay alive through DoModal, so that the dialog template is loaded from the plug-in's
    // resources rather than the host's.
    CAcModuleResourceOverride resources;
    Dlg_Cer dialog;
    dialog.m_Stored_Code = entry->code;
    if (dialog.DoModal() != IDOK)
        return;
    m_Changed = 1;
    entry->days = static_cast<int>(dialog.m_Term);
    if (!m_Accepted.contains(entry->person_number))
        m_Accepted.append(entry->person_number);
    Show_Authorisation(row);
}
