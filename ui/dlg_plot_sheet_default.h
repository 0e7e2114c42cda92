#pragma once
// The default-style dialog (dialog 836 "默认打印样式"): which plot-style table a drawing gets the
// first time it is plotted: the style of its own page setup, the style last used, or a fixed table
// chosen from the host's list. OK stores the policy and the fixed table in the settings record.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "ui/dialog_dressing.h"

class Dlg_PlotSheet_Default : public CDialog {
public:
    explicit Dlg_PlotSheet_Default(CWnd* parent = nullptr);

    // 0 the page setup's style, 1 the style last used, 2 the fixed style.
    int Policy = 0;
    int Style_Index = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void Update_Fixed_Style();
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_OK;
    Pic_Button m_Cancel;
    CComboBox m_Styles;
};
