#include "ui/batch_windows.h"

#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot2.h"
#include "ui/dlg_bplot3.h"

Dlg_BPlot1* g_Dlg_BPlot1 = nullptr;

namespace {

Batch_Dialog_Hooks* Find_Open_Batch_Dialog(int kind) {
    if (kind == 1)
        return g_Dlg_BPlot1;
    if (kind == 2)
        return g_Dlg_BPlot2;
    if (kind == 3)
        return g_Dlg_BPlot3;
    return nullptr;
}

// The drivers find the open dialogs through this while the plug-in is loaded.
class Batch_Dialog_Finder_Installer {
public:
    Batch_Dialog_Finder_Installer() { Set_Batch_Dialog_Finder(Find_Open_Batch_Dialog); }
    ~Batch_Dialog_Finder_Installer() { Set_Batch_Dialog_Finder(nullptr); }
};

Batch_Dialog_Finder_Installer g_Batch_Dialog_Finder_Installer;

} // namespace
