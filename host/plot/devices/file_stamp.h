#pragma once
// What tells that a file read before changed since: it was replaced by another file, resized or
// written. Files read once and kept (devices, plot style tables) are read again when their stamp
// differs.

#include <cstdint>
#include <string>

namespace host::plot {

struct FileStamp {
    bool exists = false;
    std::uintmax_t device = 0, inode = 0, size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at a UTF-8 path; `exists` false when there is none.
FileStamp StampOf(const std::string& path);

} // namespace host::plot
