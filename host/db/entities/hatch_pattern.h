#pragma once
// Predefined hatch patterns and the pattern lines a hatch shows inside its loops.

#include "host/db/entities/curve_math.h"
#include "host/ge/point2d.h"
#include "host/ge/vector2d.h"

#include <functional>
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

// The most segments a clip of a pattern that keeps them puts out (a hatch's evaluation, its
// explosion); a draw keeps none, and is bounded by its work alone.
inline constexpr size_t kMaxPatternSegments = 200000;

// How a clip of a pattern to its loops ended: every segment put out, stopped at the most segments
// (or a family of more lines than that), or stopped by the work budget's end or by its taker.
enum class PatternEnd { Whole, TooMany, Stopped };

// The pattern's segments inside the loops by the even-odd rule (islands are holes), handed to `put`
// in turn (false from it ends the clip). With a window (x and y in the loops' coordinates), only
// the segments that reach it are put out, whole, and only the lines across it are walked: a
// pattern whose loops lie all outside it costs one look at their edges. The lines find their
// crossings by a sweep over the edges they may cross, not every edge; a line's dashes are stepped
// from the period where the loops (or the window) begin, a period's gaps passed over at once, and
// a family of gaps only draws nothing at no cost. The work is spent where it is done
// (host::SpendCurrentWork: each edge placed in the sweep or tested, each line started, each dash
// stepped over), and the clip ends with the budget.
PatternEnd ClipPatternToLoops(const std::vector<PatternLine>& lines,
                              const std::vector<std::vector<AcGePoint2d>>& loops, const Box2d* window,
                              size_t maxSegments, const std::function<bool(const PatternSegment&)>& put);

// The same collected into `out`, without a window; false when it did not end whole.
bool ClipPatternToLoops(const std::vector<PatternLine>& lines,
                        const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<PatternSegment>& out,
                        size_t maxSegments = kMaxPatternSegments);

} // namespace host::ent
