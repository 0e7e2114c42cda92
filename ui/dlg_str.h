#pragma once
// The one-line text dialog (dialog 809): edits a sheet's number, revision or date, a person's or
// a stamp's name, a frame name or an attribute value. The mode sets the caption and the checks;
// the text comes back trimmed, frame names cleaned of what a file name cannot hold, and only an
// attribute value may be empty.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_Str : public CDialog {
public:
    enum Mode {
        Sheet_Number = 1,
        Revision = 2,
        Date = 3,
        Person_Name = 4,
        Stamp_Name = 5,
        Frame_Name = 6,
        New_Frame_Name = 7,
        Attribute_Value = 8,
    };

    explicit Dlg_Str(CWnd* parent = nullptr);

    int m_Mode = Sheet_Number;
    // Revision and date: the change applies to every row of the caller's list.
    int m_All_Rows = 0;
    CString m_Text;

    // The window caption of a mode; empty when the mode keeps the resource's caption.
    static CString Caption_Of(int mode, int all_rows);

protected:
    Small_Dialog_Dress m_Buttons;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
