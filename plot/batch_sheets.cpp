#include "plot/batch_sheets.h"

Batch_Sheet_Source g_Batch_Sheet_Source;

Batch_Sheet_List Batch_Sheets(int kind) {
    return g_Batch_Sheet_Source ? g_Batch_Sheet_Source(kind) : Batch_Sheet_List();
}
