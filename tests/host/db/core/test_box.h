#pragma once

#include "host/db/entity.h"

// A minimal entity for the tests: an axis-parallel box that moves with translations.
class TestBox : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(TestBox);
    TestBox() = default;
    TestBox(const AcGePoint3d& minimum, const AcGePoint3d& maximum) : mBox(minimum, maximum) {}

    AcRxObject* clone() const override { return new TestBox(*this); }
    AcDbExtents box() const { return mBox; }
    void setBox(const AcDbExtents& box) {
        assertWriteEnabled();
        mBox = box;
    }
    // Counts subErase calls; a set refusal makes subErase fail.
    int eraseCalls = 0;
    // Counts the times the box was measured (getGeomExtents).
    mutable int extentsCalls = 0;
    Acad::ErrorStatus refuseErase = Acad::eOk;

protected:
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
        ++extentsCalls;
        extents = mBox;
        return Acad::eOk;
    }
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override {
        mBox.transformBy(xform);
        return Acad::eOk;
    }
    Acad::ErrorStatus subErase(bool erasing) override {
        ++eraseCalls;
        return refuseErase != Acad::eOk ? refuseErase : AcDbEntity::subErase(erasing);
    }

private:
    AcDbExtents mBox;
};

class AcDbDatabase;
// Appends a box to the database's model space and closes it; answers its id.
AcDbObjectId AppendBox(AcDbDatabase& db, const AcGePoint3d& minimum, const AcGePoint3d& maximum,
                       const ACHAR* layer = nullptr);
