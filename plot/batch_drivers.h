#pragma once
// The batch drivers behind the internal plot commands: every sheet of a generic (kind 1) or
// frame-type (kind 2) batch plotted to files, or every range of the batch to paper plotted to the
// printer, with the dialog's progress and abort, one retry of the failed sheets, the merge of the
// PDF pages and the batch command queued again.

#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <vector>

// Retry state, kept between a batch whose sheets failed and its retry command.
extern CString g_Retry_Folder;
extern AcDbObjectId g_Retry_Space_Id;
extern std::vector<int> g_Retry_Sheet_Indices;

// False when the user aborted; `folder` receives the output (or page) folder.
bool Plot_Sheets_To_Files(int kind, CString& folder, int count);
bool Plot_Sheets_To_Device(int count);
// Replots the failed sheets of kind 1 or 2, closes the dialog and merges; sheets that fail again
// are listed to the user.
void Retry_Failed_Sheets(int kind);
