#pragma once
// The shortcut commands (dialog 253 "快捷命令配置"): one row per function with its alias; a click on
// an alias cell opens an edit box over it. OK makes the aliases (blanks removed) the shortcut table
// of the settings record; the command then rebuilds the menu, saves the settings and registers the
// commands again. An alias the settings file cannot keep (other white space, too long) is refused
// at OK with a message; one that is no usable command name is kept and told when it is registered.
// Cancel changes nothing.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/tooltip.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

#include <vector>

struct Shortcut_Row {
    const wchar_t* Function;
    // The numbered command the row stands for; 0 for a separator row.
    int Command;
};

// The rows in their order: eighteen functions and two separators.
const std::vector<Shortcut_Row>& Shortcut_Rows();

class Dlg_ShortCut : public CDialog {
public:
    explicit Dlg_ShortCut(CWnd* parent = nullptr);

    std::vector<int> Commands;
    std::vector<CString> Aliases;
    int Edited_Row = 0;
    CString Edit_Text;

    // Column 1 of every row shows its alias.
    void Show_Aliases();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnEditLeft();
    void OnClear();
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Takes the edit box's text (blanks removed) as the edited row's alias and hides the box.
    void Commit_Edit();

    Dialog_Icon m_Icon;
    Pic_Button m_Ok;
    Pic_Button m_Cancel;
    Pic_Button m_Clear;
    CEdit m_Edit;
    ListCtrl_RudavUriz m_List;
    CToolTipCtrl m_Tips;
};
