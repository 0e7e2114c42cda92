/*
 * Lets the user pick a stamp per kind and confirm it with its code, keeping four parallel rows of
 * controls and members under one index, 0 to 3. The caller fills m_stamps and m_available before
 * the dialog opens; OnInitDialog then switches off the rows that cannot be used and preselects
 * from the settings. Changes to a list, check box or code lead to Update_Marks, which reads the
 * controls back into the members and refreshes the rows. OnOK repeats that reading, checks the
 * codes and only then writes switches and names to the settings.
 */
#include "ui/stamp_select_dialog.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "host/gui/window_messages.h"
#include "res/resource.h"
#include "shell/dwg_plot_setting.h"
#include "signs/stamp_library.h"
#include "ui/dialog_helpers.h"

#include <charconv>

namespace {

// The id tables and the message tables below share the kind as index, so their order must match
// that of m_stamps. The message map covers each range from the first to the last id of a table, so
// the ids between must lie within it.
constexpr int Check_Ids[] = {IDC_SELECT_CHECK_1, IDC_SELECT_CHECK_2, IDC_SELECT_CHECK_3, IDC_SELECT_CHECK_4};
constexpr int List_Ids[] = {IDC_SELECT_LIST_1, IDC_SELECT_LIST_2, IDC_SELECT_LIST_3, IDC_SELECT_LIST_4};
constexpr int Code_Ids[] = {IDC_SELECT_CODE_1, IDC_SELECT_CODE_2, IDC_SELECT_CODE_3, IDC_SELECT_CODE_4};
constexpr int Label_Ids[] = {IDC_SELECT_LABEL_1, IDC_SELECT_LABEL_2, IDC_SELECT_LABEL_3, IDC_SELECT_LABEL_4};
constexpr int Mark_Ids[] = {IDC_SELECT_MARK_1, IDC_SELECT_MARK_2, IDC_SELECT_MARK_3, IDC_SELECT_MARK_4};
constexpr int Notice_Ids[] = {IDC_SELECT_NOTICE_1, IDC_SELECT_NOTICE_2, IDC_SELECT_NOTICE_3,
                              IDC_SELECT_NOTICE_4};

// No_Position is for a kind that has stamps but no position, No_Stamp for the reverse, Neither
// when both are lacking.
constexpr const wchar_t* No_Position[] = {L"所选图框未录入注册章位置", L"所选图框未录入出图章位置",
                                          L"所选图框未录入项目章位置", L"所选图框未录入竣工章位置"};
constexpr const wchar_t* No_Stamp[] = {L"印章库内无注册章", L"印章库内无出图章", L"印章库内无项目章",
                                       L"印章库内无竣工章"};
constexpr const wchar_t* Neither[] = {
    L"印章库内无注册章，所选图框也未录入注册章位置", L"印章库内无出图章，所选图框也未录入出图章位置",
    L"印章库内无项目章，所选图框也未录入项目章位置", L"印章库内无竣工章，所选图框也未录入竣工章位置"};
constexpr const wchar_t* Wrong_Code[] = {L"注册章的授权码有误 !", L"出图章的授权码有误 !",
                                         L"项目章的授权码有误 !", L"竣工章的授权码有误 !"};

constexpr COLORREF Mark_Right = RGB(31, 127, 0);
constexpr COLORREF Mark_Wrong = RGB(255, 0, 0);

// Turns a control id back into its row; -1 means the id is not in the table, and callers must test
// for it before indexing.
int Kind_Of(const int (&ids)[4], UINT id) {
    for (int k = 0; k < 4; ++k) {
        if (ids[k] == static_cast<int>(id))
            return k;
    }
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Stamp_Select, CDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SELECT_LIST_1, IDC_SELECT_LIST_4, &Dlg_Stamp_Select::OnStampChange)
ON_CONTROL_RANGE(EN_CHANGE, IDC_SELECT_CODE_1, IDC_SELECT_CODE_4, &Dlg_Stamp_Select::OnCodeChange)
ON_CONTROL_RANGE(BN_CLICKED, IDC_SELECT_CHECK_1, IDC_SELECT_CHECK_4, &Dlg_Stamp_Select::OnCheck)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Stamp_Select::Dlg_Stamp_Select(CWnd* parent)
    : CDialog(IDD_DLG_STAMP_SELECT, parent), m_settings(g_Active_Dwg_Plot_Setting) {}

void Dlg_Stamp_Select::Fill_Stamp_Lists(const Stamp_Library& library) {
    // Clearing first keeps a repeated call from listing stamps twice.
    for (auto& list : m_stamps)
        list.RemoveAll();
    for (INT_PTR i = 0; i < library.entries.GetSize(); ++i) {
        ZK_Stamp* stamp = library.entries.GetAt(i);
        if (stamp->enabled == 0)
            continue;
        // The kind's value is used directly as array index, so the values from Registration_Seal
        // to As_Built_Seal must stay within 0 to 3.
        if (stamp->kind >= Registration_Seal && stamp->kind <= As_Built_Seal) {
            m_stamps[static_cast<std::size_t>(stamp->kind)].Add(stamp);
        } else if (stamp->kind == Any_Seal) {
            for (auto& list : m_stamps)
                list.Add(stamp);
        }
    }
}

// Returns a reference so that the same mapping serves reading at the start and writing on OK.
// m_settings must not be null here; an index other than 0, 1 or 2 lands on the as-built setting.
int& Dlg_Stamp_Select::Switch_Of(int kind) {
    switch (kind) {
    case 0:
        return m_settings->Registration_Stamp_On;
    case 1:
        return m_settings->Issue_Stamp_On;
    case 2:
        return m_settings->Project_Stamp_On;
    default:
        return m_settings->As_Built_Stamp_On;
    }
}

CString& Dlg_Stamp_Select::Name_Of(int kind) {
    switch (kind) {
    case 0:
        return m_settings->Registration_Stamp_Name;
    case 1:
        return m_settings->Issue_Stamp_Name;
    case 2:
        return m_settings->Project_Stamp_Name;
    default:
        return m_settings->As_Built_Stamp_Name;
    }
}

void Dlg_Stamp_Select::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    for (int k = 0; k < Kinds; ++k) {
        DDX_Control(dx, List_Ids[k], m_lists[static_cast<std::size_t>(k)]);
        DDX_Check(dx, Check_Ids[k], m_checks[static_cast<std::size_t>(k)]);
        DDX_CBIndex(dx, List_Ids[k], m_selected[static_cast<std::size_t>(k)]);
        // Codes are taken over only when reading from the controls, so pushing values out leaves
        // the edits alone. Typed_Code turns unusable text into 0 instead of failing the exchange.
        if (dx->m_bSaveAndValidate)
            m_codes[static_cast<std::size_t>(k)] = Typed_Code(k);
    }
}

