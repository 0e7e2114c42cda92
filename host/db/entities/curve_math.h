#pragma once
// Plane geometry shared by the entity classes: bulge arcs, arc boxes, flattening, polygons.

#include "host/ge/point2d.h"
#include "host/ge/point3d.h"

#include <vector>

namespace host::ent {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// A box in the plane; empty until a point is added.
struct Box2d {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(double x, double y);
    void add(const AcGePoint2d& p) { add(p.x, p.y); }
    bool empty() const { return minX > maxX; }
};

// Angle normalised to [0, 2pi).
double NormalizeAngle(double a);

// The arc swept counterclockwise from start to end angle about centre.
struct Arc2d {
    AcGePoint2d center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0; // counterclockwise sweep from startAngle; may exceed 2pi only for full circles
};

// Adds the exact box of a counterclockwise arc (start to end angle, end taken modulo 2pi after start).
void AddArcToBox(Box2d& box, const AcGePoint2d& center, double radius, double startAngle, double endAngle);

// The arc of a bulge segment; false for a straight (or degenerate) segment.
bool BulgeArc(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, AcGePoint2d& center, double& radius,
              double& startAngle, double& endAngle);

// Adds the box of a segment that may be a bulge arc.
void AddBulgeSegmentToBox(Box2d& box, const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);

// Appends points of a bulge segment after p0 (excluding p0, including p1), chords at most maxAngle apart.
void FlattenBulge(std::vector<AcGePoint2d>& out, const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge,
                  double maxAngle = kPi / 36.0);

// Arc length of a bulge segment.
double BulgeSegmentLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);

// Signed area of a closed polygon (counterclockwise positive).
double SignedArea(const std::vector<AcGePoint2d>& poly);

// Even-odd point in polygon test.
bool PointInPolygon(const std::vector<AcGePoint2d>& poly, const AcGePoint2d& p);

// Parameters of the proper crossing of segments a0a1 and b0b1; false when parallel or apart.
bool SegmentIntersection(const AcGePoint2d& a0, const AcGePoint2d& a1, const AcGePoint2d& b0,
                         const AcGePoint2d& b1, double& ta, double& tb);

// True when two non-adjacent edges of the closed polygon touch or cross.
bool IsSelfCrossing(const std::vector<AcGePoint2d>& poly);

} // namespace host::ent
