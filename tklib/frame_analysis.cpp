/*
 * Turns the lines, polylines and block contents of a drawing frame into 2D segments and derives
 * the frame's centre, outline and enclosed drawing area. The Collect functions append to two
 * parallel arrays, starts and ends, from picked entities or from a block in a frame file.
 * Analyse_Segments then snaps, merges, splits and sorts the horizontal and vertical segments and
 * walks round them; each stage relies on the one before, because the walk matches end points by
 * exact coordinates. Its shapes are relative to the box centre. Analyse_Frame takes its input from
 * g_Insert_Frame_State and stores the results there on success.
 */
#include "tklib/frame_analysis.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ge/tol.h"
#include "ranges/polyline_points.h"
#include "shell/block_path.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "tklib/insert_frame_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// In drawing units. Split_List makes no cut this close to a segment's end or to the previous cut,
// so splitting leaves no slivers.
constexpr double kCross_Margin = 1e-5;

// In the classified lists Start is the left or lower end; merging, splitting and the walk all
// depend on that order.
struct Segment {
    AcGePoint2d Start;
    AcGePoint2d End;
};

// The values met so far on one axis; a value within the tolerance of a known one takes the first
// such value (in the order they became known), else it becomes known itself.
class Known_Values {
public:
    // Known values are never averaged or moved, so a chain of close values cannot drift. With
    // tolerance 0.1, 10 becomes known, 10.08 returns 10, and 10.16 becomes known itself; 10.09 is
    // then near both and returns 10, the earlier one.
    double Snap(double value, double tolerance) {
        int first = -1;
        const auto end = m_sorted.upper_bound(value + tolerance);
        for (auto it = m_sorted.lower_bound(value - tolerance); it != end; ++it) {
            if (std::fabs(it->first - value) <= tolerance && (first < 0 || it->second < first))
                first = it->second;
        }
        if (first >= 0)
            return m_values[static_cast<std::size_t>(first)];
        m_sorted.emplace(value, static_cast<int>(m_values.size()));
        m_values.push_back(value);
        return value;
    }

private:
    std::vector<double> m_values;
    // Maps a value to its index in m_values; the order finds candidates quickly, and the index
    // tells which became known first.
    std::multimap<double, int> m_sorted;
};

// Min and Max have a meaning only once Set is true; the first point sets both.
struct Bounds {
    bool Set = false;
    AcGePoint2d Min;
    AcGePoint2d Max;

    void Grow(const AcGePoint2d& p) {
        if (!Set) {
            Min = Max = p;
            Set = true;
            return;
        }
        Min.x = std::min(Min.x, p.x);
        Min.y = std::min(Min.y, p.y);
        Max.x = std::max(Max.x, p.x);
        Max.y = std::max(Max.y, p.y);
    }
};

struct Classified {
    std::vector<Segment> Horizontal;
    std::vector<Segment> Vertical;
    Bounds Box;
};

// The tolerance is a thousandth of the segment's own extent. From (0, 0) to (420, 0.3) it is
// 0.4203, so the segment counts as horizontal and is levelled at y 0.15, or at a known y within
// the tolerance. Its ends are snapped too, so that segments meeting at a corner share identical
// coordinates.
void Classify_Segment(AcGePoint2d s, AcGePoint2d e, Known_Values& known_x, Known_Values& known_y,
                      Classified& out) {
    const double dx = std::fabs(e.x - s.x);
    const double dy = std::fabs(e.y - s.y);
    const double tol = (dx + dy) / 1000.0;
    if (dy < tol) {
        if (e.x < s.x)
            std::swap(s, e);
        const double y = known_y.Snap((s.y + e.y) / 2.0, tol);
        s.y = e.y = y;
        s.x = known_x.Snap(s.x, tol);
        e.x = known_x.Snap(e.x, tol);
        out.Horizontal.push_back({s, e});
    } else if (dx < tol) {
        if (e.y < s.y)
            std::swap(s, e);
        const double x = known_x.Snap((s.x + e.x) / 2.0, tol);
        s.x = e.x = x;
        s.y = known_y.Snap(s.y, tol);
        e.y = known_y.Snap(e.y, tol);
        out.Vertical.push_back({s, e});
    } else {
        // Slanted segments go into neither list and do not widen the box. Neither do segments of
        // zero length: their tolerance is 0, and the strict comparisons fail.
        return;
    }
    out.Box.Grow(s);
    out.Box.Grow(e);
}

