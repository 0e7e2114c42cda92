#pragma once
// A file written under a temporary name in its target folder and renamed over the target only
// when complete, so a failed write leaves no partial file and the old file intact.

#include <cstdio>
#include <string>

namespace host::plot {

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();

    // Creates the temporary file beside `targetPath`; false with error() set when the folder
    // cannot be written.
    bool open(const std::string& targetPath);
    std::FILE* stream() const { return stream_; }
    // Writes bytes; false (with error() set) once any write failed.
    bool write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target; false with error() set on any failure.
    bool commit();
    const std::string& error() const { return error_; }

private:
    void fail(const std::string& what);

    std::string target_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
    std::string error_;
    bool failed_ = false;
};

} // namespace host::plot
