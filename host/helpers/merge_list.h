#pragma once
// The merge list file the plug-in writes for the fallback merge program: UTF-8 with a byte-order
// mark, lines ended by CR LF; the target path, the page count N, then N pairs of page path and
// page title.

#include "host/helpers/pdf_merge.h"

#include <string>
#include <vector>

namespace host::helpers {

// At most this many pages are read: a larger count marks a damaged file.
inline constexpr long kMaxMergePages = 100000;

// False with the reason in `error` when the file cannot be read, the count is not a number in
// 1..kMaxMergePages, or the file ends before the last pair.
bool ReadMergeList(const std::string& path, std::string& target, std::vector<MergePage>& pages,
                   std::string& error);

} // namespace host::helpers
