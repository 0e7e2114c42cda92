#pragma once
// A PDF file as qpdf reads it, holding the file open only while it is read: at most
// kMaxOpenPooledInputs such files are open at a time in the process (the one read least recently
// is closed, and opened again when it is read again). A merge of thousands of files keeps every
// source readable until the merged file is written, within the open-file limit.

#include <qpdf/InputSource.hh>

#include <cstddef>
#include <memory>
#include <string>

namespace host::helpers {

inline constexpr std::size_t kMaxOpenPooledInputs = 64;

// The file at `path`; throws std::runtime_error (with the reason in the host's language) when it
// cannot be opened, and when a read finds it gone or replaced by another file.
std::shared_ptr<InputSource> OpenPooledInput(const std::string& path);

// How many pooled files are open now.
std::size_t OpenPooledInputCount();

} // namespace host::helpers
