#include "ui/batch_windows.h"

Dlg_BPlot1* g_Dlg_BPlot1 = nullptr;
Dlg_BPlot3* g_Dlg_BPlot3 = nullptr;
Dlg_Progress* g_Progress_Window = nullptr;

void Close_Progress_Window() {
    if (g_Progress_Window == nullptr)
        return;
    g_Progress_Window->DestroyWindow();
    delete g_Progress_Window;
    g_Progress_Window = nullptr;
}
