#pragma once
// Page 3 of the title-block library editor (dialog 808): the separator between several titles in a
// file name, the naming scheme of lengthened papers with live examples (scheme 7 opens the custom
// names), and the fields whose texts are centred in their ranges. The page keeps its own copies,
// which the editor takes at OK and export and refreshes on import.

#include "host/base/cstring.h"
#include "host/gui/acui_dialog.h"
#include "ui/dialog_dressing.h"

class Dlg_TK_Define3 : public CAcUiTabChildDialog {
public:
    Dlg_TK_Define3() = default;

    // Cleans the separator and refreshes every example; false when the controls could not be read.
    bool Update_Examples();
    // The library's values into the page's copies, and back.
    void Take_From_Library();
    void Give_To_Library() const;

    int Centre_Fields[6] = {1, 1, 1, 1, 1, 1};
    CString Separator = L"+";
    int Scheme = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnSeparatorChange();
    void OnScheme(UINT id);
    void OnCustomScheme();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    CString m_Separator_Example;
    CString m_Standard_Examples[4];
    CString m_Scheme_Examples[4];
    CString m_Note;
    Dialog_Icon m_Icon;
};
