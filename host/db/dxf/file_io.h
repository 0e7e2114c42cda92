#pragma once
// Whole-file reading with a size cap, and writing through a temporary file in the same folder
// that is renamed over the target only when every write succeeded.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::dxf {

inline constexpr std::size_t kMaxDxfFileSize = std::size_t{1} << 31;

enum class FileResult { Ok, NotFound, AccessError, TooLarge, WriteError };

FileResult ReadWholeFile(const std::string& path, std::string& contents, std::string& error);
// Leaves an existing file at `path` untouched when anything fails.
FileResult WriteFileReplacing(const std::string& path, std::string_view contents, std::string& error);

} // namespace host::dxf
