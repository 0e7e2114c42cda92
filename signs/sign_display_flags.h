#pragma once
// How placed signatures draw: g_Show_Signatures (1 at load; while a plot or preview runs, the batch
// dialog's choice to plot signatures) and g_Plot_Running (non-zero while a plot or preview runs,
// when unauthorised signatures draw nothing). The plot driver sets both around its runs and puts
// them back to 1 and 0.

extern int g_Show_Signatures;
extern int g_Plot_Running;