// The farthest pair of the four end points of two collinear segments (i: a-b, j: c-d); true when
// the two touch or overlap, i.e. the span is no longer than both together.
bool Overlap_Span(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d,
                  Segment& span) {
    const std::pair<const AcGePoint2d*, const AcGePoint2d*> pairs[] = {{&a, &c}, {&a, &d}, {&b, &c},
                                                                       {&b, &d}, {&a, &b}, {&c, &d}};
    double farthest = 0.0;
    span = {a, b};
    for (const auto& [p, q] : pairs) {
        const double distance = p->distanceTo(*q);
        if (distance > farthest) {
            farthest = distance;
            span = {*p, *q};
        }
    }
    // For 0-10 and 8-15 the farthest pair is 15 apart, within 10 + 7, so they overlap. For 0-10
    // and 12-20 it is 20 against 10 + 8, so there is a gap. The small allowance absorbs rounding
    // where ends just touch.
    return farthest <= a.distanceTo(b) + c.distanceTo(d) + 1e-5;
}

// Merges the touching or overlapping segments on one line (equal y for horizontal ones, equal x for
// vertical ones): segment i takes the span, the later one goes, and i is compared again with every
// later segment of its line.
void Merge_Collinear_Segments(std::vector<Segment>& segments, bool horizontal) {
    // Grouping by the exact coordinate works because snapping gave segments of one line the same
    // value and the later shift moved them alike.
    const auto key = [horizontal](const Segment& s) { return horizontal ? s.Start.y : s.Start.x; };
    std::map<double, std::vector<std::size_t>> lines;
    for (std::size_t i = 0; i < segments.size(); ++i)
        lines[key(segments[i])].push_back(i);
    std::vector<bool> removed(segments.size(), false);
    for (auto& [value, members] : lines) {
        for (std::size_t m = 0; m + 1 < members.size(); ++m) {
            if (removed[members[m]])
                continue;
            // A reference, so that the grown span is what the next comparison sees; the vector
            // does not change size during the loop.
            Segment& first = segments[members[m]];
            for (std::size_t n = m + 1; n < members.size(); ++n) {
                if (removed[members[n]])
                    continue;
                const Segment& other = segments[members[n]];
                Segment span;
                if (!Overlap_Span(first.Start, first.End, other.Start, other.End, span))
                    continue;
                // The farthest pair can come out back to front. For 10-20 and 5-12 it is 20 to 5,
                // which has to be turned round to keep Start at the lower end.
                const bool in_order = horizontal ? span.Start.x <= span.End.x : span.Start.y <= span.End.y;
                first = in_order ? span : Segment{span.End, span.Start};
                // Growing may close a gap that was passed over. With 0-10, 20-30 and 10-20, the
                // second is skipped, the third extends the first to 0-20, and only starting again
                // joins 20-30.
                removed[members[n]] = true;
                n = m; // compare again from the next one on
            }
        }
    }
    std::vector<Segment> kept;
    kept.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!removed[i])
            kept.push_back(segments[i]);
    segments.swap(kept);
}

