/*
 * Computes where the plotted window's lower left corner lies on the paper, in whole millimetres,
 * from the paper size, the window size and the margins in force. Plot_Offset_Text decides whether
 * an offset applies and formats it; its empty text makes Plot_Answers centre the plot instead.
 */
#include "plot/plot_offset.h"

#include "plot/plotter_config_files.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/output_format.h"

#include <algorithm>
#include <cmath>

bool Fit_Scale_And_Offset(const Config_Paper& paper, double w, double h, double& scale, double& x,
                          double& y) {
    // These values stand when the function returns false.
    scale = 1;
    x = y = 0;
    if (w < 1e-5 && h < 1e-5)
        return false;
    const bool portrait = h > w;
    const double horizontal = portrait ? paper.Short_Side : paper.Long_Side;
    const double vertical = portrait ? paper.Long_Side : paper.Short_Side;
    const Dwg_Plot_Setting& o = Options_In_Force();
    double top, bottom, left, right;
    bool grow;
    if (o.Unequal_Margins != 0) {
        // The array holds landscape margins at 0 to 3 and portrait ones at 4 to 7, each as top,
        // bottom, left, right.
        const std::size_t base = portrait ? 4 : 0;
        top = o.Unequal_Margins_Mm[base];
        bottom = o.Unequal_Margins_Mm[base + 1];
        left = o.Unequal_Margins_Mm[base + 2];
        right = o.Unequal_Margins_Mm[base + 3];
        grow = o.Unequal_Margin_Mode == 0;
    } else {
        top = bottom = left = right = std::abs(o.Margin_Mm);
        grow = o.Margin_Mm > 0;
    }
    if (top + bottom + left + right == 0)
        return false;
    // When growing, the window is fitted to the full paper; otherwise the margins come off first.
    const double ph = grow ? horizontal : horizontal - left - right;
    const double pv = grow ? vertical : vertical - top - bottom;
    double t = std::min(ph / w, pv / h);
    // A window that is nearly a line is scaled by its longer side alone.
    if (std::min(w, h) <= 1e-5)
        t = w >= h ? ph / w : pv / h;
    scale = t;
    // Paper 420 x 297, margin -10 and window 100 x 50 give a 400 x 277 area and scale 4, so x =
    // 200 + 10 - 200 = 10 and y = 138.5 + 10 - 100 = 48.5, cut to 48.
    x = std::trunc(ph / 2 + left - t * w / 2);
    y = std::trunc(pv / 2 + bottom - t * h / 2);
    return true;
}

CString Plot_Offset_Text(const Config_Paper* paper, double width, double height) {
    if (g_Host_Year != 2007 || Options_In_Force().Format() != Plot_Format::Pdf || paper == nullptr)
        return CString();
    double scale = 1, x = 0, y = 0;
    if (!Fit_Scale_And_Offset(*paper, width, height, scale, x, y))
        return CString();
    CString text;
    text.Format(L"%d,%d", static_cast<int>(x), static_cast<int>(y));
    return text;
}
