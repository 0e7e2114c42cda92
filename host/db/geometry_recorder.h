#pragma once
// A world-draw context that looks only at the geometry an entity draws: the base of the walk's
// recorders of what entities reach and of the pieces of their lines. Traits are taken and
// forgotten, but the fill type, which tells an area that fills from an outline.

#include "host/db/gi.h"

namespace host {

class GeometryRecorder : public AcGiWorldDraw, public AcGiWorldGeometry, public AcGiSubEntityTraits {
public:
    AcGiWorldGeometry& geometry() const override { return const_cast<GeometryRecorder&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<GeometryRecorder&>(*this); }
    Adesk::Boolean draw(AcGiDrawable* drawable) override {
        return drawable != nullptr && drawable->worldDraw(this);
    }

    void setColor(Adesk::UInt16) override {}
    void setTrueColor(const AcCmEntityColor&) override {}
    void setLayer(AcDbObjectId) override {}
    void setLineType(AcDbObjectId) override {}
    void setLineWeight(AcDb::LineWeight) override {}
    void setFillType(AcGiFillType fill) override { mFill = fill; }
    Adesk::UInt16 color() const override { return 0; }
    AcCmEntityColor trueColor() const override { return {}; }
    AcDbObjectId layerId() const override { return {}; }
    AcDbObjectId lineTypeId() const override { return {}; }
    AcDb::LineWeight lineWeight() const override { return AcDb::kLnWtByLayer; }
    AcGiFillType fillType() const override { return mFill; }

private:
    AcGiFillType mFill = kAcGiFillNever;
};

} // namespace host
