#pragma once
// The file-name dialog (dialog 102): edits the output file name of one sheet. The caller sets
// Name, runs it modally and reads Name back on IDOK, without leading and trailing blanks. A name
// that is empty, or that holds nothing a file name can keep, is refused with a message and the
// dialog stays open.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_FileName : public CDialog {
public:
    explicit Dlg_FileName(CWnd* parent = nullptr);

    CString Name;

protected:
    Small_Dialog_Dress m_Buttons;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
