#pragma once
// The machine's font folders, what the shell's fonts folder is on Windows: every folder fontconfig
// is configured with (its <dir> elements, from FONTCONFIG_FILE when that is set), then the fonts
// special folder (CSIDL_FONTS), each followed by the folders below it. A folder reached twice
// (also through a link) is given once, at its first place; folders that do not exist are left
// out. At most 65,536 folders are given, none deeper than 64 levels below its root.

#include "host/base/cstring.h"

#include <vector>

namespace host::os {

std::vector<CString> FontFolders();

} // namespace host::os