// Cuts each segment of `cut` (horizontal when `cut_horizontal`) where a segment of `across` crosses
// it strictly inside, or ends on it (a T-junction). The first piece keeps the segment's place; the
// others are appended.
void Split_List(std::vector<Segment>& cut, const std::vector<Segment>& across, bool cut_horizontal) {
    // The crossing segments ordered by their position along the cut segments.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(across.size());
    for (std::size_t k = 0; k < across.size(); ++k)
        order.emplace_back(cut_horizontal ? across[k].Start.x : across[k].Start.y, k);
    std::sort(order.begin(), order.end());
    // Fixed before the loop, because the pieces appended below are already fully cut and need no
    // second visit.
    const std::size_t count = cut.size();
    std::vector<double> cuts;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, since cut[i] is overwritten and push_back may move the vector's storage.
        const Segment s = cut[i];
        const double from = cut_horizontal ? s.Start.x : s.Start.y;
        const double to = cut_horizontal ? s.End.x : s.End.y;
        const double level = cut_horizontal ? s.Start.y : s.Start.x;
        cuts.clear();
        // The largest possible index makes the search skip every crossing at exactly the margin
        // position, whatever its index.
        auto it =
            std::upper_bound(order.begin(), order.end(),
                             std::make_pair(from + kCross_Margin, std::numeric_limits<std::size_t>::max()));
        for (; it != order.end() && it->first < to - kCross_Margin; ++it) {
            const Segment& a = across[it->second];
            const double low = cut_horizontal ? a.Start.y : a.Start.x;
            const double high = cut_horizontal ? a.End.y : a.End.x;
            // The margin is added on both sides so that a crossing segment that merely ends on
            // this one still cuts it.
            if (level > low - kCross_Margin && level < high + kCross_Margin)
                cuts.push_back(it->first);
        }
        double start = from;
        bool first_piece = true;
        for (const double at : cuts) {
            // Drops repeated positions. Two collinear pieces that meet on this segment both report
            // the same crossing, and the second would give a piece of no length.
            if (at <= start + kCross_Margin || at >= to - kCross_Margin)
                continue;
            const AcGePoint2d a = cut_horizontal ? AcGePoint2d(start, level) : AcGePoint2d(level, start);
            const AcGePoint2d b = cut_horizontal ? AcGePoint2d(at, level) : AcGePoint2d(level, at);
            const Segment piece{first_piece ? s.Start : a, b};
            // A segment 0-100 crossed at 30 and 70 becomes 0-30 in its old place, with 30-70
            // appended here and 70-100 after the loop.
            if (first_piece)
                cut[i] = piece;
            else
                cut.push_back(piece);
            first_piece = false;
            start = at;
        }
        if (!first_piece)
            cut.push_back({cut_horizontal ? AcGePoint2d(start, level) : AcGePoint2d(level, start), s.End});
    }
}

// Orders by line, then along the line. Trace_Drawing_Area needs this to find the lowest suitable
// horizontal segment first.
void Sort_Segments(std::vector<Segment>& segments, bool horizontal) {
    std::stable_sort(segments.begin(), segments.end(), [horizontal](const Segment& a, const Segment& b) {
        const double ka = horizontal ? a.Start.y : a.Start.x;
        const double kb = horizontal ? b.Start.y : b.Start.x;
        if (ka != kb)
            return ka < kb;
        return horizontal ? a.Start.x < b.Start.x : a.Start.y < b.Start.y;
    });
}

using Point_Key = std::pair<double, double>;

// The coordinates are compared exactly, without a tolerance, so points match only after snapping
// and splitting have made them identical.
Point_Key Key_Of(const AcGePoint2d& p) {
    return {p.x, p.y};
}

// The segments of one direction indexed by their start and by their end points, in list order,
// with the ones already walked retired.
class Walk_Index {
public:
    // Keeps a reference to the list, so the list must outlive the index and must not change while
    // it is in use.
    explicit Walk_Index(const std::vector<Segment>& segments)
        : m_segments(segments), m_used(segments.size(), false) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            m_by_start[Key_Of(segments[i].Start)].push_back(i);
            m_by_end[Key_Of(segments[i].End)].push_back(i);
        }
    }
    // The other end of the first unused segment that starts (or ends) at the point, retiring it.
    bool Step(const AcGePoint2d& from, bool forward, AcGePoint2d& to) {
        const auto& index = forward ? m_by_start : m_by_end;
        const auto found = index.find(Key_Of(from));
        if (found == index.end())
            return false;
        // Several segments may share the point; the first unused one in list order is taken. When
        // none is left, the target point is not touched.
        for (const std::size_t i : found->second) {
            if (m_used[i])
                continue;
            m_used[i] = true;
            to = forward ? m_segments[i].End : m_segments[i].Start;
            return true;
        }
        return false;
    }
    // For the segment the walk begins with, which is put into the polygon without a Step.
    void Retire(std::size_t i) { m_used[i] = true; }

private:
    const std::vector<Segment>& m_segments;
    std::vector<bool> m_used;
    std::map<Point_Key, std::vector<std::size_t>> m_by_start;
    std::map<Point_Key, std::vector<std::size_t>> m_by_end;
};

enum class Move { Right, Left, Up, Down };

// A zero-length step has no direction, so it counts as not codirectional and its vertex is kept.
bool Codirectional(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c) {
    const AcGeVector2d first = b - a;
    const AcGeVector2d second = c - b;
    if (first.isZeroLength() || second.isZeroLength())
        return false;
    return first.isCodirectionalTo(second);
}

