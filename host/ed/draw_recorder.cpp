/*
 * Turns world-draw calls into DrawnPrimitive records and, on request, turns those records into
 * straight segments. A geometry call goes through Add, which stamps the record with the colour,
 * layer and placement current at that moment; the call then fills in its own fields and ends with
 * Recorded. Traits, font and placement therefore have to be set before the geometry they apply to.
 * Coordinates are stored as given, and toWorld is applied only when TextBox or PrimitiveSegments
 * reads a record.
 */
#include "host/ed/draw_recorder.h"

#include "host/db/entities/mtext_format.h"

#include <cmath>
#include <numbers>

namespace host {

namespace {

constexpr int kChordsPerTurn = 64;

// Points of an arc from startVector sweeping counterclockwise about normal.
std::vector<AcGePoint3d> ArcPoints(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                   const AcGeVector3d& startVector, double sweep) {
    // A zero vector has no direction to normalize, so the axis falls back to world Z and the start
    // to some perpendicular of the axis.
    const AcGeVector3d axis = normal.isZeroLength() ? AcGeVector3d(0.0, 0.0, 1.0) : normal.normal();
    AcGeVector3d start = startVector.isZeroLength() ? axis.perpVector() : startVector;
    start = start.normal() * radius;
    // A quarter turn gives 0.25 * 64 = 16 chords; a sweep of 0.05 radians gives 0.51, rounded up
    // to 1 and raised to 2. The absolute value keeps the count positive for a negative sweep,
    // which still turns the other way below.
    const int chords =
        std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2.0 * std::numbers::pi) * kChordsPerTurn)));
    std::vector<AcGePoint3d> points;
    // The end is inclusive, so n chords give n + 1 points and a full turn comes back to its start
    // without a closing segment.
    for (int i = 0; i <= chords; ++i) {
        AcGeVector3d v = start;
        // Each point is turned from the start vector itself, so rounding does not build up from
        // chord to chord.
        v.rotateBy(sweep * i / chords, axis);
        points.push_back(center + v);
    }
    return points;
}

void AddChain(const std::vector<AcGePoint3d>& points, bool closed, std::vector<Segment>& segments) {
    for (std::size_t i = 1; i < points.size(); ++i)
        segments.emplace_back(points[i - 1], points[i]);
    // With two points the closing side would only retrace the first segment.
    if (closed && points.size() > 2)
        segments.emplace_back(points.back(), points.front());
    // A lone point becomes a segment of zero length, so it still shows up in the result; an empty
    // chain adds nothing.
    if (points.size() == 1)
        segments.emplace_back(points[0], points[0]);
}

} // namespace

// The reference points into m_primitives and holds only until the vector grows or is cleared. An
// override of Recorded may clear it, so callers fill in every field first and do not touch the
// record afterwards.
DrawnPrimitive& RecordingWorldDraw::Add(DrawnPrimitive::Kind kind) {
    DrawnPrimitive& primitive = m_primitives.emplace_back();
    primitive.kind = kind;
    primitive.colorIndex = m_colorIndex;
    primitive.trueColor = m_trueColor;
    primitive.layerId = m_layer;
    primitive.toWorld = m_toWorld;
    return primitive;
}

Adesk::Boolean RecordingWorldDraw::polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                            const AcGeVector3d* pNormal, Adesk::LongPtr) {
    // Rejected before Add, so a refused call leaves no empty record behind.
    if (pVertexList == nullptr || nbPoints == 0)
        return false;
    DrawnPrimitive& primitive = Add(DrawnPrimitive::Kind::Polyline);
    primitive.points.assign(pVertexList, pVertexList + nbPoints);
    if (pNormal != nullptr)
        primitive.normal = *pNormal;
    Recorded();
    return true;
}

Adesk::Boolean RecordingWorldDraw::polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) {
    if (pVertexList == nullptr || nbPoints == 0)
        return false;
    // The closing side is not stored as a repeated vertex; AddChain adds it when segments are
    // made.
    Add(DrawnPrimitive::Kind::Polygon).points.assign(pVertexList, pVertexList + nbPoints);
    Recorded();
    return true;
}

Adesk::Boolean RecordingWorldDraw::circle(const AcGePoint3d& center, double radius,
                                          const AcGeVector3d& normal) {
    DrawnPrimitive& primitive = Add(DrawnPrimitive::Kind::Circle);
    primitive.center = center;
    primitive.radius = radius;
    primitive.normal = normal;
    // A full sweep lets circles share the arc path in PrimitiveSegments.
    primitive.sweep = 2.0 * std::numbers::pi;
    Recorded();
    return true;
}

Adesk::Boolean RecordingWorldDraw::circularArc(const AcGePoint3d& center, double radius,
                                               const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                               double sweepAngle, AcGiArcType) {
    DrawnPrimitive& primitive = Add(DrawnPrimitive::Kind::Arc);
    primitive.center = center;
    primitive.radius = radius;
    primitive.normal = normal;
    primitive.startVector = startVector;
    primitive.sweep = sweepAngle;
    Recorded();
    return true;
}

Adesk::Boolean RecordingWorldDraw::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                        const AcGeVector3d& direction, double height, double width,
                                        double oblique, const ACHAR* pMsg) {
    DrawnPrimitive& primitive = Add(DrawnPrimitive::Kind::Text);
    primitive.center = position;
    primitive.normal = normal;
    primitive.startVector = direction;
    primitive.height = height;
    primitive.widthFactor = width;
    primitive.oblique = oblique;
    // A null message is recorded as an empty text. percentCodes keeps its default of true, so
    // TextBox expands the codes when it measures.
    primitive.text = CString(pMsg != nullptr ? pMsg : L"");
    primitive.font = m_font;
    Recorded();
    return true;
}

