#include "host/db/entities/drawn_parts.h"

#include "host/db/work_budget.h"

namespace host::ent {

bool NextPiece(const AcGiWorldDraw& wd) {
    return !wd.regenAbort() && host::SpendCurrentWork(host::kVisitWork);
}

std::vector<std::unique_ptr<AcDbEntity>> TakePieces(AcDbVoidPtrArray& pieces) {
    std::vector<std::unique_ptr<AcDbEntity>> taken;
    taken.reserve(static_cast<std::size_t>(pieces.length()));
    for (int i = 0; i < pieces.length(); ++i)
        taken.emplace_back(static_cast<AcDbEntity*>(pieces[i]));
    pieces.setLogicalLength(0);
    return taken;
}

bool DrawPieces(const std::vector<std::unique_ptr<AcDbEntity>>& pieces, AcGiWorldDraw* wd) {
    bool ok = true;
    for (const auto& piece : pieces) {
        if (!NextPiece(*wd))
            return false;
        ok = piece->worldDraw(wd) && ok;
    }
    return ok;
}

Adesk::Boolean NotingDraw::polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                    const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) {
    m_drew = true;
    return m_inner.geometry().polyline(nbPoints, pVertexList, pNormal, baseSubEntMarker);
}

Adesk::Boolean NotingDraw::polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) {
    m_drew = true;
    return m_inner.geometry().polygon(nbPoints, pVertexList);
}

Adesk::Boolean NotingDraw::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
    m_drew = true;
    return m_inner.geometry().circle(center, radius, normal);
}

Adesk::Boolean NotingDraw::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                       const AcGeVector3d& startVector, double sweepAngle,
                                       AcGiArcType arcType) {
    m_drew = true;
    return m_inner.geometry().circularArc(center, radius, normal, startVector, sweepAngle, arcType);
}

Adesk::Boolean NotingDraw::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, double height, double width, double oblique,
                                const ACHAR* pMsg) {
    m_drew = true;
    return m_inner.geometry().text(position, normal, direction, height, width, oblique, pMsg);
}

Adesk::Boolean NotingDraw::draw(AcGiDrawable* pDrawable) {
    // What the drawable hands over comes through here.
    return pDrawable != nullptr && pDrawable->worldDraw(this);
}

} // namespace host::ent
