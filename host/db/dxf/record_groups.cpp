/*
 * Carries the groups an object cannot hold from a read to the next save. On reading,
 * KeepRecordGroups sorts a record's groups by subclass, flattens them behind "100" markers and
 * files the list under the record's handle. On writing, a KeptGroups built with the same handle
 * unpacks the list and labels each group with its subclass. The writer asks for single groups
 * where its own order needs them, then calls writeRest for what remains of that subclass; a
 * written flag shared by these calls keeps a group from going out twice.
 */
#include "host/db/dxf/record_groups.h"

#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/write_context.h"
#include "host/db/xrecord.h"

#include <algorithm>
#include <utility>

namespace host::dxf {
namespace {

// The groups of each subclass, in the order the record gives them.
using Subclasses = std::vector<std::pair<std::string, PackedDxfTags>>;

// A marker given twice gathers its groups in one list, at its first place. The reference lasts
// only until another marker is added, since the vector may then move its elements.
PackedDxfTags& SubclassOf(Subclasses& subclasses, std::string_view marker) {
    const auto found = std::find_if(subclasses.begin(), subclasses.end(),
                                    [marker](const auto& subclass) { return subclass.first == marker; });
    if (found != subclasses.end())
        return found->second;
    return subclasses.emplace_back(std::string(marker), PackedDxfTags()).second;
}

// A soft link (331 to 339), or a dimension style table's link to an arrow block (340), naming no
// object of the database: the object was erased or never read.
bool LinksNothing(AcDbDatabase& db, std::string_view marker, const DxfTag& tag) {
    if ((tag.code < 331 || tag.code > 339) && !(tag.code == 340 && marker == "AcDbDimStyleTable"))
        return false;
    // A value that is no hex number, or is 0, does not count as a dead link, so its group is still
    // written.
    std::uint64_t value = 0;
    AcDbObjectId id;
    return ParseHex(tag.value, value) && value != 0 &&
           (db.getAcDbObjectId(id, false, AcDbHandle(value)) != Acad::eOk || id.isErased() ||
            ObjectOf(id) == nullptr);
}

} // namespace

bool KeepRecordGroups(ReadContext& ctx, const Record& record, std::uint64_t handle,
                      const RecordShape& shape) {
    PackedDxfTags head;
    Subclasses subclasses;
    std::string_view marker;
    bool inGroup = false, inXdictionary = false;
    for (const Tag& t : record.tags) {
        if (t.code >= 1000)
            break; // the extended data, kept below
        const std::string value =
            KindOfCode(t.code) == ValueKind::String ? ctx.utf8(t.value) : std::string(t.value);
        if (t.code == 100) {
            marker = t.value;
            SubclassOf(subclasses, marker);
            inGroup = false;
            continue;
        }
        if (marker.empty()) {
            // The extension dictionary's 102 group is left out: the object carries it.
            if (inXdictionary || (t.code == 102 && t.value == "{ACAD_XDICTIONARY")) {
                // Turns true on the opening group and false on the next 102: for
                // "{ACAD_XDICTIONARY", 360, "}" it goes true, true, false, and all three are
                // dropped.
                inXdictionary = !(inXdictionary && t.code == 102);
                continue;
            }
            if (t.code == 102 || inGroup) {
                inGroup = t.code == 102 ? t.value.starts_with('{') : inGroup;
                head.append(t.code, value);
                continue;
            }
            if (t.code == 5 || t.code == 105 || t.code == 330)
                continue; // the handle and the owner
        }
        const std::string_view subclass = !marker.empty() ? marker
                                          : shape.entity && IsCommonEntityCode(t.code)
                                              ? std::string_view("AcDbEntity")
                                              : shape.ownMarker;
        // Groups between "{" and "}" are kept even when their code is one the reader takes,
        // because `taken` is given only subclass and code and cannot tell them apart.
        const bool grouped = inGroup || t.code == 102;
        if (t.code == 102)
            inGroup = t.value.starts_with('{');
        if (grouped || !shape.taken(subclass, t.code))
            SubclassOf(subclasses, subclass).append(t.code, value);
    }
    PackedDxfTags kept = std::move(head);
    for (const auto& [name, groups] : subclasses) {
        if (groups.empty())
            continue;
        kept.append(100, name);
        kept.append(groups);
    }
    if (shape.entity) {
        // Read as an object's extended data is, so that it is written back the same way.
        AcDbXrecord holder;
        ctx.readXData(record, holder);
        for (const DxfTag& group : holder.xDataGroups())
            kept.append(group.code, group.value);
    }
    // A BLOCK or ENDBLK record read keeps an entry even when empty: its space is as read.
    if (!kept.empty() || shape.entity)
        FileRecordGroups(ctx.db)[handle] = std::move(kept);
    return true;
}

// Carries the current marker along the flat list: 100 AcDbBlockBegin, then 70, gives one Group,
// the 70 labelled AcDbBlockBegin. The 100 is not stored, so the writer must give the markers
// itself. The first code from 1000 up fixes the label at "1001" for the rest. Dead links are
// marked written here, before any writing starts.
KeptGroups::KeptGroups(AcDbDatabase& db, std::uint64_t handle) {
    const auto& all = FileRecordGroups(db);
    const auto found = all.find(handle);
    if (found == all.end())
        return;
    read_ = true;
    std::string marker;
    found->second.forEach([&](int code, std::string_view value) {
        if (code >= 1000)
            marker = "1001";
        if (code == 100 && marker != "1001")
            marker = value;
        else
            groups_.push_back({marker, {code, std::string(value)}});
    });
    // Links of the subclasses' groups naming no object (LinksNothing) are not written.
    for (Group& group : groups_)
        group.written =
            !group.marker.empty() && group.marker != "1001" && LinksNothing(db, group.marker, group.tag);
}

void KeptGroups::writeHead(WriteContext& ctx) {
    writeRest(ctx, "");
}

// Repeated codes leave in the order read: with two groups of code 3 kept, two calls write one each
// and the third returns false.
bool KeptGroups::write(WriteContext& ctx, std::string_view marker, int code) {
    for (Group& group : groups_)
        if (!group.written && group.marker == marker && group.tag.code == code) {
            group.written = true;
            ctx.raw({group.tag});
            return true;
        }
    return false;
}

// The caller must write the value it gets, since writeRest will pass over the group from then on.
std::optional<std::string> KeptGroups::take(std::string_view marker, int code) {
    for (Group& group : groups_)
        if (!group.written && group.marker == marker && group.tag.code == code) {
            group.written = true;
            return group.tag.value;
        }
    return std::nullopt;
}

void KeptGroups::integer(WriteContext& ctx, std::string_view marker, int code, std::int64_t fallback) {
    if (!write(ctx, marker, code))
        ctx.out.integer(code, fallback);
}

void KeptGroups::real(WriteContext& ctx, std::string_view marker, int code, double fallback) {
    if (!write(ctx, marker, code))
        ctx.out.real(code, fallback);
}

// Comes after the other calls for the same marker: it marks all that is left, and they would then
// find nothing.
void KeptGroups::writeRest(WriteContext& ctx, std::string_view marker) {
    DxfTagList rest;
    for (Group& group : groups_)
        if (!group.written && group.marker == marker) {
            group.written = true;
            rest.push_back(group.tag);
        }
    ctx.raw(rest);
}

void KeptGroups::writeXData(WriteContext& ctx) {
    DxfTagList groups;
    for (const Group& group : groups_)
        if (group.marker == "1001")
            groups.push_back(group.tag);
    WriteXDataGroups(ctx, std::move(groups));
}

void WriteXDataGroups(WriteContext& ctx, DxfTagList groups) {
    AcDbXrecord holder;
    holder.setXDataGroups(std::move(groups));
    ctx.xdata(holder);
}

} // namespace host::dxf
