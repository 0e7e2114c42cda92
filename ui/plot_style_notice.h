#pragma once
// The named-plot-style notice (dialog 129 "文件打印模式提示"): tells the user once per output dialog
// that the drawing uses named plot styles and how to convert it; its box "不再提示" switches the
// notice off in the options block.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "shell/dwg_plot_setting.h"
#include "ui/dialog_dressing.h"

class Dlg_StbMsg : public CDialog {
public:
    explicit Dlg_StbMsg(CWnd* parent = nullptr);

    CString Mode_Text;
    CString Usual_Text;
    CString Type_Text;
    CString Command_Text;
    CString Converts_Text;
    // 1 when the user asks not to be told again.
    int Dont_Show_Again = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_OK;
};

// Run when an output dialog's plot-style list is about to drop down. Shows the notice when the
// block allows it, this dialog has not shown it yet (`shown`) and the drawing uses named plot styles
// (PSTYLEMODE 0); then the notice counts as shown, and a ticked box switches it off in the block.
// Returns true when the notice was shown.
bool Check_Plot_Style_Notice(Dwg_Plot_Setting& block, bool& shown);
