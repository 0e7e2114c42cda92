/*
 * Turns closed planar curves into flat areas held as directed 2D edges with a normal and an
 * elevation, then combines, measures, moves and draws those areas. A curve is sampled, its points
 * give the plane, and the flattened polygon becomes the edges. Edges, normal and elevation belong
 * together: toWorld needs the last two to place an edge point, so whatever changes one has to keep
 * the others in step. Booleans are left to CombineEdges, which works on the 2D edges alone and so
 * needs both regions in one plane. Operations that can fail build their result in locals and write
 * the members last.
 */
#include "host/db/entities/region.h"

#include "host/db/entities/curve.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <cmath>
#include <memory>

ACRX_HOST_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, L"REGION")

namespace {

// The normal of the plane of the points (Newell's method), or a zero vector for points on a line.
AcGeVector3d NewellNormal(const std::vector<AcGePoint3d>& pts) {
    // Sums the cross products of neighbouring points, the index wrapping from the last point to
    // the first. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 in z: twice its
    // area, pointing up for a counterclockwise outline.
    AcGeVector3d sum;
    for (size_t i = 0; i < pts.size(); ++i)
        sum += pts[i].asVector().crossProduct(pts[(i + 1) % pts.size()].asVector());
    return sum;
}

// A region from a closed planar curve; null when the curve does not bound an area.
std::unique_ptr<AcDbRegion> RegionOf(const AcDbCurve& curve, std::vector<host::ent::Edge2d>& edges,
                                     AcGeVector3d& normal, double& elevation) {
    std::vector<AcGePoint3d> pts;
    curve.samplePoints(pts);
    AcGePoint3d start, end;
    const bool closed = curve.isClosed() || (curve.getStartPoint(start) == Acad::eOk &&
                                             curve.getEndPoint(end) == Acad::eOk && start.isEqualTo(end));
    // Three samples are needed even with the closing point counted. If only two distinct ones
    // remain after it is dropped, their cross products cancel and the zero normal below rejects
    // the curve.
    if (!closed || pts.size() < 3)
        return nullptr;
    if (pts.front().isEqualTo(pts.back()))
        pts.pop_back();
    const AcGeVector3d newell = NewellNormal(pts);
    if (newell.isZeroLength())
        return nullptr;
    normal = newell.normal();
    // The elevation has to be measured after this flip, since its sign follows the normal. The
    // order of the points needs no care here: EdgesFromPolygon turns the polygon counterclockwise.
    if (normal.isCodirectionalTo(-AcGeVector3d::kZAxis))
        normal = AcGeVector3d::kZAxis; // a clockwise outline in XY stays in the XY plane
    std::vector<AcGePoint2d> polygon;
    double size = 0.0;
    for (const AcGePoint3d& p : pts)
        size = std::max({size, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    elevation = host::ent::ToPlane(normal, pts.front()).z;
    for (const AcGePoint3d& p : pts) {
        const AcGePoint3d local = host::ent::ToPlane(normal, p);
        // The allowed distance from the plane grows with the largest coordinate, as rounding does:
        // 0.01 at coordinates around 1e6, and 1e-8 for anything within 1 of the origin.
        if (std::abs(local.z - elevation) > 1e-8 * std::max(1.0, size))
            return nullptr;
        polygon.emplace_back(local.x, local.y);
    }
    if (!host::ent::EdgesFromPolygon(polygon, edges))
        return nullptr;
    return std::make_unique<AcDbRegion>();
}

} // namespace

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                               AcDbVoidPtrArray& regions) {
    // The regions stay in owning pointers until all curves have passed, so an early return frees
    // those already made and leaves the caller's array as it was.
    std::vector<std::unique_ptr<AcDbRegion>> made;
    for (int i = 0; i < curveSegments.length(); ++i) {
        const AcDbCurve* curve = AcDbCurve::cast(static_cast<AcRxObject*>(curveSegments[i]));
        if (curve == nullptr)
            return Acad::eInvalidInput;
        std::vector<host::ent::Edge2d> edges;
        AcGeVector3d normal;
        double elevation = 0.0;
        std::unique_ptr<AcDbRegion> region = RegionOf(*curve, edges, normal, elevation);
        if (!region)
            return Acad::eInvalidInput;
        region->mEdges = std::move(edges);
        region->mNormal = normal;
        region->mElevation = elevation;
        region->setPropertiesFrom(curve);
        made.push_back(std::move(region));
    }
    if (made.empty())
        return Acad::eInvalidInput;
    // Ownership passes to the caller here, after the last point where the call can fail.
    for (auto& region : made)
        regions.append(region.release());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType operation, AcDbRegion* otherRegion) {
    if (otherRegion == nullptr)
        return Acad::eNullObjectPointer;
    // Combining a region with itself would end with its own result being cleared below.
    if (otherRegion == this)
        return Acad::eInvalidInput;
    // An empty region has no plane worth comparing, so the check applies only when both have
    // edges.
    if (!otherRegion->isNull() && !isNull() &&
        (!mNormal.isCodirectionalTo(otherRegion->mNormal) ||
         std::abs(mElevation - otherRegion->mElevation) > 1e-8))
        return Acad::eNonCoplanarGeometry;
    // CombineEdges overwrites its first argument, so it works on a copy and this region changes
    // only afterwards.
    std::vector<host::ent::Edge2d> result = mEdges;
    // A value that is neither unite nor intersect is taken as subtract.
    const host::ent::BoolOp op = operation == AcDb::kBoolUnite       ? host::ent::BoolOp::kUnite
                                 : operation == AcDb::kBoolIntersect ? host::ent::BoolOp::kIntersect
                                                                     : host::ent::BoolOp::kSubtract;
    host::ent::CombineEdges(result, otherRegion->mEdges, op);
    assertWriteEnabled();
    // An empty region takes over the other's plane, as the resulting edges are measured in it.
    // This must come before mEdges is replaced, because isNull looks at mEdges.
    if (isNull()) {
        mNormal = otherRegion->mNormal;
        mElevation = otherRegion->mElevation;
    }
    mEdges = std::move(result);
    otherRegion->assertWriteEnabled();
    otherRegion->mEdges.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
    // Holes run clockwise and count negative: a 4 by 4 square with a 1 by 1 hole gives 16 - 1 =
    // 15.
    area = std::abs(host::ent::EdgesArea(mEdges));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
    // The edges of holes count too: the same square with its hole has 16 + 4 = 20.
    perimeter = 0.0;
    for (const host::ent::Edge2d& e : mEdges)
        perimeter += e.a.distanceTo(e.b);
    return Acad::eOk;
}

AcGePoint3d AcDbRegion::toWorld(const AcGePoint2d& p) const {
    return host::ent::ToWorld(mNormal, {p.x, p.y, mElevation});
}

Acad::ErrorStatus AcDbRegion::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        return Acad::eCannotScaleNonUniformly;
    // A mirror keeps the normal's side by reversing the edges, so that outer loops stay counterclockwise.
    const bool mirror = host::ent::IsMirroring(xform);
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    // The image of the plane's origin gives the elevation when there are no edges; otherwise the
    // loop replaces it with that of a moved edge point.
    double elevation = host::ent::ToPlane(normal, xform * toWorld({0.0, 0.0})).z;
    std::vector<host::ent::Edge2d> edges;
    for (const host::ent::Edge2d& e : mEdges) {
        const AcGePoint3d a = host::ent::ToPlane(normal, xform * toWorld(e.a));
        const AcGePoint3d b = host::ent::ToPlane(normal, xform * toWorld(e.b));
        elevation = a.z;
        host::ent::Edge2d moved{{a.x, a.y}, {b.x, b.y}};
        if (mirror)
            std::swap(moved.a, moved.b);
        edges.push_back(moved);
    }
    // Nothing has been written up to here, so a refused matrix leaves the region unchanged.
    assertWriteEnabled();
    mEdges = std::move(edges);
    mNormal = normal;
    mElevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::subGetGeomExtents(AcDbExtents& extents) const {
    if (mEdges.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const host::ent::Edge2d& e : mEdges) {
        extents.addPoint(toWorld(e.a));
        extents.addPoint(toWorld(e.b));
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::subExplode(AcDbVoidPtrArray& entitySet) const {
    for (const host::ent::Edge2d& e : mEdges) {
        // Each line is new and goes to whoever receives entitySet. Curves come back as the short
        // segments they were flattened into.
        auto* line = new AcDbLine(toWorld(e.a), toWorld(e.b));
        line->setPropertiesFrom(this);
        entitySet.append(line);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbRegion::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    bool ok = true;
    for (const host::ent::Edge2d& e : mEdges) {
        const AcGePoint3d pts[2] = {toWorld(e.a), toWorld(e.b)};
        // The call stands before "&& ok" so that the remaining edges are still drawn after one has
        // failed.
        ok = wd->geometry().polyline(2, pts, &mNormal) && ok;
    }
    return ok;
}

void AcDbRegion::subList() const {
    double area = 0.0, perimeter = 0.0;
    getArea(area);
    getPerimeter(perimeter);
    host::ent::ListValue("面积:", area);
    host::ent::ListValue("周长:", perimeter);
}