BOOL Dlg_Stamp_Select::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    // This must come before the loops below, because Switch_Of and Name_Of dereference the
    // settings.
    if (m_settings == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (int k = 0; k < Kinds; ++k) {
        const auto index = static_cast<std::size_t>(k);
        m_checks[index] = Switch_Of(k) != 0 ? 1 : 0;
        const bool has_stamps = !m_stamps[index].IsEmpty();
        if (!has_stamps || m_available[index] == 0) {
            // Clearing the check here means that OK will store the kind as off, even if the
            // settings had it on.
            m_checks[index] = 0;
            GetDlgItem(Check_Ids[k])->EnableWindow(FALSE);
            CWnd* notice = GetDlgItem(Notice_Ids[k]);
            notice->SetWindowText(has_stamps ? No_Position[k]
                                             : (m_available[index] != 0 ? No_Stamp[k] : Neither[k]));
            notice->EnableWindow(TRUE);
            notice->ShowWindow(SW_SHOW);
            for (const int id : {List_Ids[k], Code_Ids[k], Label_Ids[k], Mark_Ids[k]})
                GetDlgItem(id)->ShowWindow(SW_HIDE);
        }
    }
    UpdateData(FALSE);
    for (int k = 0; k < Kinds; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // The first stamp is the default when the stored name is not found; if several stamps bear
        // that name, the last one wins.
        m_selected[index] = 0;
        for (INT_PTR i = 0; i < m_stamps[index].GetSize(); ++i) {
            // Row i of the list must stay entry i of m_stamps, since Selected_Stamp uses the row
            // number as index; a list that sorts its strings would pick the wrong stamp.
            m_lists[index].AddString(m_stamps[index].GetAt(i)->name);
            if (m_stamps[index].GetAt(i)->name == Name_Of(k))
                m_selected[index] = static_cast<int>(i);
        }
    }
    // A selection can only be set once the strings are in the lists, so this push has to follow
    // the filling loop.
    UpdateData(FALSE);
    Update_Marks();
    return TRUE;
}

