#pragma once
// The host's spreadsheet application: an automation server registered under the ProgIDs
// "Excel.Application" and "Ket.Application", with the object model Application, Workbooks,
// Workbook, Worksheets, Worksheet, Range, Font and Interior (excel_objects.h lists the members).
//
// Books live in memory until the application is made visible: then every book not shown yet is
// written as a real .xlsx file to a new file in the user's temporary folder (GetTempPath) through
// the host's safe write and opened with its program (ShellExecute). In console mode nothing is
// opened and the open log prints the file's path on the command line. A book that cannot be
// written fails the Visible put with a message naming the file.

#include "host/base/cstring.h"

#include <vector>

namespace host::office {

// Both ProgIDs are installed when the host starts; tests take one or both away.
void SetApplicationInstalled(const CString& prog_id, bool installed);
bool IsApplicationInstalled(const CString& prog_id);

// The files of the books shown so far, oldest first.
const std::vector<CString>& ShownBookPaths();

} // namespace host::office
