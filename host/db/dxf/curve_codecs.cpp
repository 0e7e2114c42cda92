// LINE, CIRCLE, ARC and LWPOLYLINE.

#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/polyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace host::dxf {
namespace {

// Only the exact normal (0, 0, 1), which DXF takes when group 210 is missing, is left out; one
// that differs in its last bit is still written.
void WriteNormal(WriteContext& ctx, const AcGeVector3d& normal) {
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        ctx.out.point(210, normal.x, normal.y, normal.z);
}

void WriteThickness(WriteContext& ctx, double thickness) {
    if (thickness != 0.0)
        ctx.out.real(39, thickness);
}

// The ends of a LINE are world points whatever its normal, so they are stored without ToWorld, and
// WriteLine writes them without PlanePoint.
bool ReadLine(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& line = static_cast<AcDbLine&>(e);
    line.setStartPoint(f.point(10));
    line.setEndPoint(f.point(11));
    line.setThickness(f.real(39));
    line.setNormal(ent::SafeNormal(f.normal()));
    return true;
}

void WriteLine(WriteContext& ctx, const AcDbEntity& e) {
    const auto& line = static_cast<const AcDbLine&>(e);
    ctx.out.string(100, "AcDbLine");
    WriteThickness(ctx, line.thickness());
    const AcGePoint3d s = line.startPoint(), t = line.endPoint();
    ctx.out.point(10, s.x, s.y, s.z);
    ctx.out.point(11, t.x, t.y, t.z);
    WriteNormal(ctx, line.normal());
}

// The radius of a circle or arc record as the entity keeps it: a negative one is the same curve
// as its absolute value (for an arc, with its angles half a turn on, which `turned` tells); 0 is
// kept. Each is noted. A missing radius is 1, as other readers take it.
double ReadRadius(ReadContext& ctx, const Record& r, const Fields& f, const char* kind, bool& turned) {
    const double radius = f.real(40, 1.0);
    turned = radius < 0.0;
    if (radius == 0.0)
        ctx.noteValue(r, kind, "的半径为 0：按原值保留，不绘制");
    else if (turned)
        ctx.noteValue(r, kind,
                      "的半径为负数（" + FormatDouble(radius) + "）：取其绝对值" +
                          (std::string_view(kind) == "圆弧" ? "，起止角各转半圈" : "") + "，图形不变");
    // A radius of -2.5 comes back as 2.5 with `turned` set; -0.0 counts as zero and leaves
    // `turned` false.
    return std::abs(radius);
}

// Circle and arc centres are stored in the entity's plane system (OCS).
bool ReadCircle(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& circle = static_cast<AcDbCircle&>(e);
    // The normal stored must be the one that converts the centre: WriteCircle goes back to the
    // plane system with the stored normal, and a different one would move the centre on a save.
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    circle.setNormal(normal);
    // With the normal (0, 0, -1) the plane's x axis points along world -x, so a centre read as (3,
    // 4, 0) is the world point (-3, 4, 0).
    circle.setCenter(ent::ToWorld(normal, f.point(10)));
    bool turned = false;
    circle.setRadiusAsRead(ReadRadius(ctx, r, f, "圆", turned));
    circle.setThickness(f.real(39));
    return true;
}

void WriteCircle(WriteContext& ctx, const AcDbEntity& e) {
    const auto& circle = static_cast<const AcDbCircle&>(e);
    ctx.out.string(100, "AcDbCircle");
    WriteThickness(ctx, circle.thickness());
    const AcGePoint3d c = PlanePoint(circle.normal(), circle.center());
    ctx.out.point(10, c.x, c.y, c.z);
    ctx.out.real(40, circle.radius());
    WriteNormal(ctx, circle.normal());
}

bool ReadArc(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& arc = static_cast<AcDbArc&>(e);
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    arc.setNormal(normal);
    arc.setCenter(ent::ToWorld(normal, f.point(10)));
    bool turned = false;
    // ReadRadius compares this kind with its own copy of the word to add the remark about turned
    // angles; the two must stay the same.
    const double radius = ReadRadius(ctx, r, f, "圆弧", turned);
    arc.setRadiusAsRead(radius);
    arc.setThickness(f.real(39));
    // Kept in degrees so that the test for equal angles below compares the file's own values. A
    // zero radius has its note from ReadRadius already and gets no second one.
    const double start = f.real(50), end = f.real(51);
    // Radius -2 at angle a is the same point as radius 2 at a plus half a turn. An arc of radius
    // -2 from 0 to 90 degrees thus becomes one of radius 2 from 180 to 270; both angles move
    // alike, so the sweep stays the same.
    const double half = turned ? std::numbers::pi : 0.0;
    arc.setStartAngle(DegreesToRadians(start) + half);
    arc.setEndAngle(DegreesToRadians(end) + half);
    // Equal angles make the whole circle here, as in the arcs the host makes; other readers differ.
    if (start == end && radius != 0.0)
        ctx.noteValue(r, "圆弧",
                      "的起点角与终点角相同（" + FormatDouble(start) + "°）：按整圆绘制，角度按原值保留");
    return true;
}

void WriteArc(WriteContext& ctx, const AcDbEntity& e) {
    const auto& arc = static_cast<const AcDbArc&>(e);
    // DXF splits an arc over two subclasses: centre, radius and normal belong under AcDbCircle,
    // and only the angles under AcDbArc.
    ctx.out.string(100, "AcDbCircle");
    WriteThickness(ctx, arc.thickness());
    const AcGePoint3d c = PlanePoint(arc.normal(), arc.center());
    ctx.out.point(10, c.x, c.y, c.z);
    ctx.out.real(40, arc.radius());
    WriteNormal(ctx, arc.normal());
    ctx.out.string(100, "AcDbArc");
    ctx.out.real(50, RadiansToDegrees(arc.startAngle()));
    ctx.out.real(51, RadiansToDegrees(arc.endAngle()));
}

// Flags of group 70.
constexpr int kClosed = 1;
// Only this bit and kClosed survive a read and a save (both set give 129); the writer builds group
// 70 from these two alone.
constexpr int kPlinegen = 128;

// Vertices are taken as they come (10/20, then their 40, 41, 42); the count (90) is not trusted.
bool ReadLwPolyline(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& pline = static_cast<AcDbPolyline&>(e);
    pline.setNormal(ent::SafeNormal(f.normal()));
    pline.setElevation(f.real(38));
    pline.setThickness(f.real(39));
    pline.setClosed((f.integer(70) & kClosed) != 0);
    pline.setPlinegen((f.integer(70) & kPlinegen) != 0);
    // Room for the vertices the record holds (its count, group 90, is not trusted).
    const auto vertices =
        std::count_if(r.tags.begin(), r.tags.end(), [](const Tag& t) { return t.code == 20; });
    // Groups 20 are counted because each of them adds a vertex below; the cap also keeps the cast
    // to unsigned int in range.
    pline.reset(false,
                static_cast<unsigned int>(std::min<std::ptrdiff_t>(vertices, AcDbPolyline::kMaxVertices)));
    // Index of the vertex added last. While it is -1, widths and bulges have no vertex to belong
    // to and are passed over.
    int count = -1;
    // Held from a group 10 until the group 20 that completes the vertex; a 20 with no 10 before it
    // takes 0.
    double x = 0.0;
    PackedDxfTags identifiers; // of the vertices, kept as read unless all 0, what their absence means
    bool identified = false;
    for (const Tag& t : r.tags) {
        double v = 0.0;
        if (t.code == 91) {
            // Zero identifiers are collected too, so that the list keeps one entry per vertex once
            // a single one is not zero.
            identifiers.append(91, t.value);
            identified = identified || t.value.find_first_not_of(" 0") != std::string_view::npos;
        }
        if (t.code != 10 && t.code != 20 && t.code != 40 && t.code != 41 && t.code != 42)
            continue;
        if (!ctx.real(t, v))
            return false;
        if (t.code == 10) {
            x = v;
        } else if (t.code == 20) {
            if (pline.addVertexAt(pline.numVerts(), AcGePoint2d(x, v)) != Acad::eOk)
                return ctx.fail(t.line, "多段线的顶点太多");
            ++count;
        } else if (count >= 0) {
            // Groups 40 and 41 each replace one half of the pair, so the other half is fetched
            // first: from (0, 0), 40 = 0.5 gives (0.5, 0) and 41 = 0.2 then gives (0.5, 0.2).
            double start = 0.0, end = 0.0;
            pline.getWidthsAt(count, start, end);
            if (t.code == 40)
                pline.setWidthsAt(count, v, end);
            else if (t.code == 41)
                pline.setWidthsAt(count, start, v);
            else
                pline.setBulgeAt(count, v);
        }
    }
    // Set after the loop, so that a constant width wins over the vertices' own. A 43 of 0 must not
    // do so: the writer gives it for widths that vary.
    if (f.has(43) && f.real(43) != 0.0)
        pline.setConstantWidth(f.real(43));
    if (identified)
        KeepGroups(pline, "AcDbPolyline", identifiers);
    return true;
}

void WriteLwPolyline(WriteContext& ctx, const AcDbEntity& e) {
    const auto& pline = static_cast<const AcDbPolyline&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbPolyline");
    out.integer(90, pline.numVerts());
    out.integer(70, (pline.isClosed() ? kClosed : 0) | (pline.hasPlinegen() ? kPlinegen : 0));
    double constant = 0.0;
    const bool hasConstant = pline.getConstantWidth(constant) == Acad::eOk;
    out.real(43, hasConstant ? constant : 0.0);
    if (pline.elevation() != 0.0)
        out.real(38, pline.elevation());
    WriteThickness(ctx, pline.thickness());
    // The vertices' identifiers as read, while there is one for each vertex.
    DxfTagList identifiers = SubclassGroups(pline, "AcDbPolyline");
    // The identifiers carry no vertex number, only their order. With 4 of them for 5 vertices
    // nothing tells which vertex is new, so all are dropped.
    if (identifiers.size() != pline.numVerts())
        identifiers.clear();
    for (unsigned int i = 0; i < pline.numVerts(); ++i) {
        AcGePoint2d p;
        pline.getPointAt(i, p);
        // The point has to come first: the reader gives each 40, 41 and 42 to the vertex added
        // last.
        out.point2d(10, p.x, p.y);
        if (!identifiers.empty())
            ctx.raw({identifiers[i]});
        double start = 0.0, end = 0.0;
        pline.getWidthsAt(i, start, end);
        if (!hasConstant && (start != 0.0 || end != 0.0)) {
            out.real(40, start);
            out.real(41, end);
        }
        if (const double bulge = pline.bulgeAt(i); bulge != 0.0)
            out.real(42, bulge);
    }
    WriteNormal(ctx, pline.normal());
}

// The readers and writers cast the entity without a check, so each row must pair them with the
// class its creator makes.
constexpr EntityCodec kCodecs[] = {
    {"LINE", &ClassOf<AcDbLine>, &CreateEntity<AcDbLine>, &ReadLine, &WriteLine},
    {"CIRCLE", &ClassOf<AcDbCircle>, &CreateEntity<AcDbCircle>, &ReadCircle, &WriteCircle},
    {"ARC", &ClassOf<AcDbArc>, &CreateEntity<AcDbArc>, &ReadArc, &WriteArc},
    {"LWPOLYLINE", &ClassOf<AcDbPolyline>, &CreateEntity<AcDbPolyline>, &ReadLwPolyline, &WriteLwPolyline},
};

} // namespace

std::span<const EntityCodec> CurveCodecs() {
    return kCodecs;
}

} // namespace host::dxf
