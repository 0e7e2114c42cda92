/*
 * Offers the plot style tables and resolves the default one. Both functions take the document lock
 * before they build a Plot_Settings_Context, and both give an index into its Styles, not a combo
 * position.
 */
#include "ui/default_plot_style.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "plot/default_plot_style.h"
#include "plot/plot_settings_context.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "ui/dlg_plot_sheet_default.h"

void Fill_Plot_Style_Combo(CComboBox& combo, int& index) {
    combo.ResetContent();
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    combo.AddString(L" --默认设置--");
    for (int i = 0; i < context.Styles.GetSize(); ++i)
        combo.AddString(CString(L" ") + context.Styles[i]);
    index = Resolve_Default_Plot_Style(context);
    // Reported only after the combo and index are set, so the caller has usable values either way.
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
    // Lock and context are created after OK, so neither is held while the dialog is open.
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    const int found = Find_First_Style(context.Styles, Policy_Style_Candidates(context.Style));
    // A negative result means that no candidate is in the style list.
    index = found >= 0 ? found : current_index;
}