// Expects a closed polygon whose last point repeats the first. After a removal k stays where it
// is, because the next vertex may lie on the same line as well.
void Merge_Collinear_Vertices(AcGePoint2dArray& polygon) {
    for (int k = 0; k < polygon.length() - 2;) {
        if (Codirectional(polygon[k], polygon[k + 1], polygon[k + 2]))
            polygon.removeAt(k + 1);
        else
            ++k;
    }
    const int n = polygon.length();
    // The walk may have begun in the middle of a side, leaving its start as a needless vertex. For
    // (-5,10) (20,10) (20,-10) (-20,-10) (-20,10) (-5,10) the first point is dropped and the last
    // becomes (20,10), which keeps the polygon closed.
    if (n >= 5) {
        const AcGeVector2d first = polygon[1] - polygon[0];
        const AcGeVector2d last = polygon[n - 1] - polygon[n - 2];
        if (!first.isZeroLength() && !last.isZeroLength() && first.isCodirectionalTo(last)) {
            polygon[n - 1] = polygon[1];
            polygon.removeAt(0);
        }
    }
}

// Walks clockwise from the lowest horizontal segment above the centre that spans the vertical
// axis, always trying to turn right first, until the walk comes back to its start.
bool Trace_Drawing_Area(const std::vector<Segment>& horizontal, const std::vector<Segment>& vertical,
                        AcGePoint2dArray& polygon) {
    polygon.removeAll();
    std::size_t first = horizontal.size();
    for (std::size_t i = 0; i < horizontal.size(); ++i) {
        const Segment& s = horizontal[i];
        // The centre is the origin here and the list is sorted by y, so the first match is the
        // nearest one above it. A segment that only touches x = 0 with one end also qualifies.
        if (s.Start.y > 0.0 && s.Start.x <= 0.0 && s.End.x >= 0.0) {
            first = i;
            break;
        }
    }
    if (first == horizontal.size())
        return false;
    Walk_Index across(horizontal);
    Walk_Index upright(vertical);
    across.Retire(first);
    polygon.append(horizontal[first].Start);
    polygon.append(horizontal[first].End);
    const auto step = [&](Move move, const AcGePoint2d& q) {
        // Ends the walk as soon as it is back at the start, even if another unused segment leaves
        // from there.
        if (q.isEqualTo(polygon[0]))
            return false;
        AcGePoint2d next;
        const bool found = move == Move::Right  ? across.Step(q, true, next)
                           : move == Move::Left ? across.Step(q, false, next)
                           : move == Move::Up   ? upright.Step(q, true, next)
                                                : upright.Step(q, false, next);
        if (found)
            polygon.append(next);
        return found;
    };
    for (;;) {
        const AcGePoint2d p = polygon[polygon.length() - 2];
        const AcGePoint2d q = polygon[polygon.length() - 1];
        // The default is for a walk heading right: down is the right turn, then straight on, then
        // up. The other headings are the same table turned. Going straight back is not tried.
        Move tries[3] = {Move::Down, Move::Right, Move::Up};
        if (p.x > q.x)
            tries[0] = Move::Up, tries[1] = Move::Left, tries[2] = Move::Down;
        else if (p.x == q.x && p.y < q.y)
            tries[0] = Move::Right, tries[1] = Move::Up, tries[2] = Move::Left;
        else if (p.x == q.x && p.y > q.y)
            tries[0] = Move::Left, tries[1] = Move::Down, tries[2] = Move::Right;
        bool moved = false;
        for (const Move move : tries)
            if (step(move, q)) {
                moved = true;
                break;
            }
        // No way on: either the start was reached or this is a dead end. Steps are not taken back,
        // and since each one retires a segment the loop must end.
        if (!moved)
            break;
    }
    if (polygon[0].isEqualTo(polygon[polygon.length() - 1])) {
        Merge_Collinear_Vertices(polygon);
        return true;
    }
    // A walk that did not close leaves no half-finished polygon behind.
    polygon.removeAll();
    return false;
}

// Leftmost then lowest, rightmost then lowest, rightmost then highest, leftmost then highest.
void Polygon_Corners(const AcGePoint2dArray& polygon, AcGePoint2d corners[4]) {
    for (int k = 0; k < 4; ++k)
        corners[k] = polygon[0];
    for (int i = 1; i < polygon.length(); ++i) {
        const AcGePoint2d& p = polygon[i];
        if (p.x < corners[0].x || (p.x == corners[0].x && p.y < corners[0].y))
            corners[0] = p;
        if (p.x > corners[1].x || (p.x == corners[1].x && p.y < corners[1].y))
            corners[1] = p;
        if (p.x > corners[2].x || (p.x == corners[2].x && p.y > corners[2].y))
            corners[2] = p;
        if (p.x < corners[3].x || (p.x == corners[3].x && p.y > corners[3].y))
            corners[3] = p;
    }
}

