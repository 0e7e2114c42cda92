#include "host/db/dxf/entity_fields.h"

#include "host/db/dxf/group_codes.h"

#include <algorithm>
#include <span>

namespace host::dxf {

bool Fields::gather(ReadContext& ctx, const Record& record) {
    // The data starts after the first subclass marker but AcDbEntity; a record without one is all data.
    const auto marker = std::find_if(record.tags.begin(), record.tags.end(),
                                     [](const Tag& t) { return t.code == 100 && t.value != "AcDbEntity"; });
    const auto data = marker != record.tags.end() ? marker + 1 : record.tags.begin();
    for (const Tag& tag : std::span(data, record.tags.end())) {
        if (IsEmbeddedObjectMarker(tag))
            break;
        if (tag.code >= kCodes || seen_[tag.code])
            continue;
        const ValueKind kind = KindOfCode(tag.code);
        if (kind == ValueKind::Double) {
            if (!ctx.real(tag, reals_[tag.code]))
                return false;
            seen_[tag.code] = true;
        } else if (kind == ValueKind::Int16 || kind == ValueKind::Int32) {
            if (!(kind == ValueKind::Int16 ? ctx.integer16(tag, ints_[tag.code])
                                           : ctx.integer(tag, ints_[tag.code])))
                return false;
            seen_[tag.code] = true;
        }
    }
    // An elevation (38), which old writers give instead of the z of the points, is their z.
    if (seen_[38])
        for (int z = 30; z <= 33; ++z)
            if (seen_[z - 20] && !seen_[z]) {
                reals_[z] = reals_[38];
                seen_[z] = true;
            }
    return true;
}

AcGeVector3d Fields::normal() const {
    if (!has(210) && !has(220) && !has(230))
        return AcGeVector3d::kZAxis;
    return {real(210), real(220), real(230, 1.0)};
}

} // namespace host::dxf
