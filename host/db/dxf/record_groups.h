#pragma once
// The groups of a record that the host does not model, kept as read by the record's handle
// (FileRecordGroups) and written back by the next save: the 102 groups before its first subclass
// marker (reactors, application data; the extension dictionary is the object's own), then for each
// subclass "100 <marker>" and the groups of it the reader does not take into the object, then, for
// a record that is no object (BLOCK, ENDBLK), its extended data. Its writer writes the values it
// gives every record of its kind only where the record read gave none.

#include "host/db/dxf/read_context.h"
#include "host/db/dxf_tag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::dxf {

struct WriteContext;

// How a kind of record is kept.
struct RecordShape {
    // The subclass of the groups a record gives before any marker (R12 records give none).
    std::string_view ownMarker;
    // Whether the reader takes group `code` of the subclass `marker` into the object.
    bool (*taken)(std::string_view marker, int code);
    // A BLOCK or ENDBLK record: the groups every entity has, given before any marker, are
    // AcDbEntity's, and the extended data is kept with the groups.
    bool entity = false;
};

// Keeps the groups of `record` that `shape` does not take, by `handle`. False when its extended
// data holds a real that is no number (the context has the message).
bool KeepRecordGroups(ReadContext& ctx, const Record& record, std::uint64_t handle, const RecordShape& shape);

// Writes extended data as an object's is written.
void WriteXDataGroups(WriteContext& ctx, DxfTagList groups);

// The groups kept for a record, for its writer: each is written once.
class KeptGroups {
public:
    KeptGroups(AcDbDatabase& db, std::uint64_t handle);

    // Whether the record was read from a file (known of BLOCK and ENDBLK records, which keep an
    // entry even when they keep no group).
    bool read() const { return read_; }
    // The 102 groups before the first subclass marker.
    void writeHead(WriteContext& ctx);
    // Writes the first group of `code` kept for the subclass `marker` and not written yet; false when
    // there is none.
    bool write(WriteContext& ctx, std::string_view marker, int code);
    // The same, writing `fallback` (the writer's own value) when there is none.
    void integer(WriteContext& ctx, std::string_view marker, int code, std::int64_t fallback);
    // The value of that group, for a writer that writes it with values of its own; it counts as
    // written. None when there is none.
    std::optional<std::string> take(std::string_view marker, int code);
    void real(WriteContext& ctx, std::string_view marker, int code, double fallback);
    // The groups kept for `marker` not written yet, but a soft link (331 to 339) to no object, or a
    // dimension style table's link to an arrow block that is gone.
    void writeRest(WriteContext& ctx, std::string_view marker);
    // The extended data of a record that is no object.
    void writeXData(WriteContext& ctx);

private:
    struct Group {
        std::string marker; // empty before the first marker; "1001" for the extended data
        DxfTag tag;
        bool written = false;
    };
    std::vector<Group> groups_;
    bool read_ = false;
};

} // namespace host::dxf
