#pragma once
// The modeless batch dialogs and the progress window, each owned through a global pointer while it
// is open; the plug-in's unload closes whatever is open. The generic batch dialog is in
// ui/dlg_bplot1.h, the frame-type one in ui/dlg_bplot2.h, the batch to paper in ui/dlg_bplot3.h,
// the progress window in ui/dlg_progress.h.
// The work reaches the open batch dialog through plot/batch_dialog_link.h, whose lookup this layer
// installs.

#include "plot/batch_dialog_link.h"
#include "ui/dlg_progress.h"

class Dlg_BPlot1;
class Dlg_BPlot2;
class Dlg_BPlot3;

extern Dlg_BPlot1* g_Dlg_BPlot1;
extern Dlg_BPlot2* g_Dlg_BPlot2;
extern Dlg_BPlot3* g_Dlg_BPlot3;
