#pragma once
// The small-frame filter dialog (828 "修改图纸过滤系数"): frames whose area is below the given
// percentage of the largest frame's area are left out. The caller sets Percent, runs DoModal and
// applies the value read back after IDOK itself.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"

// The filter percentages a user may give: 0 to 30, both included.
bool Filter_Percent_Allowed(double percent);
// Refuses a percentage outside 0..30 with the message, the edit focused; true when refused.
bool Refuse_Filter_Percent(CDialog& dialog, int edit_id, double percent);

class Dlg_Filter : public CDialog {
public:
    explicit Dlg_Filter(CWnd* parent = nullptr);

    Small_Dialog_Dress Dress;
    double Percent = 0.0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