// With frozen_only set, a layer that is merely off does not hide the entity. The caller uses this
// for nested references, because switching off a reference's layer does not hide its contents on
// other layers, while freezing it does.
bool Layer_Hides(const AcDbEntity* entity, bool frozen_only) {
    const AcDbObjectId layer = entity->layerId();
    if (entity->database() == acdbHostApplicationServices()->workingDatabase()) {
        if (Toolkit_Spaces_Entities::Frozen_Layer_Ids.contains(layer))
            return true;
        return !frozen_only && Toolkit_Spaces_Entities::Off_Layer_Ids.contains(layer);
    }
    // A side database keeps its own layer states.
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
    // A layer that cannot be opened counts as not hiding anything.
    if (record.openStatus() != Acad::eOk)
        return false;
    return record->isFrozen() || (!frozen_only && record->isOff());
}

void Collect_Block_Segments_At(const AcDbBlockReference* reference, AcGePoint2dArray& starts,
                               AcGePoint2dArray& ends, Block_Path& path) {
    // The same path is passed down through the recursion, and the step object lives until this
    // call returns, so it covers the nested blocks too. If the block was not entered, nothing is
    // collected.
    const Block_Path_Step step(path, reference->blockTableRecord());
    if (!step.Entered())
        return;
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, reference->blockTableRecord());
    AcGePoint2dArray local_starts;
    AcGePoint2dArray local_ends;
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        // Entities that cannot be opened or are invisible are skipped singly; the rest of the
        // block still counts.
        if (entity.openStatus() != Acad::eOk || entity->visibility() != AcDb::kVisible)
            continue;
        const auto* nested = AcDbBlockReference::cast(entity.object());
        if (Layer_Hides(entity.object(), nested != nullptr))
            continue;
        if (const auto* line = AcDbLine::cast(entity.object()))
            Collect_Line_Segment(line, local_starts, local_ends);
        else if (nested != nullptr)
            Collect_Block_Segments_At(nested, local_starts, local_ends, path);
        else
            Collect_Polyline_Segments(entity.object(), local_starts, local_ends);
    }
    // Points are gathered in the block's own coordinates and transformed here once. In nested
    // blocks each level applies its own transform to what came up from below, so the transforms
    // combine from the inside out. Z is dropped at each level.
    const AcGeMatrix3d transform = reference->blockTransform();
    const auto append = [&](const AcGePoint2dArray& local, AcGePoint2dArray& target) {
        for (const AcGePoint2d& p : local) {
            const AcGePoint3d q = AcGePoint3d(p.x, p.y, 0.0).transformBy(transform);
            target.append(AcGePoint2d(q.x, q.y));
        }
    };
    append(local_starts, starts);
    append(local_ends, ends);
}

} // namespace

