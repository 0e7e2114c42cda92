/*
 * Draws splines and ellipses once per deviation and replays their points on later calls. The first
 * draw goes through a LineKeeper, which passes the output on to the client while copying its
 * lines; the copy is stored in m_kept under the object and the deviation. Other drawables go
 * straight to worldDraw.
 */
#include "host/db/drawn_curves.h"

#include "host/db/entities/ellipse.h"
#include "host/db/entities/spline.h"
#include "host/db/forwarding_draw.h"
#include "host/db/work_budget.h"

namespace host {

namespace {

// Hands everything to `inner` and keeps the lines it is handed; anything else than lines makes
// what it kept unusable.
class LineKeeper : public ForwardingDraw {
public:
    LineKeeper(AcGiWorldDraw& inner, std::vector<DrawnCurves::Line>& lines)
        : ForwardingDraw(inner), m_lines(lines) {}

    bool linesOnly() const { return m_linesOnly; }

    Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                            const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) override {
        if (pVertexList != nullptr)
            m_lines.push_back(DrawnCurves::Line{std::vector<AcGePoint3d>(pVertexList, pVertexList + nbPoints),
                                                pNormal != nullptr ? std::optional(*pNormal) : std::nullopt});
        return ForwardingDraw::polyline(nbPoints, pVertexList, pNormal, baseSubEntMarker);
    }

protected:
    bool Handing(const Handed& handed) override {
        if (handed.kind != Handed::Kind::Line)
            m_linesOnly = false;
        return true;
    }

private:
    std::vector<DrawnCurves::Line>& m_lines;
    bool m_linesOnly = true;
};

} // namespace

void DrawnCurves::draw(AcGiDrawable& drawable, AcGiWorldDraw& into, const WorkBudget* budget) {
    const auto* entity = AcDbEntity::cast(&drawable);
    const bool computed =
        entity != nullptr && (AcDbSpline::cast(entity) != nullptr || AcDbEllipse::cast(entity) != nullptr);
    // The key is built from the object's slot, so an entity with a null id has nothing to be told
    // apart by and is drawn afresh.
    if (!computed || entity->objectId().isNull()) {
        drawable.worldDraw(&into);
        return;
    }
    const std::pair<ObjectSlot*, double> key{entity->objectId().slot(), into.deviation()};
    // The deviation is compared exactly, so a slightly different one computes the curve again. A
    // replay stops at the first line the client refuses.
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
    // m_points grows here alone, after this test, so it never passes kMostKeptCurvePoints and the
    // unsigned subtraction cannot wrap.
    if (keeper.linesOnly() && (budget == nullptr || !budget->Ended()) &&
        points <= kMostKeptCurvePoints - m_points) {
        m_points += points;
        m_kept.emplace(key, std::move(lines));
    }
}

} // namespace host
