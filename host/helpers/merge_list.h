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
// The largest list read: room for every page with a long path and title.
inline constexpr std::size_t kMaxMergeListBytes = std::size_t{256} << 20;

// False with the reason in `error` when the file cannot be read, the count is not a number in
// 1..kMaxMergePages, or the file ends before the last pair.
bool ReadMergeList(const std::string& path, std::string& target, std::vector<MergePage>& pages,
                   std::string& error);

} // namespace host::helpers
