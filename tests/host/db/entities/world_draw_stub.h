#pragma once
// A world-draw context that draws nothing and answers default traits: a test derives from it and
// overrides the primitives it looks at.

#include "host/db/gi.h"

class WorldDrawStub : public AcGiWorldDraw, public AcGiWorldGeometry, public AcGiSubEntityTraits {
public:
    AcGiWorldGeometry& geometry() const override { return const_cast<WorldDrawStub&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<WorldDrawStub&>(*this); }
    Adesk::Boolean polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::LongPtr) override {
        return true;
    }
    Adesk::Boolean polygon(Adesk::UInt32, const AcGePoint3d*) override { return true; }
    Adesk::Boolean circle(const AcGePoint3d&, double, const AcGeVector3d&) override { return true; }
    Adesk::Boolean circularArc(const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                               AcGiArcType) override {
        return true;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) override {
        return true;
    }
    Adesk::Boolean draw(AcGiDrawable* drawable) override { return drawable->worldDraw(this); }
    void setColor(Adesk::UInt16) override {}
    void setTrueColor(const AcCmEntityColor&) override {}
    void setLayer(AcDbObjectId) override {}
    void setLineType(AcDbObjectId) override {}
    void setLineWeight(AcDb::LineWeight) override {}
    void setFillType(AcGiFillType) override {}
    Adesk::UInt16 color() const override { return 256; }
    AcCmEntityColor trueColor() const override { return {}; }
    AcDbObjectId layerId() const override { return {}; }
    AcDbObjectId lineTypeId() const override { return {}; }
    AcDb::LineWeight lineWeight() const override { return AcDb::kLnWtByLayer; }
    AcGiFillType fillType() const override { return kAcGiFillNever; }
};
