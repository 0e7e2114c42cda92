#pragma once

#include "host/base/status.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

// An axis-parallel box. The default box is empty: its minimum (1e20, 1e20, 1e20) lies above its
// maximum (-1e20, -1e20, -1e20), so that adding it to a box changes nothing and adding a point to
// it gives that point.
class AcDbExtents {
public:
    constexpr AcDbExtents() = default;
    constexpr AcDbExtents(const AcGePoint3d& minimum, const AcGePoint3d& maximum)
        : mMin(minimum), mMax(maximum) {}

    constexpr AcGePoint3d minPoint() const { return mMin; }
    constexpr AcGePoint3d maxPoint() const { return mMax; }
    // Refuses, with eInvalidExtents, a minimum above the maximum in any coordinate.
    Acad::ErrorStatus set(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
    void addPoint(const AcGePoint3d& point);
    void addExt(const AcDbExtents& other);
    // Also encloses the box moved by v.
    void expandBy(const AcGeVector3d& v);
    // The box of the eight transformed corners; a box with min above max in any coordinate stays as it is.
    void transformBy(const AcGeMatrix3d& xform);
    // The minimum is nowhere above the maximum.
    constexpr bool isValid() const { return mMin.x <= mMax.x && mMin.y <= mMax.y && mMin.z <= mMax.z; }

    // Both corners equal within the global tolerance.
    bool operator==(const AcDbExtents& other) const;

private:
    AcGePoint3d mMin{1e20, 1e20, 1e20};
    AcGePoint3d mMax{-1e20, -1e20, -1e20};
};
