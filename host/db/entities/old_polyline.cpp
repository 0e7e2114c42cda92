/*
 * Implements the 2D and 3D polylines whose vertices are separate database entities, held through
 * an owned-entity list that each polyline appends to, walks and erases along with itself. The 2D
 * polyline keeps plane coordinates in its vertices and one normal and elevation for the whole. It
 * answers geometry queries, drawing and exploding by building a temporary lightweight polyline and
 * forwarding the call. The 3D polyline keeps world points in its vertices and computes straight
 * segments itself from a fresh list of positions. Setters that validate do so before asserting
 * write access, so a refused value changes nothing.
 */
#include "host/db/entities/old_polyline.h"

#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/polyline.h"
#include "host/db/open.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The two vertex classes share one name here, and so do the two polyline classes, so the name does
// not tell 2D from 3D. The code below tells them apart with cast().
ACRX_HOST_DEFINE_MEMBERS(AcDb2dVertex, AcDbEntity, L"VERTEX")
ACRX_HOST_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, L"POLYLINE")
ACRX_HOST_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbEntity, L"VERTEX")
ACRX_HOST_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, L"POLYLINE")

namespace {

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A NaN fails the first comparison and an infinite width fails the second test, so only zero and
// finite positive widths pass.
bool ValidWidth(double width) {
    return width >= 0.0 && std::isfinite(width);
}

// Opens an owned vertex of the expected class.
template <class T>
Acad::ErrorStatus OpenOwnedVertex(const host::ent::OwnedEntities& vertices, T*& vertex, AcDbObjectId id,
                                  AcDb::OpenMode mode, bool openErased) {
    // Cleared first so that a refused id leaves the caller with null and not an old pointer.
    vertex = nullptr;
    // Membership is tested before opening: a vertex of the right class that belongs to another
    // polyline is refused with eInvalidInput.
    if (!vertices.contains(id))
        return Acad::eInvalidInput;
    return acdbOpenObject(vertex, id, mode, openErased);
}

} // namespace

// ---- AcDb2dVertex

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent, Adesk::Int32)
    : mPosition(position), mBulge(bulge), mStartWidth(std::max(0.0, startWidth)),
      mEndWidth(std::max(0.0, endWidth)), mTangent(tangent) {}

