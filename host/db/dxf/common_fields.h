#pragma once
// Small pieces shared by the table, entity and object parts: colours, points, degrees.

#include "host/db/color.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <cmath>
#include <numbers>

namespace host::dxf {

struct ReadContext;
struct Tag;
struct WriteContext;

// The colour groups of a record as read: 62 (index) and 420 (true colour, 0xRRGGBB).
struct ColorGroups {
    int index = 0;
    int trueColor = 0;
    bool hasTrueColor = false;

    // Takes the tag when it is one of them; false on a malformed number (the context says why).
    bool read(ReadContext& ctx, const Tag& tag);
};

// Degrees too big to multiply by pi are divided by 180 first: a finite angle gives a finite one.
inline double DegreesToRadians(double degrees) {
    return std::abs(degrees) < 1e300 ? degrees * std::numbers::pi / 180.0
                                     : degrees / 180.0 * std::numbers::pi;
}
// The degrees with the shortest text that DegreesToRadians turns back into the same radians, so
// that an angle read in degrees is written as it was read, save after save (not finite for radians
// that no degrees give).
double RadiansToDegrees(double radians);

// The point written in the plane system (OCS) of `normal` for the world point `world`: the first of
// its roundings to 1, 2 ... 17 significant digits that the reader turns back into `world` exactly,
// so that a point read in the plane system is written as it was read, save after save; else the
// point itself.
AcGePoint3d PlanePoint(const AcGeVector3d& normal, const AcGePoint3d& world);

// A colour from an index (62, 0..256) and an optional true colour (420, 0xRRGGBB), which keeps a
// palette index given with it as its paired index.
AcCmColor ColorFrom(int index, bool hasTrueColor, int trueColor);
// The index group 62 gives: for a true colour its paired index, else its nearest.
int FileColorIndex(const AcCmColor& color);
// 62 (FileColorIndex) and, for a true colour, 420.
void WriteColor(WriteContext& ctx, const AcCmColor& color, bool writeByLayer = true);

inline void SetAxis(AcGePoint3d& p, int axis, double value) {
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
}
inline void SetAxis(AcGeVector3d& v, int axis, double value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

} // namespace host::dxf
