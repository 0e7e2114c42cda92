#pragma once
// The groups of an entity's record that the host keeps as read and writes back
// (AcDbEntity::fileGroups): its 102 groups and the groups of its AcDbEntity subclass the reader does
// not take, then, for a subclass of its type, "100 <marker>" and the groups of that subclass its
// codec keeps (settings no change the host makes touches).

#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf_tag.h"
#include "host/db/entity.h"

#include <string_view>

namespace host::dxf {

struct WriteContext;

// Appends to the entity's kept groups "100 <marker>" and the groups of the record's subclass
// `marker` whose code `keep(code)` accepts, up to the next marker, an embedded object or the
// extended data; nothing when there are none.
template <typename Keep>
void KeepSubclassGroups(const ReadContext& ctx, const Record& r, std::string_view marker, Keep keep,
                        AcDbEntity& entity) {
    PackedDxfTags groups = entity.fileGroups();
    bool inside = false, any = false;
    for (const Tag& t : r.tags) {
        if (t.code == 1001 || IsEmbeddedObjectMarker(t) || (inside && t.code == 100))
            break;
        if (t.code == 100 && t.value == marker) {
            inside = true;
            continue;
        }
        if (!inside || !keep(t.code))
            continue;
        if (!any)
            groups.append(100, marker);
        any = true;
        groups.append(t.code,
                      KindOfCode(t.code) == ValueKind::String ? ctx.utf8(t.value) : std::string(t.value));
    }
    if (any)
        entity.setFileGroups(std::move(groups));
}

// Appends the groups to those kept for the subclass `marker` (after the subclasses kept before it).
void KeepGroups(AcDbEntity& entity, std::string_view marker, const PackedDxfTags& groups);
void KeepGroup(AcDbEntity& entity, std::string_view marker, int code, std::string_view value);
// The groups kept for the subclass `marker`, in order.
DxfTagList SubclassGroups(const AcDbEntity& entity, std::string_view marker);
// The value kept for `code` in the subclass `marker`, or `fallback`.
std::string SubclassValue(const AcDbEntity& entity, std::string_view marker, int code,
                          std::string_view fallback);
// Writes the groups kept for the subclass `marker`.
void WriteSubclassGroups(WriteContext& ctx, const AcDbEntity& entity, std::string_view marker);
// Writes the 102 groups kept (`head`, written before the extension dictionary) or those of the
// AcDbEntity subclass.
void WriteFileGroups(WriteContext& ctx, const AcDbEntity& entity, bool head);
// Drops the groups kept as read that name objects by their handles (and the 102 groups holding
// such names, reactors among them): for a copy in another database.
void ForgetHandles(AcDbEntity& copy);
// Whether a save writes the group of this code from the entity itself, among the groups every
// entity has: layer, line type, colour, line weight, line type scale, visibility, transparency
// and paper space.
bool IsCommonEntityCode(int code);
// Puts `groups` (those of the head and the AcDbEntity subclass) before the ones the entity's codec kept.
void PrependFileGroups(AcDbEntity& entity, PackedDxfTags groups);

} // namespace host::dxf
