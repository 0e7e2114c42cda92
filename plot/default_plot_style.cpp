/*
 * Picks the plot style table to preselect by ranking candidate names and taking the first that the
 * host lists. The style of the options in force stands ahead of the three names ordered by the
 * policy.
 */
#include "plot/default_plot_style.h"

#include "plot/plot_settings_context.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"

int Find_First_Style(const CStringArray& styles, const std::vector<CString>& candidates) {
    // Candidates form the outer loop, so a better-ranked name wins even when a lesser one stands
    // earlier in the host's list.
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
    // Every mode other than 0 and 1 lands here.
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