Acad::ErrorStatus AcDb2dVertex::setVertexType(AcDb::Vertex2dType type) {
    assertWriteEnabled();
    mType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) {
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mBulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) {
    // A negative width is refused here, while the constructor raises it to zero.
    if (!ValidWidth(width))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mStartWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) {
    if (!ValidWidth(width))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mEndWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setTangent(double tangent) {
    if (!std::isfinite(tangent))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTangent = tangent;
    // Giving a tangent also switches it on, so no call to useTangent is needed after this one.
    mTangentUsed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::useTangent() {
    assertWriteEnabled();
    mTangentUsed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::ignoreTangent() {
    assertWriteEnabled();
    // Only the flag is cleared. The stored direction stays, and useTangent brings it back into
    // force.
    mTangentUsed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    // Only the point moves; bulge, widths and tangent stay as they are. A 2D polyline does not
    // come through here when it is transformed: its subTransformBy rewrites the vertices with
    // their setters.
    mPosition.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::subGetGeomExtents(AcDbExtents& extents) const {
    // The box is reset first, so the result holds this one point and nothing the caller had
    // gathered before.
    extents = AcDbExtents();
    extents.addPoint(mPosition);
    return Acad::eOk;
}

void AcDb2dVertex::subList() const {
    host::ent::ListPoint("于 点", mPosition);
}

// ---- AcDb2dPolyline

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               Adesk::Boolean closed, double defStartWidth, double defEndWidth,
                               const AcGeDoubleArray* bulges)
    : mType(type), mClosed(closed), mElevation(std::isfinite(elevation) ? elevation : 0.0),
      mDefaultStartWidth(std::max(0.0, defStartWidth)), mDefaultEndWidth(std::max(0.0, defEndWidth)) {
    for (int i = 0; i < vertices.length(); ++i) {
        // The bulge array may be missing or shorter than the vertices; the rest are straight. With
        // four vertices and two bulges, the third and fourth vertices get 0.
        const double bulge = bulges != nullptr && i < bulges->length() ? bulges->at(i) : 0.0;
        appendVertex(new AcDb2dVertex(vertices[i], bulge, mDefaultStartWidth, mDefaultEndWidth));
    }
}

Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
    assertWriteEnabled();
    mType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
    assertWriteEnabled();
    mClosed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
    assertWriteEnabled();
    mClosed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() {
    assertWriteEnabled();
    mLinetypeGeneration = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() {
    assertWriteEnabled();
    mLinetypeGeneration = false;
    return Acad::eOk;
}

// The elevation applies to every vertex at once, because vertexPosition and toLightweight ignore
// the z stored in a vertex.
Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
    if (!std::isfinite(elevation))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mElevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Stored at unit length. The vertices keep their plane coordinates, so a new normal turns the
    // whole polyline and not just its facing.
    mNormal = normal.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double width) {
    if (!ValidWidth(width))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Vertices already in the polyline keep their own widths; the constructor copies the defaults
    // into each vertex as it creates it.
    mDefaultStartWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double width) {
    if (!ValidWidth(width))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mDefaultEndWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
    AcDbObjectId id;
    return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex) {
    assertWriteEnabled();
    return mVertices.append(*this, vertex, id);
}

Acad::ErrorStatus AcDb2dPolyline::attachAddedVertex(AcDbObjectId id) {
    // The class is checked before the list is touched, so an entity of another class, a 3D
    // polyline vertex for instance, never gets attached through this call.
    if (AcDb2dVertex::cast(host::ObjectOf(id)) == nullptr)
        return Acad::eWrongObjectType;
    assertWriteEnabled();
    return mVertices.attachAdded(*this, id);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
    // Allocated for the caller, who must delete it. It is handed over already started.
    auto* it = new AcDbObjectIterator(mVertices.entries(*this));
    it->start();
    return it;
}

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
    // Must come before the open: OpenOwnedVertex looks the id up in the list as adopt leaves it.
    mVertices.adopt(*this);
    return OpenOwnedVertex(mVertices, vertex, id, mode, openErased);
}

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const {
    const AcGePoint3d p = vertex.position();
    // The z of the vertex is replaced by the polyline's elevation. A vertex at (3, 4, 7) in a
    // polyline of elevation 2 is taken as the plane point (3, 4, 2) before the turn into world
    // space.
    return host::ent::ToWorld(mNormal, {p.x, p.y, mElevation});
}

// Returns a new polyline that the caller owns. Vertex types, tangents and the polyline's own type
// are not carried over, so the callers below see only positions, bulges and widths. The copy is
// rebuilt on each call, which costs a walk over all vertices; code that needs many queries does
// better to keep one copy.
AcDbPolyline* AcDb2dPolyline::toLightweight() const {
    auto* pl = new AcDbPolyline();
    mVertices.forEach([pl](const AcDbEntity& entity) {
        if (const auto* v = AcDb2dVertex::cast(&entity))
            pl->addVertexAt(pl->numVerts(), {v->position().x, v->position().y}, v->bulge(), v->startWidth(),
                            v->endWidth());
    });
    pl->setClosed(mClosed);
    pl->setPlinegen(mLinetypeGeneration);
    pl->setNormal(mNormal);
    pl->setElevation(mElevation);
    pl->setThickness(mThickness);
    pl->setPropertiesFrom(this);
    return pl;
}

Acad::ErrorStatus AcDb2dPolyline::getStartParam(double& param) const {
    // The temporary lives until the end of the full expression, so the result is written to the
    // caller's variable before the copy is deleted. The forwarding methods below rely on the same.
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getStartParam(param);
}

Acad::ErrorStatus AcDb2dPolyline::getEndParam(double& param) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getEndParam(param);
}

Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getPointAtParam(param, point);
}

Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double param, double& dist) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDb2dPolyline::getArea(double& area) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getArea(area);
}

void AcDb2dPolyline::samplePoints(std::vector<AcGePoint3d>& points) const {
    std::unique_ptr<AcDbPolyline>(toLightweight())->samplePoints(points);
}

