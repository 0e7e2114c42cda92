#pragma once
// Regions as sets of directed boundary edges (outer loops counterclockwise, holes clockwise), with the
// Boolean operations of two such sets.

#include "host/ge/point2d.h"

#include <vector>

namespace host::ent {

struct Edge2d {
    AcGePoint2d a;
    AcGePoint2d b;
};

enum class BoolOp { kUnite, kIntersect, kSubtract };

// The edges of a simple closed polygon, turned counterclockwise. False for fewer than three distinct
// points, zero area or a polygon whose edges cross.
bool EdgesFromPolygon(const std::vector<AcGePoint2d>& polygon, std::vector<Edge2d>& edges);

// Area enclosed by the edges (holes subtract).
double EdgesArea(const std::vector<Edge2d>& edges);

// Combines a with b; the result replaces a.
void CombineEdges(std::vector<Edge2d>& a, const std::vector<Edge2d>& b, BoolOp op);

} // namespace host::ent
