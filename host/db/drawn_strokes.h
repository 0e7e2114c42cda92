#pragma once
// Boxes that together hold what an entity draws inside a window, tighter than its box where it
// draws lines only. A curve (line, polyline without width, circle, arc, ellipse, spline) counts by
// the strokes of what its worldDraw gives: its segments, and its arcs cut where x or y turns back
// (the box of such a stroke is the box of its ends); a stroke that meets the window and is larger
// than a given size is halved until its halves are not, or miss the window. Those strokes are the
// primitives the walk's clients draw, so they are not grown by the entity's overhang (which bounds
// an arc by its whole circle's square). A block reference, and an entity that draws a block placed
// (a dimension), counts by the strokes of its block's entities inside the window turned back into
// the block. An array's walk narrows a row's copies by
// them (host/db/drawn_walk.h).

#include "host/db/spatial_index.h"
#include "host/db/work_budget.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/vector2d.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class AcDbBlockReference;
class AcDbEntity;

namespace host {

// The walk's clients draw an arc as chords of at most this part of a turn (the view and selections
// a 64th, the plot finer, or within its window's margin): a stroke of an arc counts grown by the
// sagitta of such a chord.
inline constexpr double kCoarsestChordTurn = 1.0 / 32;

class DrawnStrokes {
public:
    // At most `budget` boxes are looked at in all (strokes drawn and halved, entities of blocks
    // looked into); strokes no larger than `fine` across (x and y) are not halved. The work of
    // drawing the entities and of halving their strokes is spent from `work` when given: once it
    // has ended, an entity counts by its box. The strokes of each curve are drawn once and kept
    // while the object lives (an array's walk keeps one for all its rows), up to kKeptStrokes.
    DrawnStrokes(std::size_t budget, double fine, WorkBudget* work = nullptr)
        : mBudget(budget), mFine(fine), mWork(work) {}

    // Looks at most `budget` boxes more (the next row of an array).
    void setBudget(std::size_t budget) { mBudget = budget; }

    // Adds to `boxes` (x and y of the block's coordinates) boxes that hold what the entity the
    // index found draws inside `window`: the strokes that meet it; the entity's reach box when it
    // is no curve or reference, fills, has width, or when the budget runs out.
    void add(const ReachBox& found, const AcDbExtents& window, std::vector<AcDbExtents>& boxes);

    // A stroke of a drawn line: a segment from `at` along `u` (t from 0 to 1), or the arc
    // at + u cos t + v sin t of an ellipse (a circle's arc as x and y see it) for t from t0 to t1,
    // along which x and y each only grow or only shrink. `grow`: how far its drawing may lie from it.
    struct Stroke {
        AcGePoint2d at;
        AcGeVector2d u, v;
        double t0 = 0, t1 = 1;
        double grow = 0;
        bool arc = false;
        AcGePoint2d point(double t) const;
    };

private:
    // Adds the boxes of what the entity draws inside the window; false, adding nothing, when it
    // cannot.
    bool cover(const ReachBox& found, const AcDbExtents& window, double fine, int depth,
               std::vector<AcDbExtents>& boxes);
    bool coverCurve(AcDbEntity& entity, const AcDbExtents& window, double fine,
                    std::vector<AcDbExtents>& boxes);
    bool coverReference(const AcDbBlockReference& reference, const AcDbExtents& window, double fine,
                        int depth, std::vector<AcDbExtents>& boxes);
    // The strokes of a block's entities placed by `xform` (a reference's, or the block an entity
    // draws placed).
    bool coverBlock(AcDbObjectId blockId, const AcGeMatrix3d& xform, const AcDbExtents& window, double fine,
                    int depth, std::vector<AcDbExtents>& boxes);
    // The boxes of the stroke's halves that meet the window.
    bool halve(const Stroke& stroke, const AcDbExtents& window, double fine, std::vector<AcDbExtents>& boxes);

    // Spends work; false once the work budget has ended.
    bool spend(std::uint64_t units) { return mWork == nullptr || mWork->Spend(units); }
    // The strokes of a curve as its drawing gives them: kept ones, or drawn now (and kept); null
    // when they cannot be had within the budget.
    const std::vector<Stroke>* strokesOf(AcDbEntity& entity);

    // What a curve's drawing gave: its strokes, or that it cannot count by them (`most`: that it
    // had more than this many, or 0 for a drawing that never can).
    struct Drawn {
        std::vector<Stroke> strokes;
        bool counts = true;
        std::size_t most = 0;
    };
    static constexpr std::size_t kKeptStrokes = std::size_t{1} << 20;

    std::size_t mBudget;
    double mFine;
    WorkBudget* mWork;
    std::vector<Stroke> mStrokes;
    std::vector<std::pair<double, double>> mSpans;
    std::unordered_map<const void*, Drawn> mDrawn;
    std::size_t mKept = 0;
};

} // namespace host
