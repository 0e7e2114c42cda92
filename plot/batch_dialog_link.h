#pragma once
// What the sheet preview, the reactors and the key watcher use of an open batch dialog: its row
// deletion and its row count. (A batch run reaches its dialog's progress bar and abort button
// through plot/batch_run.h.) The batch dialogs install the lookup of the open dialog when they
// load; until then no dialog is open.

#include "host/base/acarray.h"

// The dialog's side. The defaults do nothing, as when no rows are listed.
class Batch_Dialog_Hooks {
public:
    virtual ~Batch_Dialog_Hooks() = default;
    // Deletes list rows and their ranges: `rows` when it holds two or more entries, else `row`;
    // with `erase` the ranges' markers are erased too. The database reactor calls it with the
    // erased marker's number - 1, false and an empty array. `rows` is emptied.
    virtual void Delete_Rows([[maybe_unused]] int row, [[maybe_unused]] bool erase, AcArray<int>& rows) {
        rows.setLogicalLength(0);
    }
    // The rows the dialog lists.
    virtual int Row_Count() const { return 0; }
};

// The open batch dialog of a kind (1 generic batch to files, 2 frame-type, 3 to paper), or null.
using Batch_Dialog_Finder = Batch_Dialog_Hooks* (*)(int kind);
Batch_Dialog_Hooks* Open_Batch_Dialog(int kind);
// Installs the lookup; null puts back the default, which finds no dialog.
void Set_Batch_Dialog_Finder(Batch_Dialog_Finder finder);

// The rows listed by the open batch dialog of a kind; 0 when that dialog is not open.
int Batch_Dialog_Row_Count(int kind);
