#include "host/db/dxf/kept_groups.h"

#include "host/db/dxf/write_context.h"

#include <utility>
#include <vector>

namespace host::dxf {

void KeepGroups(AcDbEntity& entity, std::string_view marker, const PackedDxfTags& groups) {
    if (groups.empty())
        return;
    PackedDxfTags kept = entity.fileGroups();
    std::string last;
    kept.forEach([&last](int code, std::string_view value) {
        if (code == 100)
            last = value;
    });
    if (last != marker)
        kept.append(100, marker);
    kept.append(groups);
    entity.setFileGroups(std::move(kept));
}

void KeepGroup(AcDbEntity& entity, std::string_view marker, int code, std::string_view value) {
    PackedDxfTags group;
    group.append(code, value);
    KeepGroups(entity, marker, group);
}

DxfTagList SubclassGroups(const AcDbEntity& entity, std::string_view marker) {
    DxfTagList groups;
    bool inside = false;
    entity.fileGroups().forEach([&](int code, std::string_view value) {
        if (code == 100)
            inside = value == marker;
        else if (inside)
            groups.push_back({code, std::string(value)});
    });
    return groups;
}

std::string SubclassValue(const AcDbEntity& entity, std::string_view marker, int code,
                          std::string_view fallback) {
    for (const DxfTag& t : SubclassGroups(entity, marker))
        if (t.code == code)
            return t.value;
    return std::string(fallback);
}

void WriteSubclassGroups(WriteContext& ctx, const AcDbEntity& entity, std::string_view marker) {
    if (!entity.fileGroups().empty())
        ctx.raw(SubclassGroups(entity, marker));
}

void WriteFileGroups(WriteContext& ctx, const AcDbEntity& entity, bool head) {
    if (entity.fileGroups().empty())
        return;
    DxfTagList chosen;
    bool inGroup = false, done = false;
    entity.fileGroups().forEach([&](int code, std::string_view value) {
        done = done || code == 100; // the subclasses' groups follow
        if (done)
            return;
        const bool grouped = inGroup || code == 102;
        if (code == 102)
            inGroup = value.starts_with('{');
        if (grouped == head)
            chosen.push_back({code, std::string(value)});
    });
    ctx.raw(chosen);
}

void ForgetHandles(AcDbEntity& copy) {
    if (copy.fileGroups().empty())
        return;
    // Each 102 group, and each group outside them, with whether it names an object.
    std::vector<std::pair<DxfTagList, bool>> pieces;
    bool inGroup = false;
    copy.fileGroups().forEach([&](int code, std::string_view value) {
        if (!inGroup)
            pieces.emplace_back();
        pieces.back().first.push_back({code, std::string(value)});
        pieces.back().second = pieces.back().second || KindOfCode(code) == ValueKind::Handle;
        if (code == 102)
            inGroup = value.starts_with('{');
    });
    PackedDxfTags kept;
    for (const auto& [groups, handles] : pieces)
        if (!handles)
            for (const DxfTag& t : groups)
                kept.append(t.code, t.value);
    copy.setFileGroups(std::move(kept));
}

bool IsCommonEntityCode(int code) {
    switch (code) {
    case 6:
    case 8:
    case 48:
    case 60:
    case 62:
    case 67:
    case 370:
    case 420:
    case 440:
        return true;
    default:
        return false;
    }
}

void PrependFileGroups(AcDbEntity& entity, PackedDxfTags groups) {
    if (groups.empty())
        return;
    groups.append(entity.fileGroups());
    entity.setFileGroups(std::move(groups));
}

} // namespace host::dxf