// Returns false with both shape arrays empty when there are no segments. An area that cannot be
// traced is not a failure: the result is still true, Drawing_Area stays empty and the corners are
// those of the box.
bool Analyse_Segments(const AcGePoint2dArray& starts, const AcGePoint2dArray& ends, Frame_Shape& shape) {
    shape.Drawing_Area.removeAll();
    shape.Outline.removeAll();
    const int count = std::min(starts.length(), ends.length());
    if (count == 0)
        return false;
    Known_Values known_x;
    Known_Values known_y;
    Classified lists;
    for (int i = 0; i < count; ++i)
        Classify_Segment(starts[i], ends[i], known_x, known_y, lists);

    const bool trace = !lists.Horizontal.empty() && !lists.Vertical.empty();
    Bounds box = lists.Box;
    if (!trace) {
        // Only one direction (or none) was found: the box around every end point stands in for the
        // frame, and no drawing area is traced.
        box = Bounds();
        // Slanted segments count in this box, unlike in lists.Box.
        for (int i = 0; i < count; ++i) {
            box.Grow(starts[i]);
            box.Grow(ends[i]);
        }
        const AcGePoint2d lo = box.Min;
        const AcGePoint2d hi = box.Max;
        lists.Horizontal = {{lo, AcGePoint2d(hi.x, lo.y)}, {AcGePoint2d(lo.x, hi.y), hi}};
        lists.Vertical = {{lo, AcGePoint2d(lo.x, hi.y)}, {AcGePoint2d(hi.x, lo.y), hi}};
    }
    const AcGePoint2d centre((box.Min.x + box.Max.x) / 2.0, (box.Min.y + box.Max.y) / 2.0);
    // Moves the centre to the origin, as the search for the walk's first segment expects;
    // shape.Centre keeps the offset needed to get back.
    const AcGeVector2d shift = AcGePoint2d(0, 0) - centre;
    for (std::vector<Segment>* list : {&lists.Horizontal, &lists.Vertical})
        for (Segment& s : *list) {
            s.Start += shift;
            s.End += shift;
        }
    // The order matters. Merging after the split would join the pieces again, and the walk needs
    // segments that end at every junction. Sorting comes last because splitting appends pieces out
    // of order.
    Merge_Collinear_Segments(lists.Horizontal, true);
    Merge_Collinear_Segments(lists.Vertical, false);
    Split_List(lists.Horizontal, lists.Vertical, true);
    Split_List(lists.Vertical, lists.Horizontal, false);
    Sort_Segments(lists.Horizontal, true);
    Sort_Segments(lists.Vertical, false);

    const bool traced = trace && Trace_Drawing_Area(lists.Horizontal, lists.Vertical, shape.Drawing_Area);
    const double w = box.Max.x - box.Min.x;
    const double h = box.Max.y - box.Min.y;
    // The default corners, counter-clockwise from the lower left. For a 420 by 297 box they lie at
    // ±210 and ±148.5; a traced area replaces them with its own.
    shape.Area_Corners[0] = AcGePoint2d(-w / 2, -h / 2);
    shape.Area_Corners[1] = AcGePoint2d(w / 2, -h / 2);
    shape.Area_Corners[2] = AcGePoint2d(w / 2, h / 2);
    shape.Area_Corners[3] = AcGePoint2d(-w / 2, h / 2);
    if (traced)
        Polygon_Corners(shape.Drawing_Area, shape.Area_Corners);
    shape.Centre = centre;
    shape.Outline.setGrowLength(8);
    for (const std::vector<Segment>* list : {&lists.Horizontal, &lists.Vertical})
        for (const Segment& s : *list) {
            // Outline is a list of point pairs, start then end, with the horizontal segments
            // first; consecutive pairs need not be connected.
            shape.Outline.append(s.Start);
            shape.Outline.append(s.End);
        }
    return true;
}

// Length is measured in 3D. A line running purely along z passes this test, becomes a point in 2D
// and is dropped later by Classify_Segment.
void Collect_Line_Segment(const AcDbLine* line, AcGePoint2dArray& starts, AcGePoint2dArray& ends) {
    const AcGePoint3d a = line->startPoint();
    const AcGePoint3d b = line->endPoint();
    if (a.distanceTo(b) <= 1e-5)
        return;
    starts.append(AcGePoint2d(a.x, a.y));
    ends.append(AcGePoint2d(b.x, b.y));
}

void Collect_Polyline_Segments(const AcDbEntity* polyline, AcGePoint2dArray& starts, AcGePoint2dArray& ends) {
    AcGePoint3dArray vertices;
    if (!Collect_Polyline_Vertices(vertices, polyline))
        return;
    // Pairs neighbouring vertices, so n of them give n - 1 segments. A closing side appears only
    // if the vertex list repeats its first point at the end.
    for (int k = 0; k + 1 < vertices.length(); ++k) {
        starts.append(AcGePoint2d(vertices[k].x, vertices[k].y));
        ends.append(AcGePoint2d(vertices[k + 1].x, vertices[k + 1].y));
    }
}

void Collect_Block_Segments(const AcDbBlockReference* reference, AcGePoint2dArray& starts,
                            AcGePoint2dArray& ends) {
    // Each top-level reference starts with an empty path, so the same block may be collected again
    // for another reference.
    Block_Path path;
    Collect_Block_Segments_At(reference, starts, ends, path);
}

bool Has_Attributes(const AcDbBlockReference* reference) {
    // The caller owns the iterator that attributeIterator returns, hence the unique_ptr.
    std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
    for (; it != nullptr && !it->done(); it->step()) {
        AcDbObjectPointer<AcDbAttribute> attribute(it->objectId(), AcDb::kForRead);
        if (attribute.openStatus() == Acad::eOk)
            return true;
    }
    return false;
}

