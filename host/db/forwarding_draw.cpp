#include "host/db/forwarding_draw.h"

#include <numbers>

namespace host {

Adesk::Boolean ForwardingDraw::polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                        const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) {
    return Handing({.kind = Handed::Kind::Line, .points = nbPoints}) &&
           m_inner.geometry().polyline(nbPoints, pVertexList, pNormal, baseSubEntMarker);
}

Adesk::Boolean ForwardingDraw::polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) {
    return Handing({.kind = Handed::Kind::Area, .points = nbPoints}) &&
           m_inner.geometry().polygon(nbPoints, pVertexList);
}

Adesk::Boolean ForwardingDraw::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
    return Handing({.kind = Handed::Kind::Curve, .radius = radius, .sweep = 2 * std::numbers::pi}) &&
           m_inner.geometry().circle(center, radius, normal);
}

Adesk::Boolean ForwardingDraw::circularArc(const AcGePoint3d& center, double radius,
                                           const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                           double sweepAngle, AcGiArcType arcType) {
    return Handing({.kind = Handed::Kind::Curve, .radius = radius, .sweep = sweepAngle}) &&
           m_inner.geometry().circularArc(center, radius, normal, startVector, sweepAngle, arcType);
}

Adesk::Boolean ForwardingDraw::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                    const AcGeVector3d& direction, double height, double width,
                                    double oblique, const ACHAR* pMsg) {
    return Handing({.kind = Handed::Kind::Text, .text = pMsg}) &&
           m_inner.geometry().text(position, normal, direction, height, width, oblique, pMsg);
}

Adesk::Boolean ForwardingDraw::draw(AcGiDrawable* pDrawable) {
    return Handing({.kind = Handed::Kind::Drawable}) && m_inner.geometry().draw(pDrawable);
}

} // namespace host
