#include "host/db/entities/hatch.h"

#include "host/base/code_page.h"
#include "host/db/database.h"
#include "host/db/draw_window.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/checked_set.h"
#include "host/db/entities/curve_math.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/loop_nesting.h"
#include "host/db/entities/plane.h"
#include "host/db/host_services.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

ACRX_HOST_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, L"HATCH")

namespace {

bool IsMetric(const AcDbDatabase* db) {
    if (db == nullptr)
        db = acdbHostApplicationServices()->workingDatabase();
    return db == nullptr || db->measurement() == AcDb::kMetric;
}

} // namespace

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name) {
    if (name == nullptr)
        return Acad::eNullObjectPointer;
    const CString patternName(name);
    const bool metric = IsMetric(database());
    std::vector<host::ent::PatternLine> lines;
    if (type == kPreDefined && !host::ent::PredefinedPattern(patternName.ToUtf8(), metric, lines))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPatternType = type;
    mPatternName = patternName;
    mPatternName.MakeUpper();
    mMetric = metric;
    definitionsFromName(mDefinitions);
    mLines.clear();
    mEvaluated = false;
    return Acad::eOk;
}

bool AcDbHatch::definitionsFromName(std::vector<PatternDefinition>& definitions) const {
    definitions.clear();
    std::vector<host::ent::PatternLine> lines;
    if (mPatternType == kUserDefined) {
        host::ent::PatternLine line;
        line.offset = AcGeVector2d(0.0, mSpace);
        lines.push_back(line);
    } else if (!host::ent::PredefinedPattern(mPatternName.ToUtf8(), mMetric, lines)) {
        return false;
    }
    for (const host::ent::PatternLine& line :
         host::ent::PlacePattern(lines, mAngle, mPatternType == kUserDefined ? 1.0 : mScale)) {
        // The step is kept in the plane, as files store it.
        const AcGeVector2d u(std::cos(line.angle), std::sin(line.angle));
        definitions.push_back(
            {line.angle, line.base, u * line.offset.x + u.perpVector() * line.offset.y, line.dashes});
    }
    return true;
}

void AcDbHatch::placeDefinitions(double turn, double factor) {
    const double c = std::cos(turn), s = std::sin(turn);
    const auto place = [&](double x, double y) {
        return AcGeVector2d((x * c - y * s) * factor, (x * s + y * c) * factor);
    };
    for (PatternDefinition& d : mDefinitions) {
        d.angle += turn;
        const AcGeVector2d base = place(d.base.x, d.base.y);
        d.base.set(base.x, base.y);
        d.offset = place(d.offset.x, d.offset.y);
        for (double& dash : d.dashes)
            dash *= factor;
    }
}

Acad::ErrorStatus AcDbHatch::setPatternDefinitions(HatchPatternType type, const ACHAR* name,
                                                   std::vector<PatternDefinition> definitions) {
    if (name == nullptr)
        return Acad::eNullObjectPointer;
    if (definitions.size() > static_cast<size_t>(kMaxPatternDefinitions))
        return Acad::eExcessiveItemCount;
    assertWriteEnabled();
    mPatternType = type;
    mPatternName = name;
    mPatternName.MakeUpper();
    mMetric = IsMetric(database());
    mDefinitions = std::move(definitions);
    mLines.clear();
    mEvaluated = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY,
                                                    AcGeDoubleArray& dashes) const {
    if (index < 0 || index >= numPatternDefinitions())
        return Acad::eInvalidIndex;
    const PatternDefinition& d = mDefinitions[static_cast<size_t>(index)];
    angle = d.angle;
    baseX = d.base.x;
    baseY = d.base.y;
    offsetX = d.offset.x;
    offsetY = d.offset.y;
    dashes.removeAll();
    for (double dash : d.dashes)
        dashes.append(dash);
    return Acad::eOk;
}

