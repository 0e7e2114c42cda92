#pragma once
// Whole-file reading with a size cap; writing goes through host::os::WriteFileSafely.

#include <cstddef>
#include <string>

namespace host::dxf {

inline constexpr std::size_t kMaxDxfFileSize = std::size_t{1} << 31;

enum class FileResult { Ok, NotFound, AccessError, TooLarge };

// On failure `error` says why in words, naming the file.
FileResult ReadWholeFile(const std::string& path, std::string& contents, std::string& error);

} // namespace host::dxf
