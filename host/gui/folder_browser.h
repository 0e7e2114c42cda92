#pragma once
// The host's own folder browser window, run by SHBrowseForFolder for callers that give a
// callback. Private to host/gui.

#include "host/base/cstring.h"
#include "host/gui/common_dialogs.h"

// An item of the shell's name space: here always a folder of the file system.
struct ITEMIDLIST__ {
    CString path;
};

namespace host::gui::detail {

// Runs the browser modally; the chosen folder, or nullptr on Cancel.
PIDLIST_ABSOLUTE RunFolderBrowser(BROWSEINFO& info);

} // namespace host::gui::detail
