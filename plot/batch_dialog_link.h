#pragma once
// What the plot drivers, the sheet preview, the reactors and the key watcher use of an open batch
// dialog: its progress bar, its abort button's flag, its close-after-plot step, its row deletion
// and its row count. The batch dialogs install the lookup of the open dialog when they load; until
// then no dialog is open.

#include "host/base/acarray.h"

// The dialog's side of a batch. The defaults do nothing, as when no bar is shown.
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
    // The rows the dialog lists.
    virtual int Row_Count() const { return 0; }
    // Raised by the abort button "中 断 打 印"; the drivers clear it when they read it.
    bool Abort_Requested = false;
};

// The open batch dialog of a kind (1 generic batch to files, 2 frame-type, 3 to paper), or null.
using Batch_Dialog_Finder = Batch_Dialog_Hooks* (*)(int kind);
Batch_Dialog_Hooks* Open_Batch_Dialog(int kind);
// Installs the lookup; null puts back the default, which finds no dialog.
void Set_Batch_Dialog_Finder(Batch_Dialog_Finder finder);

// The rows listed by the open batch dialog of a kind; 0 when that dialog is not open.
int Batch_Dialog_Row_Count(int kind);
