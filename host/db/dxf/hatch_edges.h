#pragma once
// The edges of a HATCH's edge path, in the file's order, as the vertices and bulges of a polyline loop
// of the same shape: lines as they are, circular arcs as bulges (one over 180 degrees in two halves,
// so that a full circle, 0 to 360, is two), elliptic arcs and splines in short chords. A clockwise
// arc or elliptic arc (73 = 0) gives its angles as the file does, each taken from 360 degrees. An
// edge that does not start where the one before ended is joined to it by a straight segment, as is
// the last edge to the first.

#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"
#include "host/ge/vector2d.h"

#include <optional>
#include <vector>

namespace host::dxf {

class EdgeLoop {
public:
    void line(const AcGePoint2d& from, const AcGePoint2d& to);
    // Angles in degrees; an arc whose end angle equals its start angle is a point.
    void arc(const AcGePoint2d& center, double radius, double startDegrees, double endDegrees, bool ccw);
    // `major` the end of the major axis from the centre, `ratio` the minor axis's length to it (above
    // 0); the angles in degrees, turned into the ellipse's parameters.
    void ellipticArc(const AcGePoint2d& center, const AcGeVector2d& major, double ratio, double startDegrees,
                     double endDegrees, bool ccw);
    // The points of a curve flattened, in order (at least one).
    void points(const std::vector<AcGePoint2d>& points);

    // The loop, closed back to its first vertex; a bulge for each vertex.
    void finish(AcGePoint2dArray& vertices, AcGeDoubleArray& bulges);

private:
    // Joins the edge starting at `start` to the one before.
    void begin(const AcGePoint2d& start);
    void put(const AcGePoint2d& vertex, double bulge);

    AcGePoint2dArray vertices_;
    AcGeDoubleArray bulges_;
    std::optional<AcGePoint2d> end_; // where the last edge ended
};

// The points of a spline edge: by its control points, knots and weights (none when not rational) when
// they agree, else by its fit points (a cubic through them, leaving in the tangents' directions where
// they are given); none when neither makes a curve. As many points as a SPLINE of the same curve draws.
std::optional<std::vector<AcGePoint2d>>
SplineEdgePoints(int degree, const std::vector<AcGePoint2d>& controlPoints, const std::vector<double>& knots,
                 const std::vector<double>& weights, const std::vector<AcGePoint2d>& fitPoints,
                 const AcGeVector2d& startTangent, const AcGeVector2d& endTangent);

} // namespace host::dxf
