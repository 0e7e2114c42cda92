/*
 * Converts between old-style polylines and their run of POLYLINE, VERTEX and SEQEND records.
 * Reading takes two calls: the first builds the polyline and a parallel list of loose vertices,
 * and the second, made once the polyline has an object id, hands those vertices to the database as
 * its children. Writing is one pass that emits the subclass data, walks the vertices and closes
 * the run with SEQEND. Both directions draw on the same flag bits.
 */
#include "host/db/dxf/old_polylines.h"

#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/plane.h"

#include <memory>
#include <numbers>

namespace host::dxf {
namespace {

// Bits of group 70 of the polyline, up to the last constant, which belongs to group 70 of a
// vertex.
constexpr int kClosed = 1;
constexpr int kCurveFit = 2;
constexpr int kSplineFit = 4;
constexpr int k3d = 8;
// Either bit alone marks a mesh, so this is tested with != 0 and not for equality.
constexpr int kMesh = 16 | 64;
constexpr int kLinetypeGeneration = 128;
constexpr int kTangentUsed = 2; // of a vertex

// A vertex's identifier (91) is kept as read unless 0, what its absence means.
void KeepIdentifier(const Record& vertexRecord, const Fields& f, std::string_view marker,
                    AcDbEntity& vertex) {
    if (f.integer(91) != 0)
        KeepGroup(vertex, marker, 91, vertexRecord.value(91));
}

// The bits are tested from 16 down, so the first match wins when several are set: 24 (16 and 8)
// gives a control vertex. The tangent bit, 2, plays no part here and is read separately.
AcDb::Vertex2dType Vertex2dTypeOf(int flags) {
    if ((flags & 16) != 0)
        return AcDb::k2dSplineCtlVertex;
    if ((flags & 8) != 0)
        return AcDb::k2dSplineFitVertex;
    if ((flags & 1) != 0)
        return AcDb::k2dCurveFitVertex;
    return AcDb::k2dVertex;
}

// The reverse of Vertex2dTypeOf; a plain vertex gives 0, and the caller adds the tangent bit.
int Vertex2dFlags(AcDb::Vertex2dType type) {
    switch (type) {
    case AcDb::k2dSplineCtlVertex:
        return 16;
    case AcDb::k2dSplineFitVertex:
        return 8;
    case AcDb::k2dCurveFitVertex:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Comes after the last child record, since it ends the owner's run. Groups kept from the file are
// looked up by the owner's handle value; without them a minimal record is built.
void WriteSeqend(WriteContext& ctx, const AcDbEntity& owner, bool paper) {
    TagWriter& out = ctx.out;
    out.string(0, "SEQEND");
    out.hex(5, ctx.recordHandle(owner.objectId(), false));
    const auto& kept = FileSeqendGroups(ctx.db);
    const auto found = kept.find(owner.objectId().handle().value());
    if (found == kept.end()) {
        ctx.handle(330, owner.objectId());
        out.string(100, "AcDbEntity");
        if (paper)
            out.integer(67, 1);
        ctx.text(8, owner.layer());
        return;
    }
    // As read, with its owner and space as they are now.
    bool inGroup = false;
    DxfTagList groups;
    found->second.forEach([&](int code, std::string_view value) {
        // A 102 value that starts with '{' opens an application group and one such as "}" closes
        // it. A 330 inside the braces is some other reference and stays as read; outside them it
        // names the owner and is replaced by the present handle.
        if (code == 102)
            inGroup = value.starts_with('{');
        groups.push_back({code, code == 330 && !inGroup ? FormatHex(owner.objectId().handle().value())
                                                        : std::string(value)});
        // The paper-space mark has to follow the AcDbEntity marker directly, as in the record
        // built above.
        if (code == 100 && value == "AcDbEntity" && paper)
            groups.push_back({67, "1"});
    });
    ctx.raw(groups);
}

// A null result has two meanings: with `ok` true the record is a mesh, with `ok` false a number
// was malformed. On failure the polyline is deleted here, but vertices already built stay in
// `vertexEntities`, which owns them. A returned polyline belongs to the caller.
AcDbEntity* ReadOldPolyline(ReadContext& ctx, const Record& head, std::span<const Record* const> vertices,
                            std::vector<std::unique_ptr<AcDbEntity>>& vertexEntities, bool& ok) {
    ok = true;
    Fields f;
    if (!f.gather(ctx, head)) {
        ok = false;
        return nullptr;
    }
    const int flags = f.integer(70);
    // Tested before the 3D bit, so a record with both 64 and 8 set is still treated as a mesh.
    if ((flags & kMesh) != 0)
        return nullptr;
    if ((flags & k3d) != 0) {
        auto* pline = new AcDb3dPolyline();
        const int smooth = f.integer(75);
        // Group 75 alone picks the curve type: 5 is quadratic, 6 cubic, and other values or none
        // give a simple polyline.
        pline->setPolyType(smooth == 5   ? AcDb::k3dQuadSplinePoly
                           : smooth == 6 ? AcDb::k3dCubicSplinePoly
                                         : AcDb::k3dSimplePoly);
        for (const Record* v : vertices) {
            Fields vf;
            if (!vf.gather(ctx, *v)) {
                delete pline;
                ok = false;
                return nullptr;
            }
            auto* vertex = new AcDb3dPolylineVertex(vf.point(10));
            const int vflags = vf.integer(70);
            vertex->setVertexType((vflags & 16) != 0  ? AcDb::k3dControlVertex
                                  : (vflags & 8) != 0 ? AcDb::k3dFitVertex
                                                      : AcDb::k3dSimpleVertex);
            KeepIdentifier(*v, vf, "AcDb3dPolylineVertex", *vertex);
            // Entries are added in record order, so entry i belongs to vertex record i;
            // AttachVertices relies on this pairing for handles and line numbers.
            vertexEntities.emplace_back(vertex);
        }
        if ((flags & kClosed) != 0)
            pline->makeClosed();
        return pline;
    }
    auto* pline = new AcDb2dPolyline();
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    pline->setNormal(normal);
    // The elevation is the z of the polyline's own point 10, whose x and y are not used.
    pline->setElevation(f.real(30));
    pline->setThickness(f.real(39));
    pline->setDefaultStartWidth(f.real(40));
    pline->setDefaultEndWidth(f.real(41));
    const int smooth = f.integer(75);
    // A spline type in group 75 takes precedence over the curve-fit bit: 70 = 2 with 75 = 6 gives
    // a cubic spline, while 70 = 2 without 75 gives a fit curve.
    pline->setPolyType(smooth == 5                ? AcDb::k2dQuadSplinePoly
                       : smooth == 6              ? AcDb::k2dCubicSplinePoly
                       : (flags & kCurveFit) != 0 ? AcDb::k2dFitCurvePoly
                                                  : AcDb::k2dSimplePoly);
    if ((flags & kLinetypeGeneration) != 0)
        pline->setLinetypeGenerationOn();
    // Widths missing from a vertex fall back to those of the polyline: with 40 = 0.5 in the head,
    // a vertex without 40 starts 0.5 wide.
    for (const Record* v : vertices) {
        Fields vf;
        if (!vf.gather(ctx, *v)) {
            delete pline;
            ok = false;
            return nullptr;
        }
        // The vertex's own z, which its polyline's elevation overrides, is kept as read.
        auto* vertex =
            new AcDb2dVertex(vf.point(10), vf.real(42), vf.real(40, f.real(40)), vf.real(41, f.real(41)));
        vertex->setVertexType(Vertex2dTypeOf(vf.integer(70)));
        if (vf.has(50))
            vertex->setTangent(DegreesToRadians(vf.real(50)));
        // The angle and its use are independent: a vertex may carry a tangent in 50 that is stored
        // but ignored because bit 2 is clear.
        if ((vf.integer(70) & kTangentUsed) != 0)
            vertex->useTangent();
        else
            vertex->ignoreTangent();
        KeepIdentifier(*v, vf, "AcDb2dVertex", *vertex);
        vertexEntities.emplace_back(vertex);
    }
    if ((flags & kClosed) != 0)
        pline->makeClosed();
    return pline;
}

bool AttachVertices(ReadContext& ctx, AcDbEntity& pline, std::span<const Record* const> vertices,
                    std::vector<std::unique_ptr<AcDbEntity>>& vertexEntities) {
    auto* pline2d = AcDb2dPolyline::cast(&pline);
    auto* pline3d = AcDb3dPolyline::cast(&pline);
    // release() gives up ownership before the add, so after a failure the list holds nulls up to
    // that vertex and still owns the rest.
    for (std::size_t i = 0; i < vertexEntities.size() && i < vertices.size(); ++i) {
        AcDbObjectId id;
        if (!ctx.add(vertexEntities[i].release(), *vertices[i], pline.objectId(), id))
            return false;
        const Acad::ErrorStatus es = pline2d != nullptr   ? pline2d->attachAddedVertex(id)
                                     : pline3d != nullptr ? pline3d->attachAddedVertex(id)
                                                          : Acad::eWrongObjectType;
        if (es != Acad::eOk)
            return ctx.fail(vertices[i]->line, "无法附加顶点");
    }
    vertexEntities.clear();
    return true;
}

// The casts decide before anything is written, so false leaves the output untouched and the caller
// can try another form.
bool WriteOldPolyline(WriteContext& ctx, const AcDbEntity& entity, bool paper, WriteCommonFn writeCommon) {
    TagWriter& out = ctx.out;
    if (const auto* pline = AcDb2dPolyline::cast(&entity)) {
        out.string(100, "AcDb2dPolyline");
        out.integer(66, 1);
        out.point(10, 0.0, 0.0, pline->elevation());
        if (pline->thickness() != 0.0)
            out.real(39, pline->thickness());
        const AcDb::Poly2dType type = pline->polyType();
        // A closed cubic spline gives 1 | 4 = 5 here and 75 = 6 below; a closed fit curve gives 1
        // | 2 = 3 and no 75.
        out.integer(
            70, (pline->isClosed() ? kClosed : 0) | (type == AcDb::k2dFitCurvePoly ? kCurveFit : 0) |
                    (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly ? kSplineFit : 0) |
                    (pline->isLinetypeGenerationOn() ? kLinetypeGeneration : 0));
        out.real(40, pline->defaultStartWidth());
        out.real(41, pline->defaultEndWidth());
        if (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly)
            out.integer(75, type == AcDb::k2dQuadSplinePoly ? 5 : 6);
        const AcGeVector3d n = pline->normal();
        // The normal is left out when it is exactly (0, 0, 1), the default extrusion of the
        // format.
        if (n.x != 0.0 || n.y != 0.0 || n.z != 1.0)
            out.point(210, n.x, n.y, n.z);
        // Extended data must be out before the first vertex, because writeCommon starts a new
        // record and later groups would belong to that one.
        ctx.xdata(*pline);
        std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            const auto* vertex = AcDb2dVertex::cast(ObjectOf(it->objectId()));
            if (vertex == nullptr)
                continue;
            writeCommon(ctx, *vertex, "VERTEX", pline->objectId(), paper);
            out.string(100, "AcDbVertex");
            out.string(100, "AcDb2dVertex");
            const AcGePoint3d p = vertex->position();
            out.point(10, p.x, p.y, p.z);
            if (vertex->startWidth() != 0.0 || vertex->endWidth() != 0.0) {
                out.real(40, vertex->startWidth());
                out.real(41, vertex->endWidth());
            }
            if (vertex->bulge() != 0.0)
                out.real(42, vertex->bulge());
            // A spline-fit vertex with its tangent in use gives 8 | 2 = 10.
            out.integer(70,
                        Vertex2dFlags(vertex->vertexType()) | (vertex->isTangentUsed() ? kTangentUsed : 0));
            // An unused but nonzero tangent is written too, so the angle survives; bit 2 of group
            // 70 tells the reader to ignore it.
            if (vertex->isTangentUsed() || vertex->tangent() != 0.0)
                out.real(50, RadiansToDegrees(vertex->tangent()));
            // The marker must be the one KeepIdentifier passes for this class, since kept groups
            // are filed under it.
            WriteSubclassGroups(ctx, *vertex, "AcDb2dVertex");
            ctx.xdata(*vertex);
        }
        // Written even when no vertex was, as the 66 above announces a run that needs its end.
        WriteSeqend(ctx, *pline, paper);
        return true;
    }
    if (const auto* pline = AcDb3dPolyline::cast(&entity)) {
        out.string(100, "AcDb3dPolyline");
        out.integer(66, 1);
        out.point(10, 0.0, 0.0, 0.0);
        const AcDb::Poly3dType type = pline->polyType();
        // Bit 8 is what sends the reader down its 3D branch. A closed spline gives 8 | 1 | 4 = 13.
        out.integer(70,
                    k3d | (pline->isClosed() ? kClosed : 0) | (type != AcDb::k3dSimplePoly ? kSplineFit : 0));
        if (type != AcDb::k3dSimplePoly)
            out.integer(75, type == AcDb::k3dQuadSplinePoly ? 5 : 6);
        ctx.xdata(*pline);
        std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            const auto* vertex = AcDb3dPolylineVertex::cast(ObjectOf(it->objectId()));
            if (vertex == nullptr)
                continue;
            writeCommon(ctx, *vertex, "VERTEX", pline->objectId(), paper);
            out.string(100, "AcDbVertex");
            out.string(100, "AcDb3dPolylineVertex");
            const AcGePoint3d p = vertex->position();
            out.point(10, p.x, p.y, p.z);
            const AcDb::Vertex3dType vtype = vertex->vertexType();
            // 32 marks a vertex of a 3D polyline, so a control vertex gives 48 and a fit vertex
            // 40; the reader looks at 16 and 8 alone.
            out.integer(70, 32 | (vtype == AcDb::k3dControlVertex ? 16
                                  : vtype == AcDb::k3dFitVertex   ? 8
                                                                  : 0));
            WriteSubclassGroups(ctx, *vertex, "AcDb3dPolylineVertex");
            ctx.xdata(*vertex);
        }
        WriteSeqend(ctx, *pline, paper);
        return true;
    }
    return false;
}

} // namespace host::dxf
