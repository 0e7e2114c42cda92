#pragma once
// The drawing of the pieces an entity is made of (the placed copies of a block's entities, the copies
// of an array, a table's lines and texts, a leader's arrowhead, a proxy's graphics) into an
// AcGiWorldDraw. Each piece is counted in the work budget open on the thread (host/db/work_budget.h)
// before it is drawn, also when it draws nothing, so that a draw of any size sees Esc and its bound.

#include "host/db/entity.h"
#include "host/db/gi.h"

#include <memory>
#include <vector>

namespace host::ent {

// Whether the drawing goes on to its next piece (or copy): the context does not ask to stop and the
// budget open on the thread took the visit of it.
bool NextPiece(const AcGiWorldDraw& wd);

// Takes the entities an explode appended to `pieces`.
std::vector<std::unique_ptr<AcDbEntity>> TakePieces(AcDbVoidPtrArray& pieces);

// Draws each piece in turn while NextPiece lets it; false when a piece did not draw whole or the
// drawing stopped before the last.
bool DrawPieces(const std::vector<std::unique_ptr<AcDbEntity>>& pieces, AcGiWorldDraw* wd);

// An AcGiWorldDraw that hands everything to `inner` and notes whether anything was handed over:
// copies of pieces that hand over nothing hand over nothing either.
class NotingDraw : public AcGiWorldDraw, public AcGiWorldGeometry {
public:
    explicit NotingDraw(AcGiWorldDraw& inner) : m_inner(inner) {}

    bool drew() const { return m_drew; }

    AcGiWorldGeometry& geometry() const override { return const_cast<NotingDraw&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_inner.subEntityTraits(); }
    AcGiRegenType regenType() const override { return m_inner.regenType(); }
    Adesk::Boolean regenAbort() const override { return m_inner.regenAbort(); }
    Adesk::Boolean isDragging() const override { return m_inner.isDragging(); }
    double deviation() const override { return m_inner.deviation(); }

    Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                            const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) override;
    Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) override;
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, double sweepAngle,
                               AcGiArcType arcType) override;
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double oblique,
                        const ACHAR* pMsg) override;
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

private:
    AcGiWorldDraw& m_inner;
    bool m_drew = false;
};

} // namespace host::ent
