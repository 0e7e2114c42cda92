/*
 * Edits command aliases in a two-column list, working on copies until OK. Row i of the list,
 * Commands[i] and Aliases[i] belong together, built from Shortcut_Rows in one order. A click in
 * the alias column lays a shared edit control over the cell, and Commit_Edit moves its text into
 * Aliases and the list when the edit loses focus or OK is pressed. OK checks the aliases, then
 * rebuilds the configuration's two alias lists.
 */
#include "ui/dlg_shortcut.h"

#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/mouse_input.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/command_aliases.h"
#include "shell/string_utils.h"

// The order here is the order on screen. Command 0 marks a separator row without an alias; the
// other numbers need not rise, as aliases are looked up by number and not by row.
const std::vector<Shortcut_Row>& Shortcut_Rows() {
    static const std::vector<Shortcut_Row> rows = {
        {L"  单张打印到文件", 1},
        {L"  批打到文件(通用型)", 2},
        {L"  批打到文件(图框型)", 4},
        {L"  批打到纸张(新版)", 5},
        {L"  批打到纸张(旧版)", 16},
        {L"", 0},
        {L"  打印设置", 14},
        {L"  图框信息库管理", 3},
        {L"  签名库管理", 6},
        {L"  印章库管理", 13},
        {L"", 0},
        {L"  签名插入", 7},
        {L"  签名授权", 8},
        {L"  生成外框", 17},
        {L"  插入图框", 22},
        {L"  刷字符内容", 15},
        {L"  刷图块属性", 19},
        {L"  字体文件检查", 20},
        {L"  字体文件导出", 21},
        {L"  真彩色-->索引色", 18},
    };
    return rows;
}

BEGIN_MESSAGE_MAP(Dlg_ShortCut, CDialog)
ON_NOTIFY(NM_CLICK, IDC_SC_LIST, &Dlg_ShortCut::OnListClick)
ON_EN_KILLFOCUS(IDC_SC_EDIT, &Dlg_ShortCut::OnEditLeft)
ON_BN_CLICKED(IDC_SC_CLEAR, &Dlg_ShortCut::OnClear)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

Dlg_ShortCut::Dlg_ShortCut(CWnd* parent) : CDialog(IDD_DLG_SHORTCUT, parent) {}

void Dlg_ShortCut::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SC_EDIT, Edit_Text);
}

BOOL Dlg_ShortCut::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Ok, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    Dress_Picture_Button(*this, m_Clear, IDC_SC_CLEAR, IDI_CLEAR_HOVER, IDI_CLEAR);
    m_Edit.SubclassDlgItem(IDC_SC_EDIT, this);
    m_List.SubclassDlgItem(IDC_SC_LIST, this);
    m_Tips.Create(this);
    m_Tips.SetDelayTime(1000);
    m_Tips.SetTipTextColor(RGB(0, 64, 64));
    m_Tips.Activate(TRUE);
    m_Tips.AddTool(&m_List, L"点击列表对应项输入或修改快捷命令");
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    m_List.GetClientRect(&client);
    // The function column gets two thirds of the width: 300 pixels give 200 and 100.
    const int third = client.Width() / 3;
    m_List.InsertColumn(0, L"    功  能", LVCFMT_CENTER, 2 * third);
    m_List.InsertColumn(1, L"对应快捷命令", LVCFMT_CENTER, third);
    m_List.Mode = kList_Mode_Edit;
    m_List.Clickable_Columns.append(1);
    const std::vector<Shortcut_Row>& rows = Shortcut_Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        m_List.InsertItem(row, rows[i].Function);
        // Separators get entries in both vectors too, which keeps the indexes equal to the row
        // numbers.
        Commands.push_back(rows[i].Command);
        Aliases.push_back(rows[i].Command > 0 ? Command_Alias(rows[i].Command) : CString());
        if (rows[i].Command == 0) {
            m_List.No_Hover_Rows.append(row);
            m_List.Shaded_Rows.append(row);
        }
    }
    Show_Aliases();
    return TRUE;
}

void Dlg_ShortCut::Show_Aliases() {
    for (std::size_t i = 0; i < Aliases.size(); ++i)
        m_List.SetItemText(static_cast<int>(i), 1, Aliases[i].GetString());
    UpdateData(FALSE);
}

BOOL Dlg_ShortCut::PreTranslateMessage(MSG* message) {
    m_Tips.RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}

