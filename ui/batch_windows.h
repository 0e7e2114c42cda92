#pragma once
// The modeless batch dialogs and the progress window, each owned through a global pointer while it
// is open; the plug-in's unload closes whatever is open. The generic batch dialog is in
// ui/dlg_bplot1.h, the frame-type one in ui/dlg_bplot2.h, the progress window in ui/dlg_progress.h; the
// others are still empty stand-ins.

#include "ui/dlg_progress.h"

#include "host/base/acarray.h"

#include "host/base/acarray.h"

// What the plot drivers use of an open batch dialog: its progress bar, its abort button's flag and
// its close-after-plot step. The defaults do nothing, as when no bar is shown.
class Batch_Dialog_Hooks {
public:
    virtual ~Batch_Dialog_Hooks() = default;
    virtual void Show_Progress(int low, int high) {}
    // Pumps the pending window messages (so the abort button is heard), then steps the bar.
    virtual void Step_Progress() {}
    virtual void Hide_Progress() {}
    // The file batches restore the layout's device and medium here when they plotted; all close.
    virtual void Close_After_Plot() {}
    // Deletes list rows and their ranges: `rows` when it holds two or more entries, else `row`;
    // with `erase` the ranges' markers are erased too. The database reactor calls it with the
    // erased marker's number - 1, false and an empty array. `rows` is emptied.
    virtual void Delete_Rows(int row, bool erase, AcArray<int>& rows) { rows.setLogicalLength(0); }
    // Raised by the abort button "中 断 打 印"; the drivers clear it when they read it.
    bool Abort_Requested = false;
};

class Dlg_BPlot1;
class Dlg_BPlot2;
class Dlg_BPlot3 : public Batch_Dialog_Hooks {
public:
    void DestroyWindow() {}
};

extern Dlg_BPlot1* g_Dlg_BPlot1;
extern Dlg_BPlot2* g_Dlg_BPlot2;
extern Dlg_BPlot3* g_Dlg_BPlot3;
