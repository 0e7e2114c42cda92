#pragma once
// Groups DXF tags into records: a "0 TYPE" group and every group up to the next code 0.

#include "host/db/dxf/tag_reader.h"

#include <cstddef>
#include <functional>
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
    // Told of each 102 group a record leaves open (the record as mended, the group's name and the
    // line where its end was put).
    using OpenGroupNote = std::function<void(const Record&, std::string_view group, int line)>;

    explicit RecordReader(TagReader& tags, OpenGroupNote openGroupNote = {})
        : tags_(tags), openGroupNote_(std::move(openGroupNote)) {}

    // The next record; false at the end or on an error of the tag reader, or when the text does not
    // start with a code 0 group (see error()). At the end, the record's line is the text's last.
    // A 102 group ("{NAME" ... "}") left open is closed before the next group that cannot stand in
    // one (a subclass marker, the extended data, another 102 group's start) or at the record's end;
    // one ended by another 102 group than "}" has that group made its "}".
    bool next(Record& record);
    // The type of the record next() will answer, or empty at the end.
    std::string_view peekType();

    bool failed() const { return tags_.failed() || !error_.empty(); }
    std::string error() const { return tags_.failed() ? tags_.error() : error_; }

private:
    void closeOpenGroups(Record& record);

    TagReader& tags_;
    OpenGroupNote openGroupNote_;
    std::string error_;
};

} // namespace host::dxf
