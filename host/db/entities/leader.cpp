/*
 * Stores a leader's vertices and settings and turns them into simpler entities when it is drawn,
 * exploded or measured. Those three paths share pieces(), which takes the point list from
 * pathPoints() and builds a spline or lines plus an arrowhead. Sizes, the arrowhead block and the
 * line colour are looked up at that moment through variable(), which tries the extended data first
 * and the dimension style second. The setters also clear mSource, the record as it was read, so a
 * loader has to call setSourceGroups() after them.
 */
#include "host/db/entities/leader.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dim_style_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/drawn_parts.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/nurbs.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/point.h"
#include "host/db/entities/spline.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"

#include <charconv>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbLeader, AcDbEntity, L"LEADER")

namespace {

// Dimension variables by their group codes in a dimension style record.
constexpr int kDimScale = 40;
constexpr int kDimAsz = 41;
constexpr int kDimTad = 77;
constexpr int kDimGap = 147;
constexpr int kDimClrd = 176;
constexpr int kDimLdrBlk = 341;

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const AcGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The whole text must be one finite number: "2.5" passes, while "2.5mm", empty text and "inf" give
// nullopt.
std::optional<double> ParseReal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    // from_chars does not skip blanks, and DXF integers are often padded on the left, so "     1"
    // has to be trimmed before it reads as 1.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The value the extended data's "DSTYLE" list gives the variable of `groupCode`, or empty: the
// application "ACAD" holds 1000 "DSTYLE", 1002 "{", then pairs of 1070 (the code) and its value.
std::string OverrideOf(const host::DxfTagList& xdata, int groupCode) {
    // The flags follow the position: inside the ACAD application, after a DSTYLE string, and
    // between its braces. A new 1001 resets the last two, so a list left open in one application
    // cannot run on into the next.
    bool acad = false, inList = false, named = false;
    for (std::size_t i = 0; i < xdata.size(); ++i) {
        const host::DxfTag& tag = xdata[i];
        if (tag.code == 1001) {
            acad = tag.value == "ACAD";
            inList = named = false;
        } else if (!acad) {
            continue;
        } else if (tag.code == 1000 && !inList) {
            named = tag.value == "DSTYLE";
        } else if (tag.code == 1002 && tag.value == "{" && named) {
            inList = true;
        } else if (tag.code == 1002 && tag.value == "}") {
            inList = named = false;
        } else if (inList && tag.code == 1070 && i + 1 < xdata.size() &&
                   ParseInteger(tag.value) == groupCode) {
            return xdata[i + 1].value;
        } else if (inList && tag.code == 1070) {
            // Skipped because a value may itself be a 1070 group. With the pair 176, 41 in the
            // list, a search for 41 (DIMASZ) would otherwise take the colour 41 for a variable
            // code and return the group after it.
            ++i; // the value of another variable
        }
    }
    return {};
}

} // namespace

// Fills mSource without asking for write access. Call it last when loading, since a later setter
// throws the groups away.
void AcDbLeader::setSourceGroups(host::DxfTagList groups) {
    mSource = std::move(groups);
}

AcGePoint3d AcDbLeader::vertexAt(int index) const {
    if (index < 0 || index >= numVertices())
        return AcGePoint3d::kOrigin;
    return mVertices[static_cast<std::size_t>(index)];
}

Adesk::Boolean AcDbLeader::setVertexAt(int index, const AcGePoint3d& point) {
    // Bad input is refused before the clear, so a failed call leaves both the vertices and the
    // source groups as they were.
    if (index < 0 || index >= numVertices() || !Finite(point))
        return false;
    assertWriteEnabled();
    mSource.clear();
    mVertices[static_cast<std::size_t>(index)] = point;
    return true;
}

Adesk::Boolean AcDbLeader::appendVertex(const AcGePoint3d& point) {
    if (!Finite(point) || numVertices() >= kMaxVertices)
        return false;
    assertWriteEnabled();
    mSource.clear();
    mVertices.push_back(point);
    return true;
}

void AcDbLeader::removeLastVertex() {
    if (mVertices.empty())
        return;
    assertWriteEnabled();
    mSource.clear();
    mVertices.pop_back();
}

