/*
 * Shows a notice about named plot styles and records the user's answer. Check_Plot_Style_Notice
 * decides whether it is due, runs the dialog modally and carries the tick box back into the
 * options block, while `shown` stops a repeat.
 */
#include "ui/plot_style_notice.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"

BEGIN_MESSAGE_MAP(Dlg_StbMsg, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_StbMsg::Dlg_StbMsg(CWnd* parent)
    : CDialog(IDD_DLG_STBMSG, parent), Mode_Text(L"当前文件设置了stb打印模式"),
      Usual_Text(L"一般文件为ctb打印模式"), Type_Text(L"可输入命令"), Command_Text(L"convertpstyles"),
      Converts_Text(L"把当前文件的打印模式转为ctb模式") {}

void Dlg_StbMsg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_STBMSG_MODE, Mode_Text);
    DDX_Text(dx, IDC_STBMSG_USUAL, Usual_Text);
    DDX_Text(dx, IDC_STBMSG_TYPE, Type_Text);
    DDX_Text(dx, IDC_STBMSG_COMMAND, Command_Text);
    DDX_Text(dx, IDC_STBMSG_CONVERTS, Converts_Text);
    DDX_Check(dx, IDC_STBMSG_DONT_SHOW, Dont_Show_Again);
}

BOOL Dlg_StbMsg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_OK, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_StbMsg::OnOK() {
    // A failed transfer keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

HBRUSH Dlg_StbMsg::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && control->GetDlgCtrlID() == IDC_STBMSG_COMMAND)
        dc->SetTextColor(RGB(255, 0, 0));
    return brush;
}

bool Check_Plot_Style_Notice(Dwg_Plot_Setting& block, bool& shown) {
    if (block.Style_Mode_Notice == 0 || shown)
        return false;
    // Starts at 1, the value for colour-dependent styles, so no notice appears if the read leaves
    // it untouched.
    short mode = 1;
    g_Db_Toolkit.Get_Int_Sysvar(CString(L"PSTYLEMODE"), mode);
    if (mode != 0)
        return false;
    // Must stand before the dialog, so that its template and icons are loaded from this module's
    // resources.
    CAcModuleResourceOverride resources;
    Dlg_StbMsg notice;
    notice.DoModal();
    // The tick is transferred in OnOK; closing by Cancel loses it, yet the notice still counts as
    // shown.
    if (notice.Dont_Show_Again != 0)
        block.Style_Mode_Notice = 0;
    shown = true;
    return true;
}