Acad::ErrorStatus AcDb2dPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    // For a uniform scale, UniformScale supplies the factor used for widths and thickness.
    double scale = 1.0;
    const bool uniform = host::ent::UniformScale(xform, scale);
    bool bulges = false;
    mVertices.forEach([&bulges](const AcDbEntity& entity) {
        if (const auto* v = AcDb2dVertex::cast(&entity); v != nullptr && std::abs(v->bulge()) > 1e-12)
            bulges = true;
    });
    // An arc scaled unevenly becomes part of an ellipse, which a bulge cannot describe. The test
    // runs before any vertex is written, so a refusal leaves the polyline whole. Bulges up to
    // 1e-12 count as straight.
    if (!uniform && bulges)
        return Acad::eCannotScaleNonUniformly;
    if (!uniform)
        scale = std::cbrt(std::abs(xform.det()));
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const bool mirror = host::ent::IsMirroring(xform);
    // Taken from the plane's own origin point, this value stands only when there is no vertex;
    // otherwise the first vertex replaces it below.
    double elevation = host::ent::ToPlane(normal, xform * host::ent::ToWorld(mNormal, {0, 0, mElevation})).z;
    bool first = true;
    const Acad::ErrorStatus es = mVertices.forEachWrite([&](AcDbEntity& entity) {
        auto* v = AcDb2dVertex::cast(&entity);
        if (v == nullptr)
            return Acad::eOk;
        // vertexPosition reads the old normal and elevation, which is why those members are
        // assigned only after the loop. Setting them earlier would place the remaining vertices in
        // the wrong plane.
        const AcGePoint3d local = host::ent::ToPlane(normal, xform * vertexPosition(*v));
        if (first)
            elevation = local.z;
        first = false;
        v->setPosition({local.x, local.y, 0.0});
        if (mirror)
            v->setBulge(-v->bulge());
        v->setStartWidth(v->startWidth() * scale);
        v->setEndWidth(v->endWidth() * scale);
        return Acad::eOk;
    });
    if (es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mNormal = normal;
    mElevation = elevation;
    mThickness *= scale;
    mDefaultStartWidth *= scale;
    mDefaultEndWidth *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::subGetGeomExtents(AcDbExtents& extents) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->getGeomExtents(extents);
}

Acad::ErrorStatus AcDb2dPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->explode(entitySet);
}

Adesk::Boolean AcDb2dPolyline::subWorldDraw(AcGiWorldDraw* wd) {
    return std::unique_ptr<AcDbPolyline>(toLightweight())->worldDraw(wd);
}

void AcDb2dPolyline::subList() const {
    // The heading says whether the polyline is closed or open and gives the vertex count; the
    // points that follow are in world coordinates, not the plane coordinates stored.
    host::ent::ListValue(mClosed ? "闭合，顶点数" : "打开，顶点数", mVertices.size());
    mVertices.forEach([this](const AcDbEntity& entity) {
        if (const auto* v = AcDb2dVertex::cast(&entity))
            host::ent::ListPoint("于 点", vertexPosition(*v));
    });
}

Acad::ErrorStatus AcDb2dPolyline::subErase(bool erasing) {
    // The vertices get the same flag as the polyline, so both calls must stay together for the two
    // to agree.
    mVertices.erase(erasing);
    return AcDbCurve::subErase(erasing);
}

// ---- AcDb3dPolylineVertex

Acad::ErrorStatus AcDb3dPolylineVertex::setVertexType(AcDb::Vertex3dType type) {
    assertWriteEnabled();
    mType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mPosition.transformBy(xform);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolylineVertex::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    extents.addPoint(mPosition);
    return Acad::eOk;
}

void AcDb3dPolylineVertex::subList() const {
    host::ent::ListPoint("于 点", mPosition);
}

// ---- AcDb3dPolyline

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, Adesk::Boolean closed)
    : mType(type), mClosed(closed) {
    for (int i = 0; i < vertices.length(); ++i)
        appendVertex(new AcDb3dPolylineVertex(vertices[i]));
}

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
    assertWriteEnabled();
    mType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
    assertWriteEnabled();
    mClosed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
    assertWriteEnabled();
    mClosed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
    AcDbObjectId id;
    return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex) {
    assertWriteEnabled();
    return mVertices.append(*this, vertex, id);
}

Acad::ErrorStatus AcDb3dPolyline::attachAddedVertex(AcDbObjectId id) {
    if (AcDb3dPolylineVertex::cast(host::ObjectOf(id)) == nullptr)
        return Acad::eWrongObjectType;
    assertWriteEnabled();
    return mVertices.attachAdded(*this, id);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
    auto* it = new AcDbObjectIterator(mVertices.entries(*this));
    it->start();
    return it;
}

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id,
                                             AcDb::OpenMode mode, bool openErased) const {
    mVertices.adopt(*this);
    return OpenOwnedVertex(mVertices, vertex, id, mode, openErased);
}

