#pragma once
// Groups DXF tags into records: a "0 TYPE" group and every group up to the next code 0.

#include "host/db/dxf/tag_reader.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace host::dxf {

struct Record {
    std::string_view type;
    int line = 0; // line of the "0" group
    std::vector<Tag> tags;

    // The first value of `code`, or `fallback`.
    std::string_view value(int code, std::string_view fallback = {}) const;
    bool has(int code) const;
    // The place of the group "101 Embedded Object", which starts a section newer writers put after an
    // entity's own data (MTEXT columns, multiline attributes); the number of groups without one.
    std::size_t embeddedObjectAt() const;
};

inline bool IsEmbeddedObjectMarker(const Tag& tag) {
    return tag.code == 101 && tag.value == "Embedded Object";
}

class RecordReader {
public:
    explicit RecordReader(TagReader& tags) : tags_(tags) {}

    // The next record; false at the end or on an error of the tag reader, or when the text does not
    // start with a code 0 group (see error()). At the end, the record's line is the text's last.
    bool next(Record& record);
    // The type of the record next() will answer, or empty at the end.
    std::string_view peekType();

    bool failed() const { return tags_.failed() || !error_.empty(); }
    std::string error() const { return tags_.failed() ? tags_.error() : error_; }

private:
    TagReader& tags_;
    std::string error_;
};

} // namespace host::dxf
