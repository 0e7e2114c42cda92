/*
 * Runs the whole -plotstamp command before returning; any nonzero setting answers O.
 */
#include "plot/plot_stamp.h"

#include "host/ed/aced.h"
#include "shell/bplot_config.h"

void Apply_Plot_Stamp_Setting() {
    acedCommandS(RTSTR, L"-plotstamp", RTSTR, g_BPlot_Config.Plot_Stamp_On != 0 ? L"O" : L"OFF", RTSTR, L"",
                 RTNONE);
}
