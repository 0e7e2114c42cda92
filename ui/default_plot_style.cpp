#include "ui/default_plot_style.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "plot/plot_settings_context.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "ui/dlg_plot_sheet_default.h"

int Find_First_Style(const CStringArray& styles, const std::vector<CString>& candidates) {
    for (const CString& candidate : candidates) {
        for (int i = 0; i < styles.GetSize(); ++i) {
            if (styles[i].CompareNoCase(candidate) == 0)
                return i;
        }
    }
    return -1;
}

std::vector<CString> Policy_Style_Candidates(const CString& layout_style) {
    const CString& last = g_BPlot_Config.Last_Plot_Style;
    const CString& fixed = g_BPlot_Config.Fixed_Default_Style;
    switch (g_BPlot_Config.Default_Style_Mode) {
    case 0:
        return {layout_style, last, fixed};
    case 1:
        return {last, layout_style, fixed};
    default:
        return {fixed, layout_style, last};
    }
}

int Resolve_Default_Plot_Style(const Plot_Settings_Context& context) {
    std::vector<CString> candidates{Options_In_Force().Plot_Style_Name};
    for (const CString& candidate : Policy_Style_Candidates(context.Style))
        candidates.push_back(candidate);
    const int found = Find_First_Style(context.Styles, candidates);
    return found >= 0 ? found : 0;
}

void Fill_Plot_Style_Combo(CComboBox& combo, int& index) {
    combo.ResetContent();
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    combo.AddString(L" --默认设置--");
    for (int i = 0; i < context.Styles.GetSize(); ++i)
        combo.AddString(CString(L" ") + context.Styles[i]);
    index = Resolve_Default_Plot_Style(context);
    if (context.Styles.GetSize() == 0)
        host::gui::ShowMessageBox(AfxGetMainWnd(), CString(L"CAD打印样式文件夹下无打印样式文件 !"),
                                  CString(L"错误提醒"), MB_OK | MB_ICONINFORMATION);
}

void Choose_Default_Plot_Style(int& index, int current_index) {
    CAcModuleResourceOverride resources;
    Dlg_PlotSheet_Default dialog;
    if (dialog.DoModal() != IDOK) {
        index = current_index;
        return;
    }
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    const int found = Find_First_Style(context.Styles, Policy_Style_Candidates(context.Style));
    index = found >= 0 ? found : current_index;
}
