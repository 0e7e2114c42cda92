/*
 * Edits two settings, the default-style policy and the name of the fixed style, through radio
 * buttons and a combo. OnInitDialog fills the combo from the plot context and preselects a style;
 * the combo is enabled only under policy 2. The settings are written in OnOK alone, so a cancel
 * changes neither.
 */
#include "ui/dlg_plot_sheet_default.h"

#include "host/gui/ddx.h"
#include "plot/plot_settings_context.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"

BEGIN_MESSAGE_MAP(Dlg_PlotSheet_Default, CDialog)
ON_BN_CLICKED(IDC_STYLE_DEFAULT_LAYOUT, &Dlg_PlotSheet_Default::Update_Fixed_Style)
ON_BN_CLICKED(IDC_STYLE_DEFAULT_LAST, &Dlg_PlotSheet_Default::Update_Fixed_Style)
ON_BN_CLICKED(IDC_STYLE_DEFAULT_FIXED, &Dlg_PlotSheet_Default::Update_Fixed_Style)
END_MESSAGE_MAP()

Dlg_PlotSheet_Default::Dlg_PlotSheet_Default(CWnd* parent) : CDialog(IDD_DLG_PLOTSHEET_DEFAULT, parent) {}

void Dlg_PlotSheet_Default::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STYLE_DEFAULT_TABLE, m_Styles);
    DDX_Radio(dx, IDC_STYLE_DEFAULT_LAYOUT, Policy);
    DDX_CBIndex(dx, IDC_STYLE_DEFAULT_TABLE, Style_Index);
}

BOOL Dlg_PlotSheet_Default::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_OK, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    Policy = g_BPlot_Config.Default_Style_Mode;
    if (Policy < 0 || Policy > 2)
        Policy = 0;
    // Declared before the context so that the lock is released only after the context is
    // destroyed.
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    int fixed = -1, layout = -1, last = -1;
    for (int i = 0; i < context.Styles.GetSize(); ++i) {
        const CString& name = context.Styles[i];
        // OnOK trims the added space again. The combo must keep this order, as i later serves as
        // its index.
        m_Styles.AddString(CString(L" ") + name);
        if (name.CompareNoCase(g_BPlot_Config.Fixed_Default_Style) == 0)
            fixed = i;
        if (layout < 0 && name.CompareNoCase(context.Style) == 0)
            layout = i;
        if (last < 0 && name.CompareNoCase(g_BPlot_Config.Last_Plot_Style) == 0)
            last = i;
    }
    // With the fixed style not found (-1) and the page setup's style at 3, entry 3 is preselected.
    Style_Index = fixed >= 0 ? fixed : layout >= 0 ? layout : last >= 0 ? last : 0;
    // Must come before Update_Fixed_Style, which reads the controls back and would overwrite both
    // values.
    UpdateData(FALSE);
    Update_Fixed_Style();
    return TRUE;
}

void Dlg_PlotSheet_Default::Update_Fixed_Style() {
    UpdateData(TRUE);
    m_Styles.EnableWindow(Policy == 2 ? TRUE : FALSE);
}

void Dlg_PlotSheet_Default::OnOK() {
    if (!UpdateData(TRUE))
        return;
    g_BPlot_Config.Default_Style_Mode = Policy;
    // Without a valid entry, as with an empty list, the stored name stays.
    if (Style_Index >= 0 && Style_Index < m_Styles.GetCount()) {
        CString name;
        m_Styles.GetLBText(Style_Index, name);
        Trim_Left_Spaces(name);
        g_BPlot_Config.Fixed_Default_Style = name;
    }
    EndDialog(IDOK);
}
