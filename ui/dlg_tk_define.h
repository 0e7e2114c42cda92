#pragma once
// The title-block library editor (dialog 804, "图框信息库管理"): a tab dialog over the frame list,
// the catalogue layout and the other options of the one in-memory library. Most edits go into the
// library at once; OK writes the library file (a failed write is reported and the editor stays
// open), Export and Import use other files, and Cancel puts the library back as it was when the
// editor opened.

#include "host/gui/acui_dialog.h"
#include "ranges/tk_library.h"
#include "ui/dialog_dressing.h"
#include "ui/dlg_tk_define1.h"
#include "ui/dlg_tk_define2.h"
#include "ui/dlg_tk_define3.h"

class Dlg_TK_Define : public CAcUiTabMainDialog {
public:
    explicit Dlg_TK_Define(CWnd* parent = nullptr);

    Dlg_TK_Define1 Page1;
    Dlg_TK_Define2 Page2;
    Dlg_TK_Define3 Page3;
    // The tab shown last; the catalogue check guards leaving tab 1.
    int Current_Page = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnImport();
    void OnExport();
    void OnNewFrame();
    void OnTabChange(NMHDR* header, LRESULT* result);
    LRESULT OnStepAside(WPARAM, LPARAM);
    LRESULT OnComeBack(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Reads every page's controls, runs the catalogue check while the catalogue page is current and
    // gives the pages' copies to the library; false when the check refused.
    bool Take_Pages();

    CAdUiTab m_Tab;
    Dialog_Icon m_Icon;
    Pic_Button m_Buttons[5];
    TK_Library m_Opening;
};
