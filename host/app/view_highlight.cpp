#include "host/app/view_highlight.h"

#include "host/app/drawing_view.h"
#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/ed/drawn_as_shown.h"
#include "host/ed/editor_host.h"

#include <QPainter>

#include <algorithm>

namespace host::app {

namespace {

// What the waiting selection holds: a light amber halo with dark dashes along its middle.
const QColor kSelectionHalo(255, 196, 64);
const QColor kSelectionDash(20, 20, 20);
// Looks at the walk (entities and copies about to be visited, segments painted) between two
// questions to the stop request.
constexpr unsigned kStepsBetweenStopLooks = 64;

// Hands each primitive's segments over as it is drawn and keeps nothing. The walk ends once `most`
// segments were painted, or at the stop request.
class SegmentPainter : public RecordingWorldDraw {
public:
    SegmentPainter(std::function<void(const Segment&)> paint, std::size_t most,
                   const std::function<bool()>& stopRequested)
        : m_paint(std::move(paint)), m_left(most), m_stopRequested(stopRequested) {}

    // Asked before every entity and copy: one more is to come.
    Adesk::Boolean regenAbort() const override {
        if (m_left == 0)
            m_bounded = true;
        return m_left == 0 || Stopped();
    }
    std::size_t Painted(std::size_t most) const { return most - m_left; }
    bool Bounded() const { return m_bounded; }
    bool StopSeen() const { return m_stopped; }

protected:
    void Recorded() override {
        for (const DrawnPrimitive& primitive : Primitives())
            for (const Segment& segment : PrimitiveSegments(primitive)) {
                if (m_left == 0) {
                    m_bounded = true;
                    break;
                }
                if (Stopped())
                    break;
                m_paint(segment);
                --m_left;
            }
        Clear();
    }

private:
    bool Stopped() const {
        if (!m_stopped && m_stopRequested && ++m_steps % kStepsBetweenStopLooks == 0)
            m_stopped = m_stopRequested();
        return m_stopped;
    }

    std::function<void(const Segment&)> m_paint;
    std::size_t m_left;
    const std::function<bool()>& m_stopRequested;
    mutable unsigned m_steps = 0;
    mutable bool m_stopped = false;
    mutable bool m_bounded = false;
};

} // namespace

ViewHighlight DrawViewHighlight(EditorHost& host, QSize size, const std::vector<AcDbObjectId>& ids,
                                const std::function<bool()>& stopRequested) {
    ViewHighlight highlight;
    highlight.image =
        QImage(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_ARGB32_Premultiplied);
    highlight.image.fill(Qt::transparent);
    QPainter painter(&highlight.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ShownWindow seen{host.views().DcsToWorld().inverse(), host.views().VisibleDcsBox()};
    const AcGeMatrix3d toPixel = WorldToPixel(host, size.width(), size.height());
    const QPen passes[] = {QPen(kSelectionHalo, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                           QPen(kSelectionDash, 1, Qt::DashLine)};
    for (std::size_t pass = 0; pass < std::size(passes) && !highlight.stopped; ++pass) {
        // One budget for the whole pass (host/db/work_budget.h), seeing the view's stop.
        WorkBudget work(kWorkBound, stopRequested);
        painter.setPen(passes[pass]);
        SegmentPainter drawn(
            [&](const Segment& segment) {
                const AcGePoint3d from = toPixel * segment.first, to = toPixel * segment.second;
                painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
            },
            kMostHighlightSegments, stopRequested);
        for (const AcDbObjectId& id : ids) {
            if (drawn.regenAbort())
                break;
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            DrawAsShown(*entity, drawn, seen, &work);
            entity->close();
        }
        highlight.segments[pass] = drawn.Painted(kMostHighlightSegments);
        highlight.bounded = highlight.bounded || drawn.Bounded() || work.Exhausted();
        highlight.stopped = drawn.StopSeen() || work.Stopped();
    }
    return highlight;
}

} // namespace host::app
