#include "host/db/dxf/leader_codec.h"

#include "host/base/code_page.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/plane.h"
#include "host/db/symbol_table.h"

#include <algorithm>

namespace host::dxf {
namespace {

// The groups of the leader's own data.
bool IsLeaderCode(int code) {
    switch (code) {
    case 3:
    case 10:
    case 20:
    case 30:
    case 40:
    case 41:
    case 340:
        return true;
    default:
        return (code >= 71 && code <= 77) || (code >= 210 && code <= 213) || (code >= 220 && code <= 223) ||
               (code >= 230 && code <= 233);
    }
}

void WritePoint(TagWriter& out, int code, const AcGePoint3d& p) {
    out.point(code, p.x, p.y, p.z);
}

void WriteVector(TagWriter& out, int code, const AcGeVector3d& v) {
    out.point(code, v.x, v.y, v.z);
}

// The name of the leader's style, empty when it has none.
std::string StyleName(AcDbObjectId styleId) {
    const auto* style = AcDbSymbolTableRecord::cast(ObjectOf(styleId));
    if (style == nullptr || styleId.isErased())
        return {};
    return Utf16ToUtf8(WideToUtf16(style->nameText()));
}

} // namespace

bool ReadLeader(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& leader = static_cast<AcDbLeader&>(e);
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    DxfTagList source;
    std::vector<AcGePoint3d> vertices;
    bool inGroup = false; // inside a 102 group of the entity's head
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        if (t.code == 102)
            inGroup = !t.value.empty() && t.value.front() == '{';
        if (inGroup || !IsLeaderCode(t.code))
            continue;
        source.push_back({t.code, t.code == 3 ? ctx.utf8(t.value) : std::string(t.value)});
        double value = 0.0;
        if ((t.code == 10 || t.code == 20 || t.code == 30) && !ctx.real(t, value))
            return false;
        if (t.code == 10)
            vertices.emplace_back(value, 0.0, 0.0);
        else if (t.code == 20 && !vertices.empty())
            vertices.back().y = value;
        else if (t.code == 30 && !vertices.empty())
            vertices.back().z = value;
    }
    if (vertices.size() > static_cast<std::size_t>(AcDbLeader::kMaxVertices)) {
        ctx.keepAsProxy = true;
        return true;
    }
    for (const AcGePoint3d& p : vertices)
        if (!leader.appendVertex(p)) {
            ctx.keepAsProxy = true;
            return true;
        }
    if (const AcDbObjectId style = ctx.recordByName(RootObject::kDimStyleTable, r.value(3)); !style.isNull())
        leader.setDimensionStyle(style);
    if (f.integer(71, 1) != 0)
        leader.enableArrowHead();
    else
        leader.disableArrowHead();
    if (f.integer(72) == 1)
        leader.setToSplineLeader();
    leader.setAnnoType(static_cast<AcDbLeader::AnnoType>(std::clamp(f.integer(73, 3), 0, 3)));
    // Absent flags and sizes read as other readers take them.
    leader.setHookLineAgainstHorizontal(f.integer(74, 1) != 0);
    leader.setHasHookLine(f.integer(75, 1) != 0);
    leader.setAnnoHeight(f.real(40, 1.0));
    leader.setAnnoWidth(f.real(41, 1.0));
    if (f.has(77))
        leader.setBlockColorIndex(f.integer(77));
    if (const std::string_view annotation = r.value(340); !annotation.empty())
        leader.attachAnnotation(ctx.idOf(annotation));
    leader.setNormal(ent::SafeNormal(f.normal()));
    if (f.has(211))
        leader.setHorizontalDirection(f.point(211).asVector());
    leader.setBlockOffset(f.point(212).asVector());
    leader.setAnnotationOffset(f.point(213).asVector());
    leader.setSourceGroups(std::move(source));
    return true;
}

void WriteLeader(WriteContext& ctx, const AcDbEntity& e) {
    const auto& leader = static_cast<const AcDbLeader&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbLeader");
    const std::string style = StyleName(leader.dimensionStyle());
    if (!leader.sourceGroups().empty()) {
        DxfTagList groups = leader.sourceGroups();
        for (DxfTag& t : groups) {
            if (t.code == 3 && !style.empty())
                t.value = style;
            else if (t.code == 340 && !leader.annotationObjId().isNull())
                t.value = FormatHex(leader.annotationObjId().handle().value());
        }
        ctx.raw(groups);
        return;
    }
    ctx.text(3, Utf8ToUtf16(style.empty() ? std::string("Standard") : style));
    out.integer(71, leader.hasArrowHead() ? 1 : 0);
    out.integer(72, leader.isSplined() ? 1 : 0);
    out.integer(73, leader.annoType());
    out.integer(74, leader.isHookLineAgainstHorizontal() ? 1 : 0);
    out.integer(75, leader.hasHookLine() ? 1 : 0);
    out.real(40, leader.annoHeight());
    out.real(41, leader.annoWidth());
    out.integer(76, leader.numVertices());
    for (int i = 0; i < leader.numVertices(); ++i)
        WritePoint(out, 10, leader.vertexAt(i));
    if (const std::optional<int> color = leader.blockColorIndex())
        out.integer(77, *color);
    if (!leader.annotationObjId().isNull())
        ctx.handle(340, leader.annotationObjId());
    const AcGeVector3d normal = leader.normal();
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        WriteVector(out, 210, normal);
    WriteVector(out, 211, leader.horizontalDirection());
    if (!leader.blockOffset().isZeroLength())
        WriteVector(out, 212, leader.blockOffset());
    if (!leader.annotationOffset().isZeroLength())
        WriteVector(out, 213, leader.annotationOffset());
}

} // namespace host::dxf
