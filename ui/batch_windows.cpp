#include "ui/batch_windows.h"

Dlg_BPlot1* g_Dlg_BPlot1 = nullptr;
Dlg_BPlot3* g_Dlg_BPlot3 = nullptr;