Adesk::Boolean AcDbHatch::isSolidFill() const {
    return mPatternType == kPreDefined && mPatternName == CString(L"SOLID");
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
    const double old = mScale;
    const Acad::ErrorStatus es = host::ent::SetChecked(*this, mScale, scale, host::ent::IsPositive(scale));
    if (es == Acad::eOk && mPatternType != kUserDefined && scale != old) {
        placeDefinitions(0.0, scale / old);
        mEvaluated = false;
    }
    return es;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
    const double old = mAngle;
    const Acad::ErrorStatus es = host::ent::SetChecked(*this, mAngle, angle, std::isfinite(angle));
    if (es == Acad::eOk && angle != old) {
        placeDefinitions(angle - old, 1.0);
        mEvaluated = false;
    }
    return es;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
    const Acad::ErrorStatus es = host::ent::SetChecked(*this, mSpace, space, host::ent::IsPositive(space));
    if (es == Acad::eOk && mPatternType == kUserDefined) {
        definitionsFromName(mDefinitions);
        mEvaluated = false;
    }
    return es;
}

Acad::ErrorStatus AcDbHatch::setAssociative(Adesk::Boolean value) {
    return host::ent::SetChecked(*this, mAssociative, value);
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(Adesk::Boolean isDouble) {
    return host::ent::SetChecked(*this, mDouble, isDouble);
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
    return host::ent::SetChecked(*this, mElevation, elevation, std::isfinite(elevation));
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
    return host::ent::SetChecked(*this, mNormal, normal.normal(), !normal.isZeroLength());
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
    return host::ent::SetChecked(*this, mStyle, style);
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
    if (mLoops.size() >= static_cast<size_t>(kMaxLoops) || vertices.length() > kMaxLoopVertices)
        return Acad::eExcessiveItemCount;
    if (vertices.length() < 2 || (bulges.length() != 0 && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    Loop loop;
    loop.type = loopType | kPolyline;
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = bulges.length() != 0 ? bulges[i] : 0.0;
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(bulge))
            return Acad::eInvalidInput;
        loop.points.push_back(vertices[i]);
        loop.bulges.push_back(bulge);
    }
    // A repeated first point closes the loop by itself.
    if (loop.points.size() > 2 && loop.points.front().isEqualTo(loop.points.back())) {
        loop.points.pop_back();
        loop.bulges.pop_back();
    }
    assertWriteEnabled();
    mLoops.push_back(std::move(loop));
    mSourcePaths.clear();
    mEvaluated = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& loop = mLoops[static_cast<size_t>(loopIndex)];
    loopType = loop.type;
    vertices.removeAll();
    bulges.removeAll();
    for (size_t i = 0; i < loop.points.size(); ++i) {
        vertices.append(loop.points[i]);
        bulges.append(loop.bulges[i]);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    mLoops.erase(mLoops.begin() + loopIndex);
    mSourcePaths.clear();
    mEvaluated = false;
    return Acad::eOk;
}

bool AcDbHatch::flattenedLoops(std::vector<std::vector<AcGePoint2d>>& loops) const {
    loops.clear();
    for (const Loop& loop : mLoops) {
        std::vector<AcGePoint2d> pts{loop.points.front()};
        for (size_t i = 0; i < loop.points.size(); ++i) {
            const size_t before = pts.size();
            host::ent::FlattenBulge(pts, loop.points[i], loop.points[(i + 1) % loop.points.size()],
                                    loop.bulges[i]);
            if (!host::SpendCurrentWork(host::kEdgePlaceWork * (pts.size() - before)))
                return false;
        }
        pts.pop_back(); // the first point again
        if (pts.size() >= 3)
            loops.push_back(std::move(pts));
    }
    return true;
}

std::vector<host::ent::PatternLine> AcDbHatch::patternLines() const {
    std::vector<host::ent::PatternLine> lines;
    for (const PatternDefinition& d : mDefinitions) {
        // The clipper takes the step along and across the line.
        const AcGeVector2d u(std::cos(d.angle), std::sin(d.angle));
        host::ent::PatternLine line;
        line.angle = d.angle;
        line.base = d.base;
        line.offset = AcGeVector2d(d.offset.dotProduct(u), d.offset.dotProduct(u.perpVector()));
        line.dashes = d.dashes;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<host::ent::Box2d> AcDbHatch::planeWindow(const AcGiWorldDraw* wd) const {
    const std::optional<AcDbExtents> window = host::DrawWindowOf(wd);
    if (!window)
        return std::nullopt;
    if (window->minPoint().x > window->maxPoint().x || window->minPoint().y > window->maxPoint().y)
        return host::ent::Box2d{}; // nothing is needed
    const auto at = [this](double x, double y) {
        const AcGePoint3d p = toWorld({x, y});
        return AcGePoint2d(p.x, p.y);
    };
    const std::optional<AcDbExtents> plane = host::PreimageBox(*window, at(0, 0), at(1, 0), at(0, 1));
    if (!plane)
        return std::nullopt;
    return host::ent::Box2d{plane->minPoint().x, plane->minPoint().y, plane->maxPoint().x,
                            plane->maxPoint().y};
}

AcGePoint3d AcDbHatch::toWorld(const AcGePoint2d& p) const {
    return host::ent::ToWorld(mNormal, {p.x, p.y, mElevation});
}

host::ent::PatternEnd AcDbHatch::clipPattern(const host::ent::Box2d* window,
                                             const std::function<bool(const host::ent::PatternSegment&)>& put,
                                             size_t maxSegments) const {
    std::vector<std::vector<AcGePoint2d>> loops;
    if (!flattenedLoops(loops))
        return host::ent::PatternEnd::Stopped;
    return host::ent::ClipPatternToLoops(patternLines(), loops, window, maxSegments, put);
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
    if (mLoops.empty() || mPatternName.IsEmpty())
        return Acad::eInvalidInput;
    if (mDefinitions.empty() && !isSolidFill())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mLines.clear();
    const host::ent::PatternEnd end = clipPattern(nullptr, [this](const host::ent::PatternSegment& s) {
        mLines.push_back({s.start, s.end});
        return true;
    });
    mEvaluated = true;
    switch (end) {
    case host::ent::PatternEnd::Whole:
        return Acad::eOk;
    case host::ent::PatternEnd::TooMany:
        return Acad::eExcessiveItemCount;
    case host::ent::PatternEnd::Stopped:
        break;
    }
    return Acad::eUserBreak;
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int lineIndex, AcGePoint2d& startPoint,
                                                AcGePoint2d& endPoint) const {
    if (lineIndex < 0 || lineIndex >= numHatchLines())
        return Acad::eInvalidIndex;
    startPoint = mLines[static_cast<size_t>(lineIndex)].start;
    endPoint = mLines[static_cast<size_t>(lineIndex)].end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const bool mirror = host::ent::IsMirroring(xform);
    auto move = [&](const AcGePoint2d& p, double& z) {
        const AcGePoint3d local = host::ent::ToPlane(normal, xform * toWorld(p));
        z = local.z;
        return AcGePoint2d(local.x, local.y);
    };
    double elevation = 0.0;
    move(AcGePoint2d(0.0, 0.0), elevation);
    std::vector<Loop> loops = mLoops;
    for (Loop& loop : loops)
        for (size_t i = 0; i < loop.points.size(); ++i) {
            loop.points[i] = move(loop.points[i], elevation);
            if (mirror)
                loop.bulges[i] = -loop.bulges[i];
        }
    std::vector<Segment> lines = mLines;
    double unused = 0.0;
    for (Segment& s : lines) {
        s.start = move(s.start, unused);
        s.end = move(s.end, unused);
    }
    const AcGeVector3d xAxis = xform * host::ent::DirectionToWorld(mNormal, mAngle);
    assertWriteEnabled();
    const double oldAngle = mAngle;
    mAngle = host::ent::NormalizeAngle(host::ent::AngleInPlane(normal, xAxis));
    placeDefinitions(mAngle - oldAngle, scale);
    mSourcePaths.clear();
    mNormal = normal;
    mElevation = elevation;
    mLoops = std::move(loops);
    mLines = std::move(lines);
    mScale *= scale;
    mSpace *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subGetGeomExtents(AcDbExtents& extents) const {
    if (mLoops.empty())
        return Acad::eInvalidExtents;
    host::ent::Box2d box;
    for (const Loop& loop : mLoops)
        for (size_t i = 0; i < loop.points.size(); ++i) {
            box.add(loop.points[i]);
            host::ent::AddBulgeSegmentToBox(box, loop.points[i], loop.points[(i + 1) % loop.points.size()],
                                            loop.bulges[i]);
        }
    extents = AcDbExtents();
    for (double x : {box.minX, box.maxX})
        for (double y : {box.minY, box.maxY})
            extents.addPoint(toWorld({x, y}));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subExplode(AcDbVoidPtrArray& entitySet) const {
    if (isSolidFill())
        return Acad::eNotApplicable;
    const auto add = [&](const AcGePoint2d& start, const AcGePoint2d& end) {
        auto* line = new AcDbLine(toWorld(start), toWorld(end));
        line->setNormal(mNormal);
        line->setPropertiesFrom(this);
        entitySet.append(line);
        return true;
    };
    if (!mEvaluated) {
        clipPattern(nullptr, [&](const host::ent::PatternSegment& s) { return add(s.start, s.end); });
        return Acad::eOk;
    }
    for (const Segment& s : mLines)
        add(s.start, s.end);
    return Acad::eOk;
}

Adesk::Boolean AcDbHatch::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    if (!isSolidFill()) {
        const std::optional<host::ent::Box2d> window = planeWindow(wd);
        bool ok = true;
        // A draw keeps none of its segments: it draws them all, bounded by its work alone (the
        // budget open, whose end its owner tells).
        const host::ent::PatternEnd end = clipPattern(
            window ? &*window : nullptr,
            [&](const host::ent::PatternSegment& s) {
                const AcGePoint3d pts[2] = {toWorld(s.start), toWorld(s.end)};
                ok = wd->geometry().polyline(2, pts, &mNormal) && !wd->regenAbort();
                return ok;
            },
            SIZE_MAX);
        return ok && end != host::ent::PatternEnd::Stopped;
    }
    // Loops nested at an even depth run counterclockwise, the others clockwise; all are joined into
    // one outline through the first point, so both fill rules leave the holes open.
    std::vector<std::vector<AcGePoint2d>> loops;
    std::vector<char> odd;
    if (!flattenedLoops(loops) || !host::ent::OddlyNested(loops, odd))
        return false;
    std::vector<AcGePoint3d> outline;
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<AcGePoint2d> loop = loops[i];
        if ((host::ent::SignedArea(loop) > 0.0) != (odd[i] == 0))
            std::reverse(loop.begin(), loop.end());
        for (const AcGePoint2d& p : loop)
            outline.push_back(toWorld(p));
        outline.push_back(toWorld(loop.front()));
        if (i > 0)
            outline.push_back(outline.front()); // back along the bridge to the first loop
    }
    if (outline.size() < 3)
        return true;
    wd->subEntityTraits().setFillType(kAcGiFillAlways);
    const Adesk::Boolean ok =
        wd->geometry().polygon(static_cast<Adesk::UInt32>(outline.size()), outline.data());
    wd->subEntityTraits().setFillType(kAcGiFillNever);
    return ok;
}

void AcDbHatch::subList() const {
    host::ent::ListText("图案:", WideToUtf16(mPatternName.GetString()));
    host::ent::ListValue("比例:", mScale);
    host::ent::ListValue("边界数:", numLoops());
}
