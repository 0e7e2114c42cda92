#pragma once
// Page 1 of the title-block library editor (dialog 584): one row per library record, with the
// paper, sort priority, delete and naming-rule cells to click, a tick per picked range and the
// rule check's remark. A double click below the rows enters a new frame; a header click sorts the
// library's records themselves. Every change goes straight into the library.

#include "host/gui/acui_dialog.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

class TK_Customization;

// Window messages of a page to the editor: step aside for a pick in the drawing, and come back.
inline constexpr UINT WM_TK_STEP_ASIDE = WM_USER + 1;
inline constexpr UINT WM_TK_COME_BACK = WM_USER + 2;

class Dlg_TK_Define1 : public CAcUiTabChildDialog {
public:
    Dlg_TK_Define1() = default;

    void Fill_List();
    void Add_Frame();
    void Delete_Frame(int row);
    void Edit_Paper(int row);
    void Edit_Priority(int row);
    void Edit_Naming_Rule(int row);
    void Sort_By_Column(int column);

    ListCtrl_RudavUriz List;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Cells 5 and 16 and their red marks from the record's rule.
    void Show_Rule(int row, const TK_Customization& record);
    void Show_Paper(int row, const TK_Customization& record);
    void Ask_Main(UINT message);

    Dialog_Icon m_Icon;
    CToolTipCtrl m_Tip;
};