void Dlg_ShortCut::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    // Ignores clicks while an edit is open, outside the rows, on a separator or outside the alias
    // column. The range test has to precede the lookup in Commands.
    if (m_List.Edit_Row >= 0 || row < 0 || row >= static_cast<int>(Commands.size()) ||
        Commands[static_cast<std::size_t>(row)] == 0 || cell->iSubItem != 1)
        return;
    Edited_Row = row;
    Edit_Text = Aliases[static_cast<std::size_t>(row)];
    UpdateData(FALSE);
    CRect label;
    // The cell's rectangle is in the list's coordinates, but MoveWindow places the edit in the
    // dialog's, so it is converted by way of the screen.
    m_List.GetSubItemRect(row, 1, LVIR_LABEL, label);
    m_List.ClientToScreen(&label);
    ScreenToClient(&label);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (cursor.y < label.top || cursor.y > label.bottom)
        return;
    m_Edit.MoveWindow(&label);
    m_Edit.ShowWindow(SW_SHOW);
    // Marks the edit as open, which blocks further cell clicks until Commit_Edit sets it back to
    // -1.
    m_List.Edit_Row = row;
    m_Edit.SetFocus();
    m_Edit.SetSel(0, 10);
}

void Dlg_ShortCut::Commit_Edit() {
    UpdateData(TRUE);
    if (Edited_Row >= 0 && Edited_Row < static_cast<int>(Commands.size()) &&
        Commands[static_cast<std::size_t>(Edited_Row)] != 0) {
        Remove_Spaces(Edit_Text);
        Aliases[static_cast<std::size_t>(Edited_Row)] = Edit_Text;
        m_List.SetItemText(Edited_Row, 1, Edit_Text.GetString());
    }
    // Runs even when the row test above fails, so the list cannot stay locked by an open edit.
    m_Edit.ShowWindow(SW_HIDE);
    m_List.Edit_Row = -1;
}

void Dlg_ShortCut::OnEditLeft() {
    if (m_Edit.IsWindowVisible())
        Commit_Edit();
}

void Dlg_ShortCut::OnClear() {
    if (host::gui::ShowMessageBox(this, CString(L"确实要删除全部快捷命令吗 ?"), CString(L"快捷命令设置"),
                                  MB_YESNO) != IDYES)
        return;
    // Empties the working copies alone; the configuration keeps its aliases until OK.
    for (CString& alias : Aliases)
        alias.Empty();
    Show_Aliases();
}

void Dlg_ShortCut::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button* button : {&m_Ok, &m_Cancel, &m_Clear})
        button->Track_Hover();
    CDialog::OnMouseMove(flags, point);
}

void Dlg_ShortCut::OnOK() {
    // Enter can press OK while the edit still has the focus, so pending text is stored first and
    // takes part in the check below.
    if (m_Edit.IsWindowVisible())
        Commit_Edit();
    // An alias the settings file could not read back is refused here rather than lost on saving.
    const std::vector<Shortcut_Row>& rows = Shortcut_Rows();
    // The whole check comes before the configuration is cleared, so a refusal leaves the stored
    // aliases as they were.
    for (std::size_t i = 0; i < Commands.size() && i < rows.size(); ++i) {
        if (Commands[i] <= 0 || Aliases[i].IsEmpty() || Is_Storable_Alias_Text(Aliases[i]))
            continue;
        CString function = rows[i].Function;
        Trim_Spaces(function);
        CString text;
        text.Format(L"“%s”的快捷命令不能含有空白字符，也不能超过 %d 个字符 !", function.GetString(),
                    Command_Name_Max_Length);
        host::gui::ShowMessageBox(this, text, CString(L"快捷命令设置"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    BPlot_Config& config = g_BPlot_Config;
    // Rebuilt from nothing so that a cleared alias disappears. The two lists grow together, entry
    // k of one belonging to entry k of the other: if only commands 2 and 14 have aliases, both end
    // with two entries.
    config.Alias_Numbers.clear();
    config.Alias_Texts.RemoveAll();
    for (std::size_t i = 0; i < Commands.size(); ++i) {
        if (Commands[i] > 0 && !Aliases[i].IsEmpty()) {
            config.Alias_Numbers.push_back(Commands[i]);
            config.Alias_Texts.Add(Aliases[i]);
        }
    }
    EndDialog(IDOK);
}
