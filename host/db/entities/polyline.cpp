#include "host/db/entities/polyline.h"

#include "host/db/entities/circle.h"
#include "host/db/entities/curve_math.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <utility>

ACRX_HOST_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, L"LWPOLYLINE")

namespace {
bool Finite(const AcGePoint2d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

AcDbPolyline::AcDbPolyline(unsigned int numVerts) {
    mVerts.reserve(std::min(numVerts, 1024u));
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth, Adesk::Int32) {
    if (index > mVerts.size())
        return Acad::eInvalidIndex;
    if (mVerts.size() >= kMaxVertices)
        return Acad::eExcessiveItemCount;
    if (!Finite(point) || !std::isfinite(bulge) || !std::isfinite(startWidth) || !std::isfinite(endWidth))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mVerts.insert(mVerts.begin() + index, {point, bulge, std::max(0.0, startWidth), std::max(0.0, endWidth)});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    mVerts.erase(mVerts.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reset(Adesk::Boolean reuse, unsigned int numVerts) {
    assertWriteEnabled();
    if (!reuse) {
        // Every vertex goes; room is made for the number given.
        mVerts.clear();
        mVerts.reserve(std::min(numVerts, kMaxVertices));
    } else if (numVerts < mVerts.size())
        mVerts.resize(numVerts);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    point = mVerts[index].point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    point = toWorld(mVerts[index].point);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    if (!Finite(point))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mVerts[index].point = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    bulge = mVerts[index].bulge;
    return Acad::eOk;
}

double AcDbPolyline::bulgeAt(unsigned int index) const {
    return index < mVerts.size() ? mVerts[index].bulge : 0.0;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mVerts[index].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    startWidth = mVerts[index].startWidth;
    endWidth = mVerts[index].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
    if (index >= mVerts.size())
        return Acad::eInvalidIndex;
    if (!(startWidth >= 0.0 && endWidth >= 0.0 && std::isfinite(startWidth) && std::isfinite(endWidth)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mVerts[index].startWidth = startWidth;
    mVerts[index].endWidth = endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
    width = mVerts.empty() ? 0.0 : mVerts.front().startWidth;
    for (const Vertex& v : mVerts)
        if (v.startWidth != width || v.endWidth != width)
            return Acad::eInvalidInput;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
    if (!(width >= 0.0 && std::isfinite(width)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    for (Vertex& v : mVerts)
        v.startWidth = v.endWidth = width;
    return Acad::eOk;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
    if (mVerts.empty())
        return kEmpty;
    if (mVerts.size() == 1)
        return kPoint;
    if (index >= segmentCount())
        return kEmpty;
    const Vertex& a = mVerts[index];
    const Vertex& b = mVerts[(index + 1) % mVerts.size()];
    if (a.point.isEqualTo(b.point))
        return kCoincident;
    return std::abs(a.bulge) > 1e-12 ? kArc : kLine;
}

Adesk::Boolean AcDbPolyline::hasBulges() const {
    return std::any_of(mVerts.begin(), mVerts.end(),
                       [](const Vertex& v) { return std::abs(v.bulge) > 1e-12; });
}

Adesk::Boolean AcDbPolyline::hasWidth() const {
    return std::any_of(mVerts.begin(), mVerts.end(),
                       [](const Vertex& v) { return v.startWidth > 0.0 || v.endWidth > 0.0; });
}

void AcDbPolyline::setClosed(Adesk::Boolean closed) {
    assertWriteEnabled();
    mClosed = closed;
}

void AcDbPolyline::setPlinegen(Adesk::Boolean plinegen) {
    assertWriteEnabled();
    mPlinegen = plinegen;
}

void AcDbPolyline::setElevation(double elevation) {
    if (!std::isfinite(elevation))
        return;
    assertWriteEnabled();
    mElevation = elevation;
}

void AcDbPolyline::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return;
    assertWriteEnabled();
    mNormal = normal.normal();
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

unsigned int AcDbPolyline::segmentCount() const {
    const auto n = static_cast<unsigned int>(mVerts.size());
    if (n < 2)
        return 0;
    return mClosed ? n : n - 1;
}

AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& p) const {
    return host::ent::ToWorld(mNormal, {p.x, p.y, mElevation});
}

Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const {
    if (mVerts.empty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
    if (mVerts.empty())
        return Acad::eDegenerateGeometry;
    param = segmentCount();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    const unsigned int segs = segmentCount();
    if (mVerts.empty() || !(param >= -1e-10 && param <= segs + 1e-10))
        return Acad::eInvalidInput;
    if (segs == 0) {
        point = toWorld(mVerts.front().point);
        return Acad::eOk;
    }
    const unsigned int i = std::min(static_cast<unsigned int>(std::max(0.0, std::floor(param))), segs - 1);
    const double f = std::clamp(param - i, 0.0, 1.0);
    const Vertex& a = mVerts[i];
    const AcGePoint2d& b = mVerts[(i + 1) % mVerts.size()].point;
    AcGePoint2d c;
    double r = 0.0, a0 = 0.0, a1 = 0.0;
    if (!host::ent::BulgeArc(a.point, b, a.bulge, c, r, a0, a1)) {
        point = toWorld(a.point + (b - a.point) * f);
        return Acad::eOk;
    }
    const double start = std::atan2(a.point.y - c.y, a.point.x - c.x);
    const double angle = start + (a.bulge > 0.0 ? 1.0 : -1.0) * (a1 - a0) * f;
    point = toWorld({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
    const unsigned int segs = segmentCount();
    if (mVerts.empty() || !(param >= -1e-10 && param <= segs + 1e-10))
        return Acad::eInvalidInput;
    dist = 0.0;
    for (unsigned int i = 0; i < segs && i < param; ++i) {
        const Vertex& a = mVerts[i];
        const AcGePoint2d& b = mVerts[(i + 1) % mVerts.size()].point;
        const double len = host::ent::BulgeSegmentLength(a.point, b, a.bulge);
        dist += len * std::min(1.0, param - i); // arcs run at constant speed in their parameter
    }
    return Acad::eOk;
}

std::optional<std::vector<AcGePoint2d>> AcDbPolyline::flattened(bool stops) const {
    std::vector<AcGePoint2d> out;
    if (mVerts.empty())
        return out;
    out.push_back(mVerts.front().point);
    const unsigned int segs = segmentCount();
    // The arcs' points made since the last spend of their work.
    std::size_t unspent = 0;
    const auto spend = [&] {
        if (!host::SpendCurrentWork(host::kArcPointWork * std::exchange(unspent, 0)))
            return !stops;
        // Points that drawing could not take end the budget now, as drawing them would.
        host::WorkBudget* budget = host::WorkBudget::Current();
        if (stops && budget != nullptr && host::kPointWork * out.size() > budget->Left()) {
            budget->Spend(budget->Left() + 1);
            return false;
        }
        return true;
    };
    for (unsigned int i = 0; i < segs; ++i) {
        const std::size_t before = out.size();
        host::ent::FlattenBulge(out, mVerts[i].point, mVerts[(i + 1) % mVerts.size()].point, mVerts[i].bulge);
        unspent += out.size() - before - 1;
        if (unspent >= 1024 && !spend())
            return std::nullopt;
    }
    if (!spend())
        return std::nullopt;
    if (mClosed && out.size() > 1)
        out.pop_back();
    return out;
}

void AcDbPolyline::samplePoints(std::vector<AcGePoint3d>& points) const {
    points = drawnPoints(false).value_or(std::vector<AcGePoint3d>());
}

std::optional<std::vector<AcGePoint3d>> AcDbPolyline::drawnPoints(bool stops) const {
    const std::optional<std::vector<AcGePoint2d>> flat = flattened(stops);
    if (!flat)
        return std::nullopt;
    std::vector<AcGePoint3d> points;
    points.reserve(flat->size() + 1);
    for (const AcGePoint2d& p : *flat)
        points.push_back(toWorld(p));
    if (mClosed && !flat->empty())
        points.push_back(toWorld(flat->front()));
    return points;
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
    if (mVerts.empty())
        return Acad::eDegenerateGeometry;
    // Straight closure area plus each arc's circular segment (signed by its bulge).
    std::vector<AcGePoint2d> poly;
    for (const Vertex& v : mVerts)
        poly.push_back(v.point);
    double sum = host::ent::SignedArea(poly);
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        AcGePoint2d c;
        double r = 0.0, a0 = 0.0, a1 = 0.0;
        if (host::ent::BulgeArc(mVerts[i].point, mVerts[(i + 1) % mVerts.size()].point, mVerts[i].bulge, c, r,
                                a0, a1)) {
            const double theta = a1 - a0;
            const double segment = r * r * (theta - std::sin(theta)) / 2.0;
            sum += (mVerts[i].bulge > 0.0 ? segment : -segment);
        }
    }
    area = std::abs(sum);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    const bool uniform = host::ent::UniformScale(xform, scale);
    if (!uniform && hasBulges())
        return Acad::eCannotScaleNonUniformly;
    if (!uniform)
        scale = std::cbrt(std::abs(xform.det()));
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const bool mirror = host::ent::IsMirroring(xform);
    std::vector<Vertex> verts = mVerts;
    double elevation = mElevation;
    for (size_t i = 0; i < verts.size(); ++i) {
        const AcGePoint3d local = host::ent::ToPlane(normal, xform * toWorld(verts[i].point));
        verts[i].point.set(local.x, local.y);
        if (i == 0)
            elevation = local.z;
        if (mirror)
            verts[i].bulge = -verts[i].bulge;
        verts[i].startWidth *= scale;
        verts[i].endWidth *= scale;
    }
    assertWriteEnabled();
    mVerts = std::move(verts);
    mElevation = elevation;
    mNormal = normal;
    mThickness *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subGetGeomExtents(AcDbExtents& extents) const {
    if (mVerts.empty())
        return Acad::eInvalidExtents;
    host::ent::Box2d box;
    box.add(mVerts.front().point);
    double halfWidth = 0.0;
    const unsigned int segments = segmentCount();
    for (unsigned int i = 0; i < segments; ++i)
        host::ent::AddBulgeSegmentToBox(box, mVerts[i].point, mVerts[i + 1 < mVerts.size() ? i + 1 : 0].point,
                                        mVerts[i].bulge);
    for (const Vertex& v : mVerts)
        halfWidth = std::max({halfWidth, v.startWidth / 2.0, v.endWidth / 2.0});
    extents = AcDbExtents();
    // toWorld's matrix, made once for the four corners.
    const AcGeMatrix3d planeToWorld = AcGeMatrix3d::planeToWorld(host::ent::SafeNormal(mNormal));
    for (double x : {box.minX - halfWidth, box.maxX + halfWidth})
        for (double y : {box.minY - halfWidth, box.maxY + halfWidth}) {
            const AcGePoint3d p = planeToWorld * AcGePoint3d(x, y, mElevation);
            extents.addPoint(p);
            if (mThickness != 0.0)
                extents.addPoint(p + mNormal * mThickness);
        }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
    for (unsigned int i = 0; i < segmentCount(); ++i) {
        const Vertex& a = mVerts[i];
        const AcGePoint2d& b = mVerts[(i + 1) % mVerts.size()].point;
        if (a.point.isEqualTo(b))
            continue;
        AcGePoint2d c;
        double r = 0.0, a0 = 0.0, a1 = 0.0;
        AcDbCurve* piece = nullptr;
        if (host::ent::BulgeArc(a.point, b, a.bulge, c, r, a0, a1)) {
            piece = new AcDbArc(toWorld(c), mNormal, r, a0, a1);
        } else {
            auto* line = new AcDbLine(toWorld(a.point), toWorld(b));
            line->setNormal(mNormal);
            line->setThickness(mThickness);
            piece = line;
        }
        piece->setPropertiesFrom(this);
        entitySet.append(piece);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbPolyline::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    // Nothing once the work budget has ended while its arcs were flattened.
    const std::vector<AcGePoint3d> pts = drawnPoints(true).value_or(std::vector<AcGePoint3d>());
    if (pts.empty())
        return true;
    return wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data(), &mNormal);
}

void AcDbPolyline::subList() const {
    host::ent::ListValue(mClosed ? "闭合，顶点数" : "打开，顶点数", numVerts());
    for (const Vertex& v : mVerts)
        host::ent::ListPoint("于 点", toWorld(v.point));
}