void AcDbLeader::enableArrowHead() {
    assertWriteEnabled();
    mSource.clear();
    mArrowHead = true;
}

void AcDbLeader::disableArrowHead() {
    assertWriteEnabled();
    mSource.clear();
    mArrowHead = false;
}

void AcDbLeader::setToSplineLeader() {
    assertWriteEnabled();
    mSource.clear();
    mSplined = true;
}

void AcDbLeader::setToStraightLeader() {
    assertWriteEnabled();
    mSource.clear();
    mSplined = false;
}

void AcDbLeader::setHasHookLine(bool hookLine) {
    assertWriteEnabled();
    mSource.clear();
    mHookLine = hookLine;
}

void AcDbLeader::setHookLineAgainstHorizontal(bool against) {
    assertWriteEnabled();
    mSource.clear();
    mHookAgainst = against;
}

void AcDbLeader::setDimensionStyle(AcDbObjectId styleId) {
    assertWriteEnabled();
    mSource.clear();
    mStyle = styleId;
}

void AcDbLeader::attachAnnotation(AcDbObjectId annotationId) {
    // Records the id only: the annotation type and width, which decide the hook, are not read from
    // the annotation and have their own setters.
    assertWriteEnabled();
    mSource.clear();
    mAnnotation = annotationId;
}

void AcDbLeader::setAnnoType(AnnoType type) {
    assertWriteEnabled();
    mSource.clear();
    mAnnoType = type;
}

