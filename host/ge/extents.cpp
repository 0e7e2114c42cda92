#include "host/ge/extents.h"

#include <algorithm>
#include <bit>
#include <cstdint>

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z) {
        return Acad::eInvalidExtents;
    }
    mMin = minimum;
    mMax = maximum;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& point) {
    mMin.set(std::min(mMin.x, point.x), std::min(mMin.y, point.y), std::min(mMin.z, point.z));
    mMax.set(std::max(mMax.x, point.x), std::max(mMax.y, point.y), std::max(mMax.z, point.z));
}

void AcDbExtents::addExt(const AcDbExtents& other) {
    mMin.set(std::min(mMin.x, other.mMin.x), std::min(mMin.y, other.mMin.y), std::min(mMin.z, other.mMin.z));
    mMax.set(std::max(mMax.x, other.mMax.x), std::max(mMax.y, other.mMax.y), std::max(mMax.z, other.mMax.z));
}

void AcDbExtents::expandBy(const AcGeVector3d& v) {
    const AcDbExtents moved(mMin + v, mMax + v);
    addExt(moved);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& xform) {
    if (!isValid()) {
        return;
    }
    // A corner that repeats an earlier one (a box flat in x, y or z) would add the same point again.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    const int repeats =
        (same(mMin.x, mMax.x) ? 1 : 0) | (same(mMin.y, mMax.y) ? 2 : 0) | (same(mMin.z, mMax.z) ? 4 : 0);
    AcDbExtents result;
    for (int corner = 0; corner < 8; ++corner) {
        if ((corner & repeats) != 0)
            continue;
        const AcGePoint3d p((corner & 1) != 0 ? mMax.x : mMin.x, (corner & 2) != 0 ? mMax.y : mMin.y,
                            (corner & 4) != 0 ? mMax.z : mMin.z);
        result.addPoint(xform * p);
    }
    *this = result;
}

bool AcDbExtents::operator==(const AcDbExtents& other) const {
    return mMin == other.mMin && mMax == other.mMax;
}
