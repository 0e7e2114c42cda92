#pragma once
// The custom names of the 47 lengthened paper sizes (dialog 834), for the library's naming scheme
// 7: one row per size under a heading row per paper (A3, A2, A1, A0); a click on a name opens an
// edit over its cell, and leaving the edit commits the name (blanks removed, cleaned like a file
// name). Reset asks before it puts the defaults back; OK writes the names into the library.

#include "host/base/acarray.h"
#include "host/base/cstring_array.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

class Dlg_TK_Name_Define : public CDialog {
public:
    explicit Dlg_TK_Name_Define(CWnd* parent = nullptr);

    // Column 1 of every size row from the working names.
    void Show_Names();

    // For every list row the index of its name, -1 for a heading row.
    AcArray<int> Row_Map;
    CStringArray Working_Names;
    int Current_Row = -1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnEditKillFocus();
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    Small_Dialog_Dress m_Dress;
    Pic_Button m_Reset;
    ListCtrl_RudavUriz m_List;
    CToolTipCtrl m_Tip;
};

// Runs the dialog with the plug-in's resources; true when the library took new names.
bool Edit_Custom_Paper_Names();
