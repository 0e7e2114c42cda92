#pragma once
// The drawings of curves whose points are computed (splines, ellipses), kept for one walk of what
// entities draw (host/db/drawn_walk.h): the copies of an array, and every reference to one block,
// draw such a curve as the same points in the block's coordinates, so the walk hands the kept
// points over again instead of computing them again for each copy.

#include "host/db/gi.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace host {

class WorkBudget;

// The points kept at most for one walk (some six megabytes).
inline constexpr std::size_t kMostKeptCurvePoints = 262'144;

class DrawnCurves {
public:
    // Draws the drawable into `into`: a computed curve drawn before at that deviation from its
    // kept points, anything else by its worldDraw. What a computed curve hands over is kept when
    // it is lines alone, the walk's budget (`budget`, when given) did not end meanwhile, and the
    // points kept stay within kMostKeptCurvePoints.
    void draw(AcGiDrawable& drawable, AcGiWorldDraw& into, const WorkBudget* budget);

    // A line handed over: its points and, when it was given one, its normal.
    struct Line {
        std::vector<AcGePoint3d> points;
        std::optional<AcGeVector3d> normal;
    };

private:
    std::map<std::pair<ObjectSlot*, double>, std::vector<Line>> m_kept;
    std::size_t m_points = 0;
};

} // namespace host
