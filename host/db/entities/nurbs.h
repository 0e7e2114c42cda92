#pragma once
// Evaluation of non-uniform rational B-spline curves, and a cubic curve through fit points.

#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <vector>

namespace host::ent {

struct Nurbs {
    // The highest degree a curve may have.
    static constexpr int kMaxDegree = 25;

    int degree = 3;
    std::vector<AcGePoint3d> controlPoints;
    std::vector<double> knots;   // controlPoints.size() + degree + 1 values, non-decreasing
    std::vector<double> weights; // empty: all 1

    // Degree, knot count, knot order and weights agree with the control points.
    bool isValid() const;
    double startParam() const { return knots[degree]; }
    double endParam() const { return knots[knots.size() - 1 - degree]; }
    // The knot span of a valid curve that holds `param` (taken within the parameter range): the
    // first span from the degree's on whose end knot lies beyond it, or the last span, found by
    // bisection of the knots.
    int spanAt(double param) const;
    // The point of a valid curve at `param` (taken within the parameter range).
    AcGePoint3d evaluate(double param) const;
    // The same where `span` is a guess of the span holding the parameter (one evaluated just
    // before, nearby), looked at before any bisection; it is set to the span that holds it.
    AcGePoint3d evaluate(double param, int& span) const;
};

// A clamped uniform knot vector for n control points of the given degree.
std::vector<double> ClampedKnots(int controlPointCount, int degree);

// The cubic curve through the fit points (chord-length parameters) as a B-spline; a straight line
// for two points. An end with a tangent given (not zero) leaves in its direction, else the end is
// natural. False for fewer than two distinct points.
bool InterpolateFitPoints(const std::vector<AcGePoint3d>& fitPoints, Nurbs& curve,
                          const AcGeVector3d& startTangent = AcGeVector3d(),
                          const AcGeVector3d& endTangent = AcGeVector3d());

} // namespace host::ent
