#pragma once
// How the loops of an area nest: which lie inside an odd number of the others.

#include "host/ge/point2d.h"

#include <vector>

namespace host::ent {

// For each loop, whether its first point lies inside an odd number of the other loops (each by the
// even-odd test of host::ent::PointInPolygon, whose answers these are exactly). The edges are
// found through an index of horizontal bands, each point testing only the edges of its band that
// reach to its right, not every edge of every loop. The work is spent where it is done
// (host::SpendCurrentWork: each edge indexed, each point and each edge it tests); false when the
// budget ended first, `odd` then incomplete.
bool OddlyNested(const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<char>& odd);

} // namespace host::ent
