#pragma once
// The plot scale dialog of the batch lists: 1 mm of paper = N drawing units for one or more rows.
// The caller sets the mode (1: the change applies to every row of its list, with its own caption)
// and the present scale, runs DoModal and reads the scale after IDOK.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_Sc_Set : public CDialog {
public:
    explicit Dlg_Sc_Set(CWnd* parent = nullptr);

    // OK and Cancel as picture buttons, and the window icon.
    Small_Dialog_Dress m_dress;

    int m_mode = 0;
    double m_scale = 100.0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