int Dlg_Stamp_Select::Typed_Code(int kind) const {
    CString text;
    GetDlgItemText(Code_Ids[kind], text);
    const std::string digits = text.ToUtf8();
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole text must be one number that fits an int: "0042" gives 42, while "12a", an empty
    // edit or an overflowing number gives 0.
    return error == std::errc() && end == digits.data() + digits.size() ? code : 0;
}

const ZK_Stamp* Dlg_Stamp_Select::Selected_Stamp(int kind) const {
    const auto index = static_cast<std::size_t>(kind);
    // A list without a selection is read back as -1 and gives null. The index is only good after
    // an exchange from the controls, which Update_Marks and OnOK do first.
    return m_selected[index] >= 0 ? m_stamps[index].GetAt(m_selected[index]) : nullptr;
}

bool Dlg_Stamp_Select::Code_Wrong(int kind) const {
    const ZK_Stamp* stamp = Selected_Stamp(kind);
    // A stamp whose code is 0 or less needs none and is never wrong. The check box is not looked
    // at here, so callers test it themselves.
    return stamp != nullptr && stamp->code > 0 && stamp->code != m_codes[static_cast<std::size_t>(kind)];
}

void Dlg_Stamp_Select::Update_Marks() {
    // The rows below are judged from the members, so these must first catch up with the controls.
    UpdateData(TRUE);
    for (int k = 0; k < Kinds; ++k) {
        const BOOL on = m_checks[static_cast<std::size_t>(k)] != 0;
        for (const int id : {List_Ids[k], Code_Ids[k], Label_Ids[k], Mark_Ids[k]})
            GetDlgItem(id)->EnableWindow(on);
        const ZK_Stamp* stamp = Selected_Stamp(k);
        if (!on || stamp == nullptr)
            continue;
        // The loop above enabled the whole row; for a stamp without a code the edit, label and
        // mark are disabled again and only the list stays usable.
        const bool needs_code = stamp->code > 0;
        SetDlgItemText(Mark_Ids[k], Code_Wrong(k) ? L"X" : L"√");
        for (const int id : {Code_Ids[k], Label_Ids[k], Mark_Ids[k]})
            GetDlgItem(id)->EnableWindow(needs_code);
    }
}

void Dlg_Stamp_Select::OnStampChange(UINT) {
    Update_Marks();
}

void Dlg_Stamp_Select::OnCodeChange(UINT id) {
    const int kind = Kind_Of(Code_Ids, id);
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    if (kind < 0 || text.IsEmpty())
        return;
    const int typed = Typed_Code(kind);
    // Comparing numbers skips the refresh when the value is the same, as when "12" becomes "012".
    if (typed != m_codes[static_cast<std::size_t>(kind)]) {
        m_codes[static_cast<std::size_t>(kind)] = typed;
        Update_Marks();
    }
}

void Dlg_Stamp_Select::OnCheck(UINT) {
    Update_Marks();
}

HBRUSH Dlg_Stamp_Select::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    const int kind = control != nullptr ? Kind_Of(Mark_Ids, static_cast<UINT>(control->GetDlgCtrlID())) : -1;
    // Only marks of checked rows are coloured, by the same Code_Wrong test that chooses their
    // text, so sign and colour agree. Other controls keep what the base class set.
    if (kind >= 0 && m_checks[static_cast<std::size_t>(kind)] != 0)
        dc->SetTextColor(Code_Wrong(kind) ? Mark_Wrong : Mark_Right);
    return brush;
}

void Dlg_Stamp_Select::OnOK() {
    // The exchange also rereads the codes, so the check below judges what the edits hold now.
    if (!UpdateData(TRUE))
        return;
    // Every code is checked before anything is written: a refused OK leaves the settings as they were.
    for (int k = 0; k < Kinds; ++k) {
        if (m_checks[static_cast<std::size_t>(k)] != 0 && Code_Wrong(k)) {
            Refuse_Edit_Value(*this, Code_Ids[k], CString(Wrong_Code[k]));
            return;
        }
    }
    for (int k = 0; k < Kinds; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // A checked kind without a selected stamp is treated as unchecked. An unchecked kind gets
        // its switch set to 0 but keeps its stored name, which can then be preselected next time.
        const ZK_Stamp* stamp = m_checks[index] != 0 ? Selected_Stamp(k) : nullptr;
        if (stamp == nullptr)
            m_checks[index] = 0;
        else
            Name_Of(k) = stamp->name;
        Switch_Of(k) = m_checks[index];
    }
    EndDialog(IDOK);
}
