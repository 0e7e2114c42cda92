#pragma once
// A world-draw context that hands everything to an inner one: its traits, regeneration type, abort,
// dragging and deviation, and every primitive drawn. The base of the contexts that stand between an
// entity and the one it was given (to count what is handed over, to note that anything was, to keep
// what was): each overrides only what it adds, most of them through Handing.

#include "host/db/gi.h"

namespace host {

class ForwardingDraw : public AcGiWorldDraw, public AcGiWorldGeometry {
public:
    explicit ForwardingDraw(AcGiWorldDraw& inner) : m_inner(inner) {}

    AcGiWorldGeometry& geometry() const override { return const_cast<ForwardingDraw&>(*this); }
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
    // Hands the drawable to the inner context whole; a context that is to see what the drawable
    // hands over draws it through itself instead.
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

protected:
    // A primitive about to be handed over, with what its size depends on.
    struct Handed {
        enum class Kind { Line, Area, Curve, Text, Drawable };
        Kind kind;
        Adesk::UInt32 points = 0;    // a line's or an area's vertices
        double radius = 0.0;         // a curve's (a circle or an arc)
        double sweep = 0.0;          // a curve's, in radians: a whole turn for a circle
        const ACHAR* text = nullptr; // a text's characters
    };
    // Looks at each primitive before it is handed to the inner context: false hands it nothing, and
    // the call that drew it answers false.
    virtual bool Handing([[maybe_unused]] const Handed& handed) { return true; }

private:
    AcGiWorldDraw& m_inner;
};

} // namespace host