Acad::ErrorStatus AcDbLeader::setAnnoHeight(double height) {
    if (!std::isfinite(height))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mSource.clear();
    mAnnoHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::setAnnoWidth(double width) {
    if (!std::isfinite(width))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mSource.clear();
    mAnnoWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::setNormal(const AcGeVector3d& normal) {
    if (!Finite(normal) || normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mSource.clear();
    mNormal = normal.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::setHorizontalDirection(const AcGeVector3d& direction) {
    if (!Finite(direction) || direction.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mSource.clear();
    // Stored at the length given, unlike the normal; pathPoints() normalises it when it lays out
    // the hook.
    mHorizontal = direction;
    return Acad::eOk;
}

void AcDbLeader::setBlockOffset(const AcGeVector3d& offset) {
    assertWriteEnabled();
    mSource.clear();
    mBlockOffset = offset;
}

void AcDbLeader::setAnnotationOffset(const AcGeVector3d& offset) {
    assertWriteEnabled();
    mSource.clear();
    mAnnotationOffset = offset;
}

void AcDbLeader::setBlockColorIndex(std::optional<int> index) {
    assertWriteEnabled();
    mSource.clear();
    mBlockColor = index;
}

std::string AcDbLeader::variable(int groupCode) const {
    // An override wins even when its text later fails to parse: realVariable() then goes to the
    // fallback, not to the style. Only an empty or absent override lets the style answer.
    if (std::string value = OverrideOf(xDataGroups(), groupCode); !value.empty())
        return value;
    if (const auto* style = AcDbDimStyleTableRecord::cast(host::ObjectOf(mStyle));
        style != nullptr && !mStyle.isErased())
        return style->variable(groupCode);
    return {};
}

double AcDbLeader::realVariable(int groupCode, double fallback) const {
    return ParseReal(variable(groupCode)).value_or(fallback);
}

namespace {

bool Metric(const AcDbObjectId& styleId, const AcDbDatabase* own) {
    // A leader outside a database is measured by its style's database; with neither, metric is
    // assumed.
    const AcDbDatabase* db = own != nullptr ? own : styleId.database();
    return db == nullptr || db->measurement() == AcDb::kMetric;
}

} // namespace

double AcDbLeader::dimasz() const {
    const double size = realVariable(kDimAsz, Metric(mStyle, database()) ? 2.5 : 0.18);
    return size >= 0.0 ? size : 0.0;
}

double AcDbLeader::dimscale() const {
    // 0 scales to a viewport in the platform's hosts; a leader drawn on its own takes 1.
    const double scale = realVariable(kDimScale, 1.0);
    // Negative scales give 1 as well, so the scale cannot turn the arrow size to zero or below.
    return scale > 0.0 ? scale : 1.0;
}

double AcDbLeader::dimgap() const {
    return realVariable(kDimGap, Metric(mStyle, database()) ? 0.625 : 0.09);
}

int AcDbLeader::dimtad() const {
    // The default matters for the hook: with no value given, a metric drawing gets 1 and can have
    // a hook, while an imperial one gets 0 and has none.
    return ParseInteger(variable(kDimTad)).value_or(Metric(mStyle, database()) ? 1 : 0);
}

AcDbObjectId AcDbLeader::dimldrblk() const {
    const std::string handle = variable(kDimLdrBlk);
    AcDbDatabase* db = database() != nullptr ? database() : mStyle.database();
    AcDbObjectId id;
    // The order of the tests matters: id is filled in by getAcDbObjectId(), so the erased and
    // block checks may only follow a successful lookup. A failure gives null, and pieces() then
    // draws the filled arrow.
    if (handle.empty() || db == nullptr ||
        db->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())) != Acad::eOk || id.isErased() ||
        AcDbBlockTableRecord::cast(host::ObjectOf(id)) == nullptr)
        return AcDbObjectId::kNull;
    return id;
}

std::optional<int> AcDbLeader::dimclrd() const {
    const std::optional<int> index = ParseInteger(variable(kDimClrd));
    if (!index || *index < 0 || *index > 256)
        return std::nullopt;
    return index;
}

std::vector<AcGePoint3d> AcDbLeader::pathPoints() const {
    std::vector<AcGePoint3d> points;
    // Neighbouring vertices that coincide are reduced to one, so that each segment has a
    // direction; pieces() relies on this when it takes points[0] - points[1]. Only neighbours are
    // compared, so a path A, B, A keeps its three points.
    for (const AcGePoint3d& p : mVertices)
        if (points.empty() || !p.isEqualTo(points.back()))
            points.push_back(p);
    // Text above the line (DIMTAD) stands on the hook, which runs under it.
    if (points.size() >= 2 && mAnnoType == kMText && mHookLine && mAnnoWidth > 0.0 && dimtad() != 0 &&
        !mHorizontal.isZeroLength()) {
        // With DIMGAP 0.625, DIMSCALE 2 and a text 10 wide, the hook is 0.625 * 2 + 10 = 11.25
        // long. The scale applies to the gap and not to the width.
        const AcGeVector3d along = mHorizontal.normal() * (mHookAgainst ? -1.0 : 1.0);
        points.push_back(points.back() + along * (dimgap() * dimscale() + mAnnoWidth));
    }
    return points;
}

std::vector<std::unique_ptr<AcDbEntity>> AcDbLeader::pieces() const {
    std::vector<std::unique_ptr<AcDbEntity>> out;
    const std::vector<AcGePoint3d> points = pathPoints();
    if (points.size() < 2)
        return out;
    if (mSplined && points.size() > 2) {
        // The curve through the points leaves the arrow along the first segment and comes to the
        // annotation along the last. Fitting it is work spent where it is done, about an
        // evaluation a point.
        host::SpendCurrentWork(host::kSplinePointWork * points.size());
        host::ent::Nurbs curve;
        if (host::ent::InterpolateFitPoints(points, curve, points[1] - points[0],
                                            points.back() - points[points.size() - 2])) {
            AcGePoint3dArray control;
            for (const AcGePoint3d& p : curve.controlPoints)
                control.append(p);
            AcGeDoubleArray knots;
            for (const double knot : curve.knots)
                knots.append(knot);
            auto spline = std::make_unique<AcDbSpline>();
            if (spline->setNurbsData(curve.degree, false, false, false, control, knots, AcGeDoubleArray()) ==
                Acad::eOk)
                out.push_back(std::move(spline));
        }
    }
    // Lines are also the way out when the fit or setNurbsData() fails: out is still empty then, so
    // the leader keeps a path. Four points give three lines.
    if (out.empty())
        for (std::size_t i = 1; i < points.size(); ++i)
            out.push_back(std::make_unique<AcDbLine>(points[i - 1], points[i]));
    const double size = dimasz() * dimscale();
    if (mArrowHead && size > 0.0) {
        // Runs from the second point to the first. The spline is fitted to start along the same
        // segment, which keeps arrow and curve in line.
        const AcGeVector3d toTip = (points[0] - points[1]).normal();
        if (const AcDbObjectId block = dimldrblk(); !block.isNull()) {
            // Arrowhead blocks point along their x axis, the tip at their origin.
            auto reference = std::make_unique<AcDbBlockReference>(points[0], block);
            reference->setNormal(mNormal);
            reference->setRotation(host::ent::AngleInPlane(mNormal, toTip));
            reference->setScaleFactors(AcGeScale3d(size, size, size));
            out.push_back(std::move(reference));
        } else {
            // The arrow's width is laid at right angles to both the normal and the path. When the
            // path runs along the normal the cross product vanishes, and any perpendicular serves.
            AcGeVector3d across = mNormal.crossProduct(toTip);
            if (across.isZeroLength())
                across = toTip.perpVector();
            // This is half the width: with a size of 2.5 the base corners sit 2.5 / 6 = 0.417 to
            // each side, so the arrow is a third as wide as it is long.
            across = across.normal() * (size / 6.0);
            const AcGePoint3d base = points[0] - toTip * size;
            auto arrow = std::make_unique<AcDbSolid>(points[0], base + across, base - across);
            arrow->setNormal(mNormal);
            out.push_back(std::move(arrow));
        }
    }
    // Runs last so that path and arrowhead alike take the leader's properties. DIMCLRD is not put
    // on the pieces here; subWorldDraw() sets it on the drawing traits instead.
    for (const auto& piece : out)
        piece->setPropertiesFrom(this);
    return out;
}

Acad::ErrorStatus AcDbLeader::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mSource.clear();
    for (AcGePoint3d& p : mVertices)
        p.transformBy(xform);
    mNormal = host::ent::TransformNormal(xform, mNormal);
    // A matrix that flattens this direction to nothing keeps the old one, because the hook needs a
    // direction to follow.
    if (const AcGeVector3d horizontal = xform * mHorizontal; !horizontal.isZeroLength())
        mHorizontal = horizontal.normal();
    mBlockOffset = xform * mBlockOffset;
    mAnnotationOffset = xform * mAnnotationOffset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents result;
    // The vertices are added on their own, since a leader with a single vertex has no pieces but
    // still has a place.
    for (const AcGePoint3d& p : mVertices)
        result.addPoint(p);
    for (const auto& piece : pieces()) {
        AcDbExtents part;
        if (piece->getGeomExtents(part) == Acad::eOk)
            result.addExt(part);
    }
    if (!result.isValid())
        return Acad::eInvalidExtents;
    extents = result;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::subExplode(AcDbVoidPtrArray& entitySet) const {
    std::vector<std::unique_ptr<AcDbEntity>> made = pieces();
    if (made.empty())
        return Acad::eNotApplicable;
    // release() hands ownership to the caller, who has to delete the pieces or add them to a
    // database.
    for (auto& piece : made)
        entitySet.append(piece.release());
    return Acad::eOk;
}

Adesk::Boolean AcDbLeader::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    AcGiSubEntityTraits& traits = wd->subEntityTraits();
    // Saved so that the style's colour can be taken off the traits again after drawing and does
    // not carry on past this leader.
    const AcCmEntityColor before = traits.trueColor();
    // The style's line colour; ByBlock (0) is the leader's own.
    if (const std::optional<int> color = dimclrd(); color && *color != 0)
        traits.setColor(static_cast<Adesk::UInt16>(*color));
    const bool ok = host::ent::DrawPieces(pieces(), wd);
    traits.setTrueColor(before);
    return ok;
}

void AcDbLeader::subList() const {
    // Lists the stored vertices, repeated ones included, but not the hook's end, which is worked
    // out in pathPoints().
    for (const AcGePoint3d& p : mVertices)
        host::ent::ListPoint("顶点,", p);
}
