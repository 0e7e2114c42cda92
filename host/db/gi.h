#pragma once

#include "host/base/adesk.h"
#include "host/db/acdb.h"
#include "host/db/color.h"
#include "host/db/object_id.h"
#include "host/db/rx.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

class AcGiWorldDraw;

enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever = 2 };
enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };
enum AcGiRegenType {
    eAcGiRegenTypeInvalid = 0,
    kAcGiStandardDisplay = 2,
    kAcGiHideOrShadeCommand = 3,
    kAcGiShadedDisplay = 4,
    kAcGiForExplode = 5,
    kAcGiSaveWorldDrawForProxy = 6
};

// Something that can draw itself into a world-draw context.
class AcGiDrawable : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcGiDrawable);
    // Draws through subWorldDraw; true when the drawing is complete. A header value the draw sets
    // and sets back is no change of the drawing (host/db/draw_scope.h).
    Adesk::Boolean worldDraw(AcGiWorldDraw* wd);

protected:
    virtual Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd);
};

// The properties of what is drawn next.
class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;
    virtual void setColor(Adesk::UInt16 colorIndex) = 0;
    virtual void setTrueColor(const AcCmEntityColor& color) = 0;
    virtual void setLayer(AcDbObjectId layerId) = 0;
    virtual void setLineType(AcDbObjectId linetypeId) = 0;
    virtual void setLineWeight(AcDb::LineWeight lineWeight) = 0;
    virtual void setFillType(AcGiFillType fillType) = 0;
    virtual void setSelectionMarker([[maybe_unused]] Adesk::LongPtr marker) {}
    virtual void setLineTypeScale([[maybe_unused]] double scale) {}
    virtual Adesk::UInt16 color() const = 0;
    virtual AcCmEntityColor trueColor() const = 0;
    virtual AcDbObjectId layerId() const = 0;
    virtual AcDbObjectId lineTypeId() const = 0;
    virtual AcDb::LineWeight lineWeight() const = 0;
    virtual AcGiFillType fillType() const = 0;
};

// The primitives a drawable draws with, in world coordinates.
class AcGiWorldGeometry {
public:
    virtual ~AcGiWorldGeometry() = default;
    virtual Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                    const AcGeVector3d* pNormal = nullptr,
                                    Adesk::LongPtr baseSubEntMarker = -1) = 0;
    // A closed area, filled when the fill type is kAcGiFillAlways.
    virtual Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) = 0;
    virtual Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) = 0;
    // An arc from startVector (from the centre) sweeping counterclockwise about normal.
    virtual Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                       const AcGeVector3d& startVector, double sweepAngle,
                                       AcGiArcType arcType = kAcGiArcSimple) = 0;
    // Text of the given height (width = width factor, oblique in radians) along direction.
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, double height, double width, double oblique,
                                const ACHAR* pMsg) = 0;
    // Draws another drawable (an in-memory polyline, a hatch ...) with the current traits.
    virtual Adesk::Boolean draw(AcGiDrawable* pDrawable) = 0;
};

// The context handed to worldDraw.
class AcGiWorldDraw {
public:
    virtual ~AcGiWorldDraw() = default;
    virtual AcGiWorldGeometry& geometry() const = 0;
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiRegenType regenType() const { return kAcGiStandardDisplay; }
    virtual Adesk::Boolean regenAbort() const { return false; }
    virtual Adesk::Boolean isDragging() const { return false; }
    // Largest chord deviation allowed when curves are drawn as segments, in drawing units.
    virtual double deviation() const { return 0.0; }
};
