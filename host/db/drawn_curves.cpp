#include "host/db/drawn_curves.h"

#include "host/db/entities/ellipse.h"
#include "host/db/entities/spline.h"
#include "host/db/work_budget.h"

namespace host {

namespace {

// Hands everything to `inner` and keeps the lines it is handed; anything else than lines makes
// what it kept unusable.
class LineKeeper : public AcGiWorldDraw, public AcGiWorldGeometry {
public:
    LineKeeper(AcGiWorldDraw& inner, std::vector<DrawnCurves::Line>& lines)
        : m_inner(inner), m_lines(lines) {}

    bool linesOnly() const { return m_linesOnly; }

    AcGiWorldGeometry& geometry() const override { return const_cast<LineKeeper&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_inner.subEntityTraits(); }
    AcGiRegenType regenType() const override { return m_inner.regenType(); }
    Adesk::Boolean regenAbort() const override { return m_inner.regenAbort(); }
    Adesk::Boolean isDragging() const override { return m_inner.isDragging(); }
    double deviation() const override { return m_inner.deviation(); }

    Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                            const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) override {
        if (pVertexList != nullptr)
            m_lines.push_back(DrawnCurves::Line{std::vector<AcGePoint3d>(pVertexList, pVertexList + nbPoints),
                                                pNormal != nullptr ? std::optional(*pNormal) : std::nullopt});
        return m_inner.geometry().polyline(nbPoints, pVertexList, pNormal, baseSubEntMarker);
    }
    Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) override {
        m_linesOnly = false;
        return m_inner.geometry().polygon(nbPoints, pVertexList);
    }
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override {
        m_linesOnly = false;
        return m_inner.geometry().circle(center, radius, normal);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, double sweepAngle,
                               AcGiArcType arcType) override {
        m_linesOnly = false;
        return m_inner.geometry().circularArc(center, radius, normal, startVector, sweepAngle, arcType);
    }
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double oblique,
                        const ACHAR* pMsg) override {
        m_linesOnly = false;
        return m_inner.geometry().text(position, normal, direction, height, width, oblique, pMsg);
    }
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override {
        m_linesOnly = false;
        return m_inner.geometry().draw(pDrawable);
    }

private:
    AcGiWorldDraw& m_inner;
    std::vector<DrawnCurves::Line>& m_lines;
    bool m_linesOnly = true;
};

} // namespace

void DrawnCurves::draw(AcGiDrawable& drawable, AcGiWorldDraw& into, const WorkBudget* budget) {
    const auto* entity = AcDbEntity::cast(&drawable);
    const bool computed =
        entity != nullptr && (AcDbSpline::cast(entity) != nullptr || AcDbEllipse::cast(entity) != nullptr);
    if (!computed || entity->objectId().isNull()) {
        drawable.worldDraw(&into);
        return;
    }
    const std::pair<ObjectSlot*, double> key{entity->objectId().slot(), into.deviation()};
    if (const auto kept = m_kept.find(key); kept != m_kept.end()) {
        for (const Line& line : kept->second)
            if (!into.geometry().polyline(static_cast<Adesk::UInt32>(line.points.size()), line.points.data(),
                                          line.normal ? &*line.normal : nullptr, -1))
                return;
        return;
    }
    std::vector<Line> lines;
    LineKeeper keeper(into, lines);
    drawable.worldDraw(&keeper);
    std::size_t points = 0;
    for (const Line& line : lines)
        points += line.points.size();
    if (keeper.linesOnly() && (budget == nullptr || !budget->Ended()) &&
        points <= kMostKeptCurvePoints - m_points) {
        m_points += points;
        m_kept.emplace(key, std::move(lines));
    }
}

} // namespace host
