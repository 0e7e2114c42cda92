#pragma once
// Predefined hatch patterns and the pattern lines a hatch shows inside its loops.

#include "host/ge/point2d.h"
#include "host/ge/vector2d.h"

#include <string_view>
#include <vector>

namespace host::ent {

// One family of parallel pattern lines: the line through base at angle, repeated every offset (given in
// the line's own frame: x along the line, y across it), drawn with dashes (positive dash, negative gap).
struct PatternLine {
    double angle = 0.0;
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
};

// The lines of a predefined pattern (name without regard to case) in metric (acadiso) or imperial units;
// false for an unknown name. SOLID answers true with no lines.
bool PredefinedPattern(std::string_view name, bool metric, std::vector<PatternLine>& lines);

// The pattern turned by angle and scaled by scale about the origin.
std::vector<PatternLine> PlacePattern(const std::vector<PatternLine>& lines, double angle, double scale);

struct PatternSegment {
    AcGePoint2d start;
    AcGePoint2d end;
};

// Pattern segments inside the loops by the even-odd rule (islands are holes). Stops after maxSegments;
// answers false when it had to stop.
bool ClipPatternToLoops(const std::vector<PatternLine>& lines,
                        const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<PatternSegment>& out,
                        size_t maxSegments = 200000);

} // namespace host::ent
