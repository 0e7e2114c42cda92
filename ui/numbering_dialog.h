#pragma once
// What the dialogs that number names share: prefix, start number and suffix edits, the digits
// combo and a live example shown in blue. The edits' change notices redraw the example once the
// dialog has filled its controls.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Numbering_Dialog : public CDialog {
public:
    Numbering_Dialog(UINT resource_id, CWnd* parent);

    // OK and Cancel as picture buttons, and the window icon.
    Small_Dialog_Dress m_dress;

    CString m_prefix;
    int m_start = 1;
    CString m_suffix;
    CString m_example;

protected:
    // The prefix "???" stands for the drawing's name both ways: shown as the name when the dialog
    // opens, and a prefix equal to the name (without regard to case) stored as "???" on OK.
    void Show_Drawing_Name_Mark();
    void Store_Drawing_Name_Mark();
    // Reads the controls and shows the example of the dialog's values.
    virtual void Update_Example() = 0;
    void OnDigitsChange();
    void OnTextChange();
    void OnStartChange();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

    // False until OnInitDialog has filled the controls: the edits' change notices while they are
    // filled would read controls not filled yet.
    bool m_ready = false;
};