void Collect_Entity_Segments(const AcDbEntity* entity, AcGePoint2dArray& starts, AcGePoint2dArray& ends,
                             CStringArray* attribute_blocks) {
    // Points are appended, so one pair of arrays can gather many entities. attribute_blocks may be
    // null; otherwise the name of a top-level reference with attributes is added, once per
    // reference, so names can repeat.
    if (const auto* line = AcDbLine::cast(entity)) {
        Collect_Line_Segment(line, starts, ends);
    } else if (const auto* reference = AcDbBlockReference::cast(entity)) {
        Collect_Block_Segments(reference, starts, ends);
        CString name;
        if (attribute_blocks != nullptr && Has_Attributes(reference) &&
            Toolkit_Spaces_Entities::Block_Record_Name(reference->blockTableRecord(), name))
            attribute_blocks->Add(name);
    } else {
        Collect_Polyline_Segments(entity, starts, ends);
    }
}

// Returns the database together with the id of its first unerased block whose name begins with
// Z_TK_BK. The id belongs to that database, so the caller must keep it alive while using the id.
// On failure the result is null.
std::unique_ptr<AcDbDatabase> Read_Frame_File(const CString& path, AcDbObjectId& frame_block) {
    frame_block.setNull();
    if (path.IsEmpty())
        return nullptr;
    // No default drawing is built, because readDwgFile needs an empty database, and the database
    // is not tied to a document.
    auto db = std::make_unique<AcDbDatabase>(false, true);
    if (db->readDwgFile(path, AcDbDatabase::kForReadAndReadShare) != Acad::eOk)
        return nullptr;
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || table == nullptr)
        return nullptr;
    for (const AcDbObjectId& id : table->recordIds()) {
        CString name;
        if (!id.isErased() && Toolkit_Spaces_Entities::Block_Record_Name(id, name) &&
            name.Find(L"Z_TK_BK") == 0) {
            frame_block = id;
            break;
        }
    }
    // Closed by hand because the table was opened through a raw pointer; the loop leaves with
    // break, not return, so this line is always reached.
    table->close();
    if (frame_block.isNull())
        return nullptr;
    return db;
}

bool Frame_File_Segments(const CString& path, AcGePoint2dArray& starts, AcGePoint2dArray& ends,
                         CStringArray* attribute_blocks) {
    AcDbObjectId block;
    // Declared before the entity pointers, so they are closed before the database is destroyed.
    // The collected points are plain values and outlive it.
    const std::unique_ptr<AcDbDatabase> db = Read_Frame_File(path, block);
    if (db == nullptr)
        return false;
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, block);
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() == Acad::eOk)
            Collect_Entity_Segments(entity.object(), starts, ends, attribute_blocks);
    }
    return true;
}

// Picked entities take precedence; the library file is read only when nothing was picked. On
// failure the shape fields of the state keep their earlier values, while Attribute_Blocks has
// already been cleared and may be partly filled.
bool Analyse_Frame() {
    Insert_Frame_State& state = g_Insert_Frame_State;
    AcGePoint2dArray starts;
    AcGePoint2dArray ends;
    state.Attribute_Blocks.RemoveAll();
    if (state.Picked_Ids.isEmpty()) {
        if (!Frame_File_Segments(state.Library_File, starts, ends, &state.Attribute_Blocks))
            return false;
    } else {
        for (const AcDbObjectId& id : state.Picked_Ids) {
            AcDbEntityPointer entity(id, AcDb::kForRead);
            if (entity.openStatus() == Acad::eOk)
                Collect_Entity_Segments(entity.object(), starts, ends, &state.Attribute_Blocks);
        }
        // Picked entities have world coordinates and are brought into the user coordinate system,
        // so that horizontal and vertical are judged along its axes. Segments from a file are left
        // in the file's coordinates.
        for (AcGePoint2dArray* list : {&starts, &ends})
            for (AcGePoint2d& p : *list)
                Ucs_Point2d_From_Wcs(g_Ucs_Transform, p);
    }
    // Worked out in a local shape and copied over only after success, so the global state does not
    // receive a half-finished result.
    Frame_Shape shape;
    if (!Analyse_Segments(starts, ends, shape))
        return false;
    state.Drawing_Area = shape.Drawing_Area;
    state.Outline = shape.Outline;
    for (int k = 0; k < 4; ++k)
        state.Area_Corners[k] = shape.Area_Corners[k];
    state.Centre = shape.Centre;
    return true;
}
