#pragma once
// The default-scale and small-frame filter dialog of the generic batch: the default plot scale
// (drawing units per paper millimetre, or found automatically) and the percentage of the largest
// frame's area below which found frames are left out. The caller sets the three public values,
// runs DoModal and reads them back after IDOK.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_Sc_SetW : public CDialog {
public:
    explicit Dlg_Sc_SetW(CWnd* parent = nullptr);

    // OK and Cancel as picture buttons, and the window icon.
    Small_Dialog_Dress m_dress;

    double m_scale = 100.0;
    int m_auto_scale = 1;
    double m_filter_percent = 0.0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAutoClicked();
    DECLARE_MESSAGE_MAP()
};
