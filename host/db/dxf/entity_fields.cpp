#include "host/db/dxf/entity_fields.h"

#include "host/db/dxf/group_codes.h"

namespace host::dxf {

bool Fields::gather(ReadContext& ctx, const Record& record) {
    for (const Tag& tag : record.tags) {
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
    return true;
}

AcGeVector3d Fields::normal() const {
    if (!has(210) && !has(220) && !has(230))
        return AcGeVector3d::kZAxis;
    return {real(210), real(220), real(230, 1.0)};
}

} // namespace host::dxf
