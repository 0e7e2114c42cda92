/*
 * Routes dialog lookups through one replaceable function pointer, so callers need no link to the
 * dialogs themselves.
 */
#include "plot/batch_dialog_link.h"

namespace {

Batch_Dialog_Hooks* No_Dialog(int) {
    return nullptr;
}

Batch_Dialog_Finder g_Batch_Dialog_Finder = No_Dialog;

} // namespace

Batch_Dialog_Hooks* Open_Batch_Dialog(int kind) {
    return g_Batch_Dialog_Finder(kind);
}

void Set_Batch_Dialog_Finder(Batch_Dialog_Finder finder) {
    // Null becomes No_Dialog, so Open_Batch_Dialog can call the pointer unchecked.
    g_Batch_Dialog_Finder = finder != nullptr ? finder : No_Dialog;
}

int Batch_Dialog_Row_Count(int kind) {
    const Batch_Dialog_Hooks* dialog = Open_Batch_Dialog(kind);
    return dialog != nullptr ? dialog->Row_Count() : 0;
}
