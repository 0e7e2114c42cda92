#pragma once
// The outer-frame settings (dialog 831), opened by S while the outer-frame tool waits for its
// picks: no margin, a fixed margin or a percentage of the shorter side, and the proportion 1:√2.
// OK stores them in the settings record (a zero margin as no margin); Cancel changes nothing.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

class Dlg_Rec_Setting : public CDialog {
public:
    explicit Dlg_Rec_Setting(CWnd* parent = nullptr);

    int Mode = 0;
    double Distance = 0.0;
    double Percent = 5.0;
    int Normalise = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Also the radio buttons' handler: the edits of the chosen mode enabled, the others disabled.
    void Update_Margin_Edits();
    DECLARE_MESSAGE_MAP()

private:
    Small_Dialog_Dress m_Dress;
};