// The points are world coordinates in list order, without the closing point; callers that need it
// append the first point again.
std::vector<AcGePoint3d> AcDb3dPolyline::positions() const {
    std::vector<AcGePoint3d> points;
    mVertices.forEach([&points](const AcDbEntity& entity) {
        if (const auto* v = AcDb3dPolylineVertex::cast(&entity))
            points.push_back(v->position());
    });
    return points;
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const {
    if (mVertices.size() == 0)
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const {
    const size_t n = positions().size();
    if (n == 0)
        return Acad::eDegenerateGeometry;
    // Parameters count vertices from 0. Four vertices end at 3 when open and at 4 when closed, the
    // extra unit being the closing segment. A single vertex ends at 0 either way.
    param = static_cast<double>(mClosed && n > 1 ? n : n - 1);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    std::vector<AcGePoint3d> pts = positions();
    if (pts.empty())
        return Acad::eInvalidInput;
    if (mClosed && pts.size() > 1)
        pts.push_back(pts.front());
    const double end = static_cast<double>(pts.size() - 1);
    // Written as a negated range so that a NaN is refused too. The small margin lets through
    // rounding errors at both ends.
    if (!(param >= -1e-10 && param <= end + 1e-10))
        return Acad::eInvalidInput;
    // Handled apart because there is no segment to interpolate on, and size() - 2 below would wrap
    // around.
    if (pts.size() == 1) {
        point = pts.front();
        return Acad::eOk;
    }
    // The whole part picks the segment, held to the last one so that the end parameter gives its
    // far end with f = 1. In a closed triangle, 2.5 picks segment 2 and lands halfway between the
    // third vertex and the first.
    const size_t i = std::min(static_cast<size_t>(std::max(0.0, std::floor(param))), pts.size() - 2);
    const double f = std::clamp(param - static_cast<double>(i), 0.0, 1.0);
    point = pts[i] + (pts[i + 1] - pts[i]) * f;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
    std::vector<AcGePoint3d> pts = positions();
    if (mClosed && pts.size() > 1)
        pts.push_back(pts.front());
    if (pts.empty() || !(param >= -1e-10 && param <= static_cast<double>(pts.size() - 1) + 1e-10))
        return Acad::eInvalidInput;
    dist = 0.0;
    // Segments passed in full count whole, the one holding the parameter by its fraction. For
    // (0,0), (3,0), (3,4) and parameter 1.5 this gives 3 + 4 * 0.5 = 5. A parameter just below 0
    // never enters the loop and gives 0.
    for (size_t i = 0; i + 1 < pts.size() && static_cast<double>(i) < param; ++i)
        dist += pts[i].distanceTo(pts[i + 1]) * std::min(1.0, param - static_cast<double>(i));
    return Acad::eOk;
}

void AcDb3dPolyline::samplePoints(std::vector<AcGePoint3d>& points) const {
    points = positions();
    if (mClosed && points.size() > 1)
        points.push_back(points.front());
}

Acad::ErrorStatus AcDb3dPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    // The vertices hold world points and the segments are straight, so each vertex can transform
    // itself, and uneven scaling needs no special case here.
    return mVertices.forEachWrite([&xform](AcDbEntity& entity) { return entity.transformBy(xform); });
}

Acad::ErrorStatus AcDb3dPolyline::subGetGeomExtents(AcDbExtents& extents) const {
    const std::vector<AcGePoint3d> pts = positions();
    // Without vertices the caller's box is left untouched. The closing segment needs no point of
    // its own, since both its ends are already included.
    if (pts.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const AcGePoint3d& p : pts)
        extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    std::vector<AcGePoint3d> pts;
    samplePoints(pts);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Coincident neighbours would give a line of no length, so they are skipped. An empty or
        // single-vertex polyline yields no lines and still returns eOk.
        if (pts[i].isEqualTo(pts[i + 1]))
            continue;
        auto* line = new AcDbLine(pts[i], pts[i + 1]);
        line->setPropertiesFrom(this);
        // The array holds plain pointers to new lines, which the caller takes over.
        entitySet.append(line);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDb3dPolyline::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    std::vector<AcGePoint3d> pts;
    samplePoints(pts);
    // An empty polyline reports success without drawing.
    return pts.empty() || wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
}

void AcDb3dPolyline::subList() const {
    for (const AcGePoint3d& p : positions())
        host::ent::ListPoint("于 点", p);
}

Acad::ErrorStatus AcDb3dPolyline::subErase(bool erasing) {
    mVertices.erase(erasing);
    return AcDbCurve::subErase(erasing);
}