void RecordingWorldDraw::Span(const AcGePoint3d& position, const AcGeVector3d& normal,
                              const AcGeVector3d& direction, double height, double widthFactor,
                              double oblique, std::u16string_view text,
                              std::shared_ptr<const host::text::FontSpec> font) {
    DrawnPrimitive& primitive = Add(DrawnPrimitive::Kind::Text);
    primitive.center = position;
    primitive.normal = normal;
    primitive.startVector = direction;
    primitive.height = height;
    primitive.widthFactor = widthFactor;
    primitive.oblique = oblique;
    primitive.text = CString(std::u16string(text));
    primitive.font = std::move(font);
    // The text is literal, so a "%%" in it is measured as two characters and not expanded.
    primitive.percentCodes = false;
    Recorded();
}

std::array<AcGePoint3d, 4> TextBox(const DrawnPrimitive& p) {
    static const auto kDefaultFont = std::make_shared<const host::text::FontSpec>();
    const std::u16string_view shown = p.text.View();
    const host::text::TextBox box =
        p.percentCodes && shown.find(u"%%") != std::u16string_view::npos
            ? host::text::MeasureText(p.font != nullptr ? p.font : kDefaultFont,
                                      host::ent::ExpandPercentCodes(shown))
            : host::text::MeasureText(p.font != nullptr ? p.font : kDefaultFont, shown);
    // The measured box is scaled by the height, so a height that is not finite shrinks it to a
    // point instead of spreading NaN into the corners.
    const double height = std::isfinite(p.height) ? p.height : 0.0;
    const double widthFactor = p.widthFactor > 0.0 && std::isfinite(p.widthFactor) ? p.widthFactor : 1.0;
    // A text of blanks has no ink; its box then runs from 0 to the advance, so it keeps a width.
    const bool ink = box.top > box.bottom;
    const double left = (ink ? box.left : 0.0) * height * widthFactor;
    const double right = (ink ? box.right : box.advance) * height * widthFactor;
    const double bottom = box.bottom * height;
    const double top = box.top * height;
    const AcGeVector3d x =
        p.startVector.isZeroLength() ? AcGeVector3d(1.0, 0.0, 0.0) : p.startVector.normal();
    const AcGeVector3d normal = p.normal.isZeroLength() ? AcGeVector3d(0.0, 0.0, 1.0) : p.normal.normal();
    const AcGeVector3d y = normal.crossProduct(x).normal();
    // The slant moves a corner along the baseline in proportion to its height: at 15 degrees
    // (0.2618 radians) a top at 2.5 shifts by 0.268 * 2.5 = 0.67, and a bottom below the baseline
    // shifts backwards.
    const double slant = p.oblique != 0.0 && std::isfinite(p.oblique) ? std::tan(p.oblique) : 0.0;
    const auto at = [&](double u, double v) {
        const AcGePoint3d own = p.center + x * (u + v * slant) + y * v;
        return p.toWorld ? *p.toWorld * own : own;
    };
    return {at(left, bottom), at(right, bottom), at(right, top), at(left, top)};
}

// The drawable calls back into this recorder, so its geometry lands in the same list under the
// current traits.
Adesk::Boolean RecordingWorldDraw::draw(AcGiDrawable* pDrawable) {
    return pDrawable != nullptr && pDrawable->worldDraw(this);
}

void RecordingWorldDraw::setColor(Adesk::UInt16 colorIndex) {
    m_colorIndex = colorIndex;
    // Starting from a fresh colour drops whatever an earlier setTrueColor left, so both forms
    // describe the same index.
    m_trueColor = AcCmEntityColor();
    m_trueColor.setColorIndex(static_cast<Adesk::Int16>(colorIndex));
}

void RecordingWorldDraw::setTrueColor(const AcCmEntityColor& color) {
    m_trueColor = color;
    m_colorIndex = static_cast<Adesk::UInt16>(color.colorIndex());
}

std::vector<Segment> PrimitiveSegments(const DrawnPrimitive& p) {
    std::vector<Segment> segments;
    // A text's box is in the world already.
    const bool placed = p.toWorld && p.kind != DrawnPrimitive::Kind::Text;
    switch (p.kind) {
    case DrawnPrimitive::Kind::Polyline:
        AddChain(p.points, false, segments);
        break;
    case DrawnPrimitive::Kind::Polygon:
        AddChain(p.points, true, segments);
        break;
    case DrawnPrimitive::Kind::Circle:
    case DrawnPrimitive::Kind::Arc:
        AddChain(ArcPoints(p.center, p.radius, p.normal, p.startVector, p.sweep), false, segments);
        break;
    case DrawnPrimitive::Kind::Text: {
        const std::array<AcGePoint3d, 4> box = TextBox(p);
        AddChain({box.begin(), box.end()}, true, segments);
        break;
    }
    }
    // Curves are cut into chords before they are placed, so a transform with unequal scales turns
    // a circle into the right ellipse. Placing a text here would apply toWorld twice.
    if (placed)
        for (Segment& segment : segments)
            segment = Segment(*p.toWorld * segment.first, *p.toWorld * segment.second);
    return segments;
}

// Computed anew from the records still held, in drawing order; primitives cleared earlier are not
// in it.
std::vector<Segment> RecordingWorldDraw::Segments() const {
    std::vector<Segment> segments;
    for (const DrawnPrimitive& p : m_primitives) {
        const std::vector<Segment> own = PrimitiveSegments(p);
        segments.insert(segments.end(), own.begin(), own.end());
    }
    return segments;
}

} // namespace host
