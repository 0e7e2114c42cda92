#pragma once
// Reads ASCII DXF as a sequence of groups (a code line, then a value line) from text in memory.
// Bounded: every group is a view into the caller's text, nothing is read past its end, and the
// first malformed group stops the reader with a message naming its line. Binary DXF is refused.
// Comment groups (999), which may stand anywhere in a file, are passed over.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::dxf {

struct Tag {
    int code = 0;
    std::string_view value; // without its line break
    int line = 0;           // 1-based line of the code
};

class TagReader {
public:
    // `text` must outlive the reader.
    explicit TagReader(std::string_view text);

    // The next group; false at the end of the text or on an error (see failed()).
    bool next(Tag& tag);
    // The group next() will answer, without consuming it.
    bool peek(Tag& tag);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return !hasPeeked_ && pos_ >= text_.size(); }
    // The number of lines read so far.
    int line() const { return line_; }
    // Where the group next() answers starts (its comments passed over), and the lines before it.
    std::size_t offset() const { return hasPeeked_ ? peekedAt_ : pos_; }
    int linesBefore() const { return hasPeeked_ ? peekedLinesBefore_ : line_; }
    // Goes on from a place offset() and linesBefore() gave (of this text or a reader of the same).
    void seek(std::size_t offset, int linesBefore);

private:
    bool readLine(std::string_view& line);
    bool readTag(Tag& tag);
    bool readGroup(Tag& tag);
    void fail(int line, std::string message);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 0;
    Tag peeked_;
    bool hasPeeked_ = false;
    std::size_t peekedAt_ = 0;
    int peekedLinesBefore_ = 0;
    std::string error_;
};

// True when `text` starts with the binary DXF sentinel.
bool IsBinaryDxf(std::string_view text);

} // namespace host::dxf
