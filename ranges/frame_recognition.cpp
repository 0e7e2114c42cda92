/*
 * Finds the frames to plot by turning polylines, block references and loose lines into
 * Plot_Drawing1 ranges. Entities are measured into Temp_Id candidates and sorted by area; a
 * candidate then becomes a range, is consumed as the content of one, is rejected, or is left so
 * that its segments can be tried as loose lines. Ranges nested in others are removed, and blank
 * ones if that is asked for. The lists hold plain pointers that are moved from list to list, so
 * whichever list holds a record last must free it. The hidden layers must be recorded before
 * entities are classified.
 */
#include "ranges/frame_recognition.h"

#include "host/db/block_geometry.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/viewport.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/ed/command_line.h"
#include "host/ed/selection.h"
#include "ranges/blank_frames.h"
#include "ranges/loose_lines.h"
#include "ranges/marker_entities.h"
#include "ranges/point_index.h"
#include "ranges/polyline_points.h"
#include "ranges/range_ui_link.h"
#include "shell/block_path.h"
#include "shell/bplot_config.h"
#include "shell/class_kinds.h"
#include "shell/db_toolkit.h"
#include "shell/extents.h"
#include "shell/layers_styles.h"
#include "shell/messages.h"
#include "shell/sorting.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Ranges pending before their contents are consumed, and consumed candidates between compactions.
constexpr INT_PTR Pending_Batch = 50;
// Longest list handed straight to Pairwise_Pass; a longer one is first cut in two by Split_Pass.
constexpr INT_PTR Pairwise_Limit = 1000;
// Split_Pass starts at depth 0 and recurses while depth + 1 is below this, so the deepest cut is
// made at depth 4, and parts still over the limit there are finished pairwise.
constexpr int Split_Depth_Limit = 5;

using Id_Set = std::unordered_set<AcDbObjectId>;

// Copies the recorded frozen and off layers into a hash set, so that testing an entity's layer
// does not scan two arrays. It reflects the last recording, not the present state of the layers,
// which is why Find_Ranges records before it looks for frames.
Id_Set Hidden_Layers() {
    Id_Set layers;
    for (const AcDbObjectId& id : Toolkit_Spaces_Entities::Frozen_Layer_Ids)
        layers.insert(id);
    for (const AcDbObjectId& id : Toolkit_Spaces_Entities::Off_Layer_Ids)
        layers.insert(id);
    return layers;
}

// Applies the last pushed transform first. With outer block A and nested block B the stack is {A,
// B} and the result is A * (B * point), which takes a point from the innermost block out to the
// space of the outermost reference.
AcGePoint3d Through_Stack(const Transform_Stack& stack, AcGePoint3d point) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        point = *it * point;
    return point;
}

AcGePoint3d To_Ucs(const AcGePoint3d& world) {
    AcGePoint3d point = world;
    Ucs_Point_From_Wcs(g_Ucs_Transform, point);
    return point;
}

// The comparison is strict, so a tolerance of zero matches nothing, not even equal values, and a
// NaN is near nothing.
bool Near(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;
}

// A point on the edge of the inner box is not inside. The inner box has to be filled by
// Inner_Box() beforehand.
bool Strictly_Inside(const AcGePoint3d& point, const Plot_Drawing1& range) {
    return point.x > range.Inner_Min_X && point.x < range.Inner_Max_X && point.y > range.Inner_Min_Y &&
           point.y < range.Inner_Max_Y;
}

// Markers have to be seen and edited but must not appear on the plot, so the layer is switched on,
// thawed and unlocked, and made non-plottable. The id goes back through the parameter.
void Prepare_Marker_Layer(AcDbObjectId& layer) {
    layer = g_Db_Toolkit.Get_Layer(CString(Marker_Layer_Name));
    g_Db_Toolkit.Set_Layer_State(layer, kLayer_Off, false);
    g_Db_Toolkit.Set_Layer_State(layer, kLayer_Frozen, false);
    g_Db_Toolkit.Set_Layer_State(layer, kLayer_Locked, false);
    g_Db_Toolkit.Set_Layer_State(layer, kLayer_Plottable, false);
}

// Zero stands for "not computed yet", so a range without area is simply computed again. The cached
// value is not refreshed when the box changes, so the box must be final before the first nesting
// test.
double Range_Area(Plot_Drawing1& range) {
    if (range.Area_Cache == 0.0)
        range.Area_Cache = (range.Max_X - range.Min_X) * (range.Max_Y - range.Min_Y);
    return range.Area_Cache;
}

// The nesting test of p against q.
void Nesting_Test(Plot_Drawing1& p, Plot_Drawing1& q) {
    // The tolerance belongs to q, the possible holder. For a q of 420 x 297 it is 2.97, so p may
    // stick out by that much on a side and still count as lying in q.
    const double a = q.Nesting_Tolerance;
    if (!(p.Min_X >= q.Min_X - a && p.Min_Y >= q.Min_Y - a && p.Max_X <= q.Max_X + a &&
          p.Max_Y <= q.Max_Y + a))
        return;
    // Counts as content only what keeps a distance of t from all four sides. A second outline
    // drawn almost on top of the frame is therefore removed as nested without making the frame
    // look filled.
    const auto inside_shrunk = [](const Plot_Drawing1& inner, const Plot_Drawing1& outer, double t) {
        return inner.Min_X >= outer.Min_X + t && inner.Min_Y >= outer.Min_Y + t &&
               inner.Max_X <= outer.Max_X - t && inner.Max_Y <= outer.Max_Y - t;
    };
    // The larger range stays, even if it is p: a p of 422 x 299 centred on a q of 420 x 297 is
    // within the tolerance, but q is the one marked. On equal areas p is marked, so of two
    // identical ranges in a list the later one survives.
    if (Range_Area(q) >= Range_Area(p)) {
        p.Marked_For_Removal = true;
        if (!q.Has_Content && inside_shrunk(p, q, a))
            q.Has_Content = true;
    } else {
        q.Marked_For_Removal = true;
        if (!p.Has_Content && inside_shrunk(q, p, a))
            p.Has_Content = true;
    }
}

// For each range of the list, the positions (ascending) of the ranges whose box widened by their
// nesting tolerance holds it: the only pairs on which the nesting test acts. A grid over the list
// holds each widened box in the cells it covers; a range's lower left corner lies in a cell of every
// box that holds it. False (nothing found) for coordinates the grid cannot place, or boxes so large
// that the grid would hold most of them in most cells.
bool Holding_Ranges(const Range_List& list, std::vector<int>& starts, std::vector<int>& holders) {
    // The result is packed: the holders of range i are holders[starts[i]] up to, but not
    // including, holders[starts[i + 1]], and starts gets one entry more than there are ranges. A
    // range holds itself and appears among its own holders, so the caller has to skip it.
    const auto count = static_cast<std::size_t>(list.GetSize());
    double low_x = 0.0, low_y = 0.0, high_x = 0.0, high_y = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Plot_Drawing1& q = *list[static_cast<INT_PTR>(i)];
        const double a = q.Nesting_Tolerance;
        const double edges[] = {q.Min_X - a, q.Min_Y - a, q.Max_X + a, q.Max_Y + a};
        // Written as a negation so that a NaN tolerance fails too, as does a negative one, which
        // marks a range whose tolerance has not been set.
        if (!(a >= 0.0) ||
            !std::all_of(std::begin(edges), std::end(edges), [](double e) { return std::isfinite(e); }))
            return false;
        low_x = i == 0 ? edges[0] : std::min(low_x, edges[0]);
        low_y = i == 0 ? edges[1] : std::min(low_y, edges[1]);
        high_x = i == 0 ? edges[2] : std::max(high_x, edges[2]);
        high_y = i == 0 ? edges[3] : std::max(high_y, edges[3]);
    }
    // Gives about one cell per range: 1000 ranges make a grid of 31 x 31, or 961 cells.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
    const double span_x = high_x - low_x, span_y = high_y - low_y;
    // Two finite edges can still be so far apart that their difference overflows to infinity,
    // which would spoil the cell computation.
    if (!std::isfinite(span_x) || !std::isfinite(span_y))
        return false;
    // Monotonic in the coordinate, so a point between two edges falls between their cells.
    const auto cell = [side](double value, double low, double span) {
        // If the list has no extent in this direction, everything goes into cell 0, which also
        // avoids dividing by zero.
        if (!(span > 0.0))
            return 0;
        // A value on the upper edge computes to side itself, one past the last cell, and is
        // brought back by the clamp.
        return std::clamp(static_cast<int>((value - low) / span * side), 0, side - 1);
    };
    const auto cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    // Cell c is counted at c + 1, so that the running sum below turns the counts into the start of
    // each cell's part of in_cells, with the total at the end.
    std::vector<int> filled(cells + 1, 0);
    std::size_t total = 0;
    const auto each_cell = [&](const Plot_Drawing1& q, auto&& visit) {
        const double a = q.Nesting_Tolerance;
        const int x0 = cell(q.Min_X - a, low_x, span_x), x1 = cell(q.Max_X + a, low_x, span_x);
        const int y0 = cell(q.Min_Y - a, low_y, span_y), y1 = cell(q.Max_Y + a, low_y, span_y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                      static_cast<std::size_t>(x));
    };
    for (std::size_t j = 0; j < count; ++j)
        each_cell(*list[static_cast<INT_PTR>(j)], [&](std::size_t c) {
            ++filled[c + 1];
            ++total;
        });
    // Checked between counting and filling, before in_cells is allocated. For 1000 ranges the
    // limit is 17024 entries; beyond it the caller compares the ranges directly.
    if (total > 16 * count + 1024)
        return false;
    for (std::size_t c = 0; c < cells; ++c)
        filled[c + 1] += filled[c];
    std::vector<int> in_cells(total);
    std::vector<int> next(filled.begin(), filled.end() - 1);
    // Ranges are entered by ascending position, so those in a cell come out ascending as well.
    // Pairwise_Pass needs this to meet the pairs in list order, on which the choice between equal
    // ranges depends.
    for (std::size_t j = 0; j < count; ++j)
        each_cell(*list[static_cast<INT_PTR>(j)], [&](std::size_t c) {
            in_cells[static_cast<std::size_t>(next[c]++)] = static_cast<int>(j);
        });
    starts.assign(1, 0);
    holders.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Plot_Drawing1& p = *list[static_cast<INT_PTR>(i)];
        const std::size_t c =
            static_cast<std::size_t>(cell(p.Min_Y, low_y, span_y)) * static_cast<std::size_t>(side) +
            static_cast<std::size_t>(cell(p.Min_X, low_x, span_x));
        for (int k = filled[c]; k < filled[c + 1]; ++k) {
            const Plot_Drawing1& q = *list[in_cells[static_cast<std::size_t>(k)]];
            // This must remain the same condition as the one that opens Nesting_Test. If it were
            // narrower, pairs would be missed without notice.
            const double a = q.Nesting_Tolerance;
            if (p.Min_X >= q.Min_X - a && p.Min_Y >= q.Min_Y - a && p.Max_X <= q.Max_X + a &&
                p.Max_Y <= q.Max_Y + a)
                holders.push_back(in_cells[static_cast<std::size_t>(k)]);
        }
        starts.push_back(static_cast<int>(holders.size()));
    }
    return true;
}

// Tests every range against every other in list order, until the range is marked; only the pairs
// where one range lies inside the other are looked at, since the test leaves the others alone.
void Pairwise_Pass(Range_List& list) {
    // Both ways below test the same pairs in the same order; the grid only spares the pairs
    // Nesting_Test would ignore. The holders are found once, before anything is marked. That is
    // sound because marking changes no box, and the marks are checked again just before each test.
    std::vector<int> starts, holders;
    if (!Holding_Ranges(list, starts, holders)) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            Plot_Drawing1* p = list[i];
            for (INT_PTR j = 0; j < list.GetSize() && !p->Marked_For_Removal; ++j) {
                Plot_Drawing1* q = list[j];
                if (j != i && !q->Marked_For_Removal)
                    Nesting_Test(*p, *q);
            }
        }
        return;
    }
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Plot_Drawing1* p = list[i];
        for (int k = starts[static_cast<std::size_t>(i)]; k < starts[static_cast<std::size_t>(i) + 1]; ++k) {
            // The range may have been marked as the q of an earlier range, or by the previous
            // holder in this loop.
            if (p->Marked_For_Removal)
                break;
            const int j = holders[static_cast<std::size_t>(k)];
            Plot_Drawing1* q = list[j];
            if (j != i && !q->Marked_For_Removal)
                Nesting_Test(*p, *q);
        }
    }
}

// Frees the marked ranges and closes the gaps in place, keeping the order of the rest. Pointers to
// marked ranges held elsewhere dangle afterwards, so a range must be in one list only.
void Delete_Marked(Range_List& list) {
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Plot_Drawing1* range = list[i];
        if (range->Marked_For_Removal)
            delete range;
        else
            list[kept++] = range;
    }
    list.SetSize(kept);
}

// Cuts the list across its longer direction, finishes both sides separately and then compares them
// with the ranges on the cut. Marked ranges are deleted here, and the survivors come back in the
// order low, high, middle, not in their old order.
void Split_Pass(Range_List& list, int depth) {
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        min_x = std::min(min_x, list[i]->Min_X);
        min_y = std::min(min_y, list[i]->Min_Y);
        max_x = std::max(max_x, list[i]->Max_X);
        max_y = std::max(max_y, list[i]->Max_Y);
    }
    // For ranges spread over 10000 in x and 3000 in y the cut is at the middle of x. If that is
    // 5000, a range from 4800 to 5200 goes to mid, as does one that merely touches 5000, because
    // both tests below are strict.
    const bool by_x = max_x - min_x > max_y - min_y;
    const double middle = by_x ? (min_x + max_x) / 2 : (min_y + max_y) / 2;
    Range_List low, high, mid;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Plot_Drawing1* range = list[i];
        const double lo = by_x ? range->Min_X : range->Min_Y;
        const double hi = by_x ? range->Max_X : range->Max_Y;
        if (lo < middle && hi < middle)
            low.Add(range);
        else if (lo > middle && hi > middle)
            high.Add(range);
        else
            mid.Add(range);
    }
    // A cut that separates nothing cannot shrink the problem: finish pairwise.
    if (low.GetSize() == list.GetSize() || high.GetSize() == list.GetSize() ||
        mid.GetSize() == list.GetSize()) {
        Pairwise_Pass(list);
        Delete_Marked(list);
        return;
    }
    // The sides are thinned out before they meet the middle ranges, which leaves fewer pairs to
    // test there.
    for (Range_List* part : {&low, &high}) {
        if (part->GetSize() > Pairwise_Limit && depth + 1 < Split_Depth_Limit) {
            Split_Pass(*part, depth + 1);
        } else {
            Pairwise_Pass(*part);
            Delete_Marked(*part);
        }
    }
    Pairwise_Pass(mid);
    // Low and high ranges are not tested against each other, since the cut runs between them.
    // Ranges marked in mid are still present here and are skipped; they can be deleted only after
    // these loops.
    for (Range_List* part : {&low, &high}) {
        for (INT_PTR i = 0; i < part->GetSize(); ++i) {
            Plot_Drawing1* p = (*part)[i];
            for (INT_PTR j = 0; j < mid.GetSize() && !p->Marked_For_Removal; ++j) {
                if (!mid[j]->Marked_For_Removal)
                    Nesting_Test(*p, *mid[j]);
            }
        }
    }
    Delete_Marked(low);
    Delete_Marked(high);
    Delete_Marked(mid);
    // The list still holds the old pointers, some of them deleted by now, so it must be emptied
    // before the survivors are put back.
    list.RemoveAll();
    list.Append(low);
    list.Append(high);
    list.Append(mid);
}

// Consumes the unconsumed candidates from index first on that lie strictly inside a range's inner
// box, looking them up by their minimum points.
void Mark_Contents_With(Range_List& ranges, Candidate_List& candidates, INT_PTR first,
                        const Point_Index& index) {
    // A candidate is consumed by the first range that holds it, and only that range gets
    // Has_Content from it. The index gives positions in the candidate list, so the list must still
    // have the order and length it had when the index was built.
    for (INT_PTR r = 0; r < ranges.GetSize(); ++r) {
        Plot_Drawing1& range = *ranges[r];
        // Fills the Inner_ fields that both the query and Strictly_Inside read.
        range.Inner_Box();
        index.Query(range.Inner_Min_X, range.Inner_Max_X, range.Inner_Min_Y, range.Inner_Max_Y, [&](int i) {
            Temp_Id* candidate = candidates[i];
            if (i < first || candidate->Consumed || !Strictly_Inside(candidate->Max_Point, range))
                return;
            candidate->Consumed = true;
            range.Has_Content = true;
        });
    }
}

// Each entry carries the candidate's position in the list. Sorting or compacting the list
// afterwards makes these positions point at other records.
Point_Index Candidate_Index(const Candidate_List& candidates) {
    Point_Index::Entries entries;
    entries.reserve(static_cast<std::size_t>(candidates.GetSize()));
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
        entries.push_back({candidates[i]->Min_Point.x, candidates[i]->Min_Point.y, static_cast<int>(i)});
    return Point_Index(std::move(entries));
}

// The source is emptied so that the ranges do not stay in two lists and get freed twice.
void Move_All(Range_List& from, Range_List& to) {
    to.Append(from);
    from.RemoveAll();
}

// Moves the consumed candidates to `taken`, the others keeping their order.
void Set_Aside_Consumed(Candidate_List& candidates, Candidate_List& taken) {
    // Nothing is freed here, unlike in Compact_Consumed_Entities: the consumed records stay valid
    // in `taken` because the blank-frame check still reads them.
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        Temp_Id* candidate = candidates[i];
        if (candidate->Consumed)
            taken.Add(candidate);
        else
            candidates[kept++] = candidate;
    }
    candidates.SetSize(kept);
}

// What an entity's class makes it to the recognition.
enum class Frame_Class { Block, Polyline, Line, Other };

// Derived classes count as their base, so a block array is a Block too. Classify_Selected_Entities
// relies on this when it casts an entity to a block reference or a line without checking.
Frame_Class Frame_Class_Of(const AcRxClass* type) {
    if (type == nullptr)
        return Frame_Class::Other;
    if (type->isDerivedFrom(AcDbBlockReference::desc()))
        return Frame_Class::Block;
    if (type->isDerivedFrom(AcDbPolyline::desc()) || type->isDerivedFrom(AcDb2dPolyline::desc()) ||
        type->isDerivedFrom(AcDb3dPolyline::desc()))
        return Frame_Class::Polyline;
    return type->isDerivedFrom(AcDbLine::desc()) ? Frame_Class::Line : Frame_Class::Other;
}

// What each copy of a block array measures to, as a reference measures its block: nothing (the
// block holds no entity but invisible ones and attribute definitions: an empty block), a point (it
// holds only references to such blocks, or a dot), or a box. An array of copies that are nothing
// or points is no frame's box but a spread of points; one of copies that are nothing draws nothing
// a fence could find.
enum class Copy_Box { Box, Point, Nothing };

class Array_Copies {
public:
    // A plain reference is answered as Box without being measured. Only arrays are examined, and
    // the answer is remembered by block definition.
    Copy_Box Of(const AcDbBlockReference& reference) {
        if (AcDbMInsertBlock::cast(&reference) == nullptr)
            return Copy_Box::Box;
        // Attributes measure with the reference.
        const std::unique_ptr<AcDbObjectIterator> attributes(reference.attributeIterator());
        if (attributes != nullptr && !attributes->done())
            return Copy_Box::Box;
        // The entry starts as Box and is changed only by a successful measurement, so an array
        // whose block cannot be measured remains a possible frame.
        const auto [at, added] = m_known.try_emplace(reference.blockTableRecord(), Copy_Box::Box);
        if (!added)
            return at->second;
        AcDbExtents contents;
        // The counter is read before and after measuring; a difference means that the walk was cut
        // short and the extents may be incomplete.
        const std::uint64_t cuts = host::WalkCuts();
        Acad::ErrorStatus measured =
            host::DefinitionExtents(reference.blockTableRecord(), AcGeMatrix3d::kIdentity, contents);
        // Contents the work bound left unmeasured are measured apart from the spent budget: the host
        // keeps them for every reference to the block, and its references are still frames.
        if (const host::WorkBudget* work = host::WorkBudget::Current();
            host::WalkCuts() != cuts && work != nullptr && work->Exhausted()) {
            const host::WorkBudget apart(host::kWorkBound, {}, host::WorkBudget::Apart{});
            measured =
                host::DefinitionExtents(reference.blockTableRecord(), AcGeMatrix3d::kIdentity, contents);
        }
        if (measured == Acad::eOk) {
            const AcGePoint3d& low = contents.minPoint();
            const AcGePoint3d& high = contents.maxPoint();
            // A successful measurement with an invalid box means there was nothing to measure. The
            // point test looks at x and y only, so contents that extend only in z are a point as
            // well.
            if (!contents.isValid())
                at->second = Copy_Box::Nothing;
            else if (low.x == high.x && low.y == high.y)
                at->second = Copy_Box::Point;
        }
        return at->second;
    }

private:
    // Each block's answer, asked once.
    std::unordered_map<AcDbObjectId, Copy_Box> m_known;
};

bool Is_Polyline_Entity(const AcDbEntity* entity) {
    return AcDbPolyline::cast(entity) != nullptr || AcDb2dPolyline::cast(entity) != nullptr ||
           AcDb3dPolyline::cast(entity) != nullptr;
}

} // namespace

namespace {

// A running total per thread that is only added to here, so a caller learns about one search by
// comparing the values before and after it.
thread_local std::uint64_t g_Frames_Kept_Unmeasured = 0;

} // namespace

std::uint64_t Frames_Kept_Unmeasured() {
    return g_Frames_Kept_Unmeasured;
}

void Note_Frames_Kept_Unmeasured(std::uint64_t count) {
    g_Frames_Kept_Unmeasured += count;
}

// The text tells the user that the search was cancelled and no drawing was printed, so it belongs
// only where nothing has been plotted yet.
void Tell_Search_Stopped() {
    Print_Failure_Line(CString(L"\n*取消*\n已中断查找图框，未打印任何图纸。"));
}

// Returns 1 with the ids of a selection, 2 when acedSSGet answers RTERROR, which Find_Ranges takes
// as the request to traverse whole spaces, and 0 for a cancelled or empty selection. The ids are
// emptied first, so an earlier selection does not survive a failure.
int Select_Frame_Candidates(const CString& prompt, const CStringArray& types, AcDbObjectIdArray& ids) {
    CString list;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        if (i > 0)
            list += L",";
        list += types[i];
    }
    const auto filter = Toolkit_Selection::Type_Filter(list);
    const CString remove_prompt;
    const wchar_t* prompts[2] = {prompt, remove_prompt};
    ids.removeAll();
    ads_name set = {0, 0};
    const int answer = acedSSGet(L"_:$", prompts, nullptr, filter.get(), set);
    if (answer == RTNORM) {
        Toolkit_Selection::Selection_To_Ids(set, ids);
        return ids.isEmpty() ? 0 : 1;
    }
    return answer == RTERROR ? 2 : 0;
}

// Works on the user's selection, or on whole spaces if nothing was selected, and then numbers the
// ranges by their place in the drawing order. It returns false without ranges when the user
// cancels, when Esc stops the search and when no frame is found.
bool Plot_Range_Set::Find_Ranges() {
    Clear_Ranges();
    // Must come before the recognition, because Hidden_Layers reads what is recorded here.
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    CStringArray types;
    for (const wchar_t* type : {L"LINE", L"LWPOLYLINE", L"POLYLINE", L"insert"})
        types.Add(CString(type));
    AcDbObjectIdArray ids;
    AcDbObjectIdArray order;
    const int answer =
        Select_Frame_Candidates(CString(L"\n选择打印范围：( 回车自动进行模型/布局遍历 )"), types, ids);
    bool looked = true;
    if (answer == 1) {
        Range_Ui().Open_Progress_Window_Max(CString(L"计算图框............"), 10, 1);
        order = ids;
        // The null space marks a selection: no layout is activated, and the other entities of the
        // space are not collected for the blank-frame check.
        looked = Recognise_Frames(*this, ids, AcDbObjectId::kNull);
        Range_Ui().Close_Progress_Window();
    } else if (answer == 2) {
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        if (db == nullptr)
            return false;
        const bool paper = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
        const int choice = Choose_Traversal(paper);
        if (choice < 0)
            return false;
        // Remembered because Recognise_Frames activates each space it works on; the space the user
        // started from is made active again after the loop.
        Traversal_Space = paper ? db->paperSpaceId() : db->modelSpaceId();
        std::vector<AcDbObjectId> spaces;
        // Choice 0 takes model space, 3 the current space and 1 the layouts without model space;
        // other choices take the layouts including model space, in tab order.
        if (choice == 0) {
            spaces.push_back(db->modelSpaceId());
        } else if (choice == 3) {
            spaces.push_back(Traversal_Space);
        } else {
            for (const AcDbObjectId& layout_id : host::LayoutsInTabOrder(*db)) {
                AcDbObjectPointer<AcDbLayout> layout(layout_id, AcDb::kForRead);
                if (layout.openStatus() != Acad::eOk)
                    continue;
                const AcDbObjectId block = layout->getBlockTableRecordId();
                if (choice == 1 && block == db->modelSpaceId())
                    continue;
                spaces.push_back(block);
            }
        }
        Range_Ui().Open_Progress_Window_Max(CString(L"计算图框............"), 10, 1);
        for (const AcDbObjectId& space : spaces) {
            AcDbObjectIdArray space_ids;
            Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(space_ids, space);
            looked = Recognise_Frames(*this, space_ids, space);
            // Leaving the loop rather than the method lets the progress window close and the
            // starting space come back before the stop is reported.
            if (!looked)
                break;
            // The first space's ids become the order list as they are, without a copy.
            if (order.isEmpty())
                order = std::move(space_ids);
            else
                order.append(space_ids);
        }
        Range_Ui().Close_Progress_Window();
        Toolkit_Spaces_Entities::Activate_Block_Layout(Traversal_Space);
    } else {
        return false;
    }
    // Esc while the frames were looked for: no frame is left behind.
    if (!looked) {
        Clear_Ranges();
        Tell_Search_Stopped();
        return false;
    }

    // The first place in the order list of each range's first source entity: the list (every
    // entity of the spaces traversed) is scanned once against the few ids asked for.
    // A bit per hash bucket turns most ids of the list away before the map is searched.
    std::unordered_map<AcDbObjectId, int> positions;
    // The value -1 means "not met yet". Two ranges with the same source entity share one entry,
    // and a range whose source is not in the order list keeps -1.
    positions.reserve(static_cast<std::size_t>(All_Ranges.GetSize()));
    constexpr std::size_t filter_bits = std::size_t{1} << 16;
    std::vector<std::uint64_t> filter(filter_bits / 64);
    // The filter has 65536 bits in 1024 words. An id in bucket 130, for instance, is bit 2 of word
    // 2. Different ids can share a bucket, so a set bit only means that the map has to be asked.
    const auto bucket = [](AcDbObjectId id) { return (std::hash<AcDbObjectId>()(id) >> 3) % filter_bits; };
    for (INT_PTR i = 0; i < All_Ranges.GetSize(); ++i) {
        const AcDbObjectId id = All_Ranges[i]->Source_Ids[0];
        positions.emplace(id, -1);
        filter[bucket(id) / 64] |= std::uint64_t{1} << (bucket(id) % 64);
    }
    for (int i = 0; i < order.length(); ++i) {
        const std::size_t b = bucket(order[i]);
        if ((filter[b / 64] >> (b % 64) & 1) == 0)
            continue;
        // The test for a negative value keeps the first place of an id that occurs more than once
        // in the list.
        if (const auto found = positions.find(order[i]); found != positions.end() && found->second < 0)
            found->second = i;
    }
    double largest = -1.0;
    for (INT_PTR i = 0; i < All_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = All_Ranges[i];
        range->Selection_Order = positions[range->Source_Ids[0]];
        const double area = range->Width * range->Height;
        if (area > largest) {
            largest = area;
            // The size of the largest range becomes the reference; of equal areas the first
            // counts. Converting a double beyond the range of int is undefined, hence the limit at
            // 2147483647.
            Reference_Width = static_cast<int>(std::min(range->Width, 2147483647.0));
            Reference_Height = static_cast<int>(std::min(range->Height, 2147483647.0));
        }
    }
    // Nothing to plot: the batch command that asked ends as failed.
    if (All_Ranges.GetSize() == 0) {
        Print_Failure_Line(CString(L"\n未选择到矩形或图块！！！"));
        return false;
    }
    return true;
}

bool Recognise_Frames(Plot_Range_Set& set, const AcDbObjectIdArray& ids, AcDbObjectId space) {
    // The layout is activated before the view is aligned to the UCS, and both come before any
    // measuring, since the points are compared in UCS coordinates.
    if (!space.isNull())
        Toolkit_Spaces_Entities::Activate_Block_Layout(space);
    Align_View_To_Ucs(g_Ucs_Transform, true);
    Recognition_Steps steps;
    Prepare_Marker_Layer(steps.Marker_Layer);
    Range_List found;
    // The two block lists belong to the set, so a block definition judged in one space is not
    // examined again in the next. When the search is stopped, `found` is still empty and nothing
    // has to be freed.
    if (!Recognise_Frames_Into(found, ids, space, set.Frame_Blocks, set.Non_Frame_Blocks, steps))
        return false;
    set.All_Ranges.Append(found);
    return true;
}

// Adds the frames among ids to `found`, which then owns them. False means the user stopped the
// search; `found` is then unchanged and the ranges made so far are freed.
bool Recognise_Frames_Into(Range_List& found, const AcDbObjectIdArray& ids, AcDbObjectId space,
                           AcDbObjectIdArray& frame_blocks, AcDbObjectIdArray& non_frame_blocks,
                           const Recognition_Steps& steps) {
    const AcDbObjectId layer = steps.Marker_Layer;
    const auto step = [&steps] {
        if (steps.Progress)
            Range_Ui().Step_Progress_Window();
    };
    step();
    Candidate_List candidates;
    Candidate_List lines;
    // A whole space's other entities, for the blank-frame check.
    std::vector<AcDbObjectId> others;
    const bool whole_space = !space.isNull();
    Classify_Selected_Entities(ids, candidates, lines, whole_space ? &others : nullptr);
    Sort_By_Area(candidates, &Temp_Id::Area);

    step();
    // Built after the sort, because its entries are positions in the sorted list.
    const Point_Index index = Candidate_Index(candidates);
    Range_List pending;
    Range_List result;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        // Once 50 ranges are pending they are thinned out and consume the candidates inside them
        // from i on, which spares those the rectangle or border test. The last, unfilled batch
        // skips this step; nested ranges left by it are removed by the later pass over the whole
        // result.
        if (pending.GetSize() >= Pending_Batch) {
            step();
            Remove_Tiny_And_Nested_Ranges(pending);
            Mark_Contents_With(pending, candidates, i, index);
            Move_All(pending, result);
        }
        Temp_Id& candidate = *candidates[i];
        if (candidate.Consumed)
            continue;
        // A polyline that gives no range is not consumed, so its segments can still form a frame
        // with loose lines. Blocks are consumed whatever comes of them.
        if (candidate.Kind == kCandidate_Polyline) {
            if (Range_From_Polyline(candidate, pending, space, layer))
                candidate.Consumed = true;
        } else if (candidate.Kind == kCandidate_Block && g_BPlot_Config.Frame_All_Blocks != 0) {
            Range_From_Block(candidate, pending, space, layer);
            candidate.Consumed = true;
        } else if (candidate.Kind == kCandidate_Block && g_BPlot_Config.Frame_Rect_Blocks != 0) {
            // Goes straight into the result rather than to the pending ranges, so a frame found
            // this way does not consume the candidates inside it.
            Range_From_Bordered_Block(candidate, result, space, layer, frame_blocks, non_frame_blocks);
            candidate.Consumed = true;
        }
    }
    // The candidates taken stay measured until the end, for the blank-frame check, which looks them
    // up in the index in the order it names them.
    const bool blank_check = steps.Remove_Empty && g_BPlot_Config.Frame_Exclude_Blank != 0;
    std::vector<const Temp_Id*> indexed;
    // Copies the pointers while positions in the list still match the index; the next step
    // shortens the list and shifts the positions.
    if (blank_check)
        indexed.assign(candidates.GetData(), candidates.GetData() + candidates.GetSize());
    Candidate_List taken;
    Set_Aside_Consumed(candidates, taken);
    Move_All(pending, result);

    if (g_BPlot_Config.Frame_Loose_Lines != 0) {
        step();
        Remove_Tiny_And_Nested_Ranges(result);
        // The candidates left, then the lines: their segments in that order, without joining the lists.
        Segment_List horizontal;
        Segment_List vertical;
        // What is left among the candidates are polylines that gave no range, since blocks were
        // consumed above whenever one of the block settings let them in.
        Classify_Loose_Lines(result, candidates, horizontal, vertical);
        Classify_Loose_Lines(result, lines, horizontal, vertical);
        step();
        Find_Frames_In_Lines(horizontal, vertical, space, layer, result);
        Delete_Array_Elements(horizontal);
        Delete_Array_Elements(vertical);
    }
    step();
    // Ranges that went through an earlier pass keep their tolerance; those just found in lines get
    // theirs here. This is also the first time ranges of different batches are compared with each
    // other.
    Remove_Tiny_And_Nested_Ranges(result);
    bool looked = true;
    if (blank_check) {
        step();
        looked =
            Remove_Empty_Ranges(result, Space_Entities{&candidates, &taken, &lines,
                                                       whole_space ? &others : nullptr, &index, &indexed});
    }
    // The frames of a search the user stopped go, their markers with them.
    if (looked) {
        // Counted after the nested and blank ranges have gone, so only frames that are handed over
        // add to the total.
        for (INT_PTR i = 0; i < result.GetSize(); ++i)
            if (result[i]->Own_Box)
                Note_Frames_Kept_Unmeasured(1);
        found.Append(result);
    } else
        Delete_Array_Elements(result);
    Delete_Array_Elements(candidates);
    Delete_Array_Elements(taken);
    Delete_Array_Elements(lines);
    return looked;
}

// Opens each entity once and sorts it by class, visibility and layer into a candidate, a line or
// neither. When `others` is given, it collects what a blank-frame check must also know: visible
// entities that became no candidate, and block references even if they did.
void Classify_Selected_Entities(const AcDbObjectIdArray& ids, Candidate_List& candidates,
                                Candidate_List& lines, std::vector<AcDbObjectId>* others) {
    const Id_Set hidden = Hidden_Layers();
    const bool blocks = g_BPlot_Config.Frame_All_Blocks != 0 || g_BPlot_Config.Frame_Rect_Blocks != 0;
    Class_Kinds<Frame_Class> classes(Frame_Class_Of);
    // Room for every entity at the first of each list's records, instead of growing by copying.
    candidates.SetSize(candidates.GetSize(), ids.length());
    lines.SetSize(lines.GetSize(), ids.length());
    if (others != nullptr)
        others->reserve(others->size() + static_cast<std::size_t>(ids.length()));
    Array_Copies arrays;
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const Frame_Class type = classes.Of(*entity);
        const bool visible = entity->visibility() == AcDb::kVisible;
        int kind = -1;
        const Copy_Box copies =
            type == Frame_Class::Block ? arrays.Of(*static_cast<AcDbBlockReference*>(entity)) : Copy_Box::Box;
        if (type == Frame_Class::Block) {
            // Whatever its visibility and layer: what the sheet shows is the plot's business.
            kind = blocks && copies == Copy_Box::Box ? kCandidate_Block : -1;
        } else if (type == Frame_Class::Other || !visible || hidden.count(entity->layerId()) != 0) {
            kind = -1;
        } else if (type == Frame_Class::Polyline) {
            kind = kCandidate_Polyline;
        } else if (g_BPlot_Config.Frame_Loose_Lines != 0) {
            kind = kCandidate_Line;
        }
        // Measured while it is open rather than opened again. Without a UCS a line measures to
        // its own box, asked of it directly: most entities of a drawing are lines.
        AcDbExtents extents;
        bool own_box = false;
        if (kind == kCandidate_Line && !g_Ucs_Transform.Active) {
            // A line that cannot be measured gets the empty box, which Make_Candidate refuses.
            if (entity->getGeomExtents(extents) != Acad::eOk)
                extents = AcDbExtents();
        } else if (kind >= 0) {
            // The counter moves if measuring this entity fell back to its own box. The candidate
            // remembers that and passes it on to its range, so that such frames can be counted at
            // the end.
            const std::uint64_t own_boxes = Own_Box_Measurings();
            extents = Entity_Extents(entity);
            own_box = Own_Box_Measurings() != own_boxes;
        }
        AcGePoint3d start;
        AcGePoint3d end;
        if (kind == kCandidate_Line) {
            const auto* line = static_cast<const AcDbLine*>(entity);
            start = line->startPoint();
            end = line->endPoint();
        }
        entity->close();
        const bool made =
            kind >= 0 && Make_Candidate(kind, id, extents, kind == kCandidate_Line ? lines : candidates);
        if (made && kind == kCandidate_Line) {
            // For a line the two points become its true ends instead of the box corners, which
            // would not tell which diagonal it follows. A line drawn from (100, 5) to (0, 5) has
            // Min_Point at x = 100, so code that expects a minimum has to look at Line_Ends first.
            Temp_Id& record = *lines[lines.GetSize() - 1];
            record.Min_Point = start;
            record.Max_Point = end;
            record.Line_Ends = true;
        } else if (made) {
            candidates[candidates.GetSize() - 1]->Own_Box = own_box;
        }
        // A fence finds a reference by all it draws, more than its candidate's box holds.
        if (others != nullptr && visible && copies != Copy_Box::Nothing &&
            (!made || type == Frame_Class::Block))
            others->push_back(id);
    }
}

// Returns false and leaves the list alone if the entity is of no use. On true the new record is
// the last of the list, where Classify_Selected_Entities picks it up to complete it.
bool Make_Candidate(int kind, AcDbObjectId entity, const AcDbExtents& extents, Candidate_List& list) {
    const double dx = extents.maxPoint().x - extents.minPoint().x;
    const double dy = extents.maxPoint().y - extents.minPoint().y;
    // An entity with nothing to measure has the empty (inverted) box.
    if (!(dx >= 0.0 && dy >= 0.0))
        return false;
    // A line flat in x or y is kept whatever its length: only slanted lines need it.
    if (kind == kCandidate_Line && dx != 0.0 && dy != 0.0) {
        // A line is refused if it leans by more than 0.2 percent of its length: at length 1000 a
        // rise of 1.5 is accepted and a rise of 3 is not.
        const double length = extents.minPoint().distanceTo(extents.maxPoint());
        if (dx > 0.002 * length && dy > 0.002 * length)
            return false;
    }
    auto* candidate = new Temp_Id;
    candidate->Kind = kind;
    candidate->Entity = entity;
    candidate->Extents = extents;
    candidate->Min_Point = AcGePoint3d(extents.minPoint().x, extents.minPoint().y, 0.0);
    candidate->Max_Point = AcGePoint3d(extents.maxPoint().x, extents.maxPoint().y, 0.0);
    // Scaled by a thousandth in each direction: a box of 841 x 594 gives about 0.4996. Lines count
    // as zero.
    candidate->Area = kind == kCandidate_Line ? 0.0 : dy * 0.001 * dx * 0.001;
    list.Add(candidate);
    return true;
}

// Returning false leaves the candidate unconsumed, so its segments are still available to the
// search in loose lines.
bool Range_From_Polyline(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, candidate.Entity, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool rectangle = Is_Rectangle_Polyline(entity);
    entity->close();
    if (!rectangle)
        return false;
    auto range = std::make_unique<Plot_Drawing1>();
    range->Kind = kRange_Polyline;
    range->Source_Ids[0] = candidate.Entity;
    range->Owner_Space = space;
    if (!range->Set_Extents(layer, candidate.Extents, 1.0))
        return false;
    // Polylines go to the front of the pending ranges and blocks to the end. Where both have the
    // same box, Nesting_Test marks the earlier one, so within the batch the block is the one that
    // stays.
    list.InsertAt(0, range.release());
    return true;
}

void Range_From_Block(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer) {
    double scale = 1.0;
    {
        AcDbObjectPointer<AcDbBlockReference> reference(candidate.Entity, AcDb::kForRead);
        if (reference.openStatus() != Acad::eOk)
            return;
        // A mirrored reference has a negative factor; only the size matters, so -100 counts as
        // 100.
        scale = std::fabs(reference->scaleFactors().sx);
    }
    auto range = std::make_unique<Plot_Drawing1>();
    range->Kind = kRange_Block;
    range->Source_Ids[0] = candidate.Entity;
    range->Owner_Space = space;
    range->Own_Box = candidate.Own_Box;
    // A refused box adds nothing to the list, and the range is freed by its owner.
    // Range_From_Bordered_Block recognises this case by the unchanged length of the list.
    if (range->Set_Extents(layer, candidate.Extents, scale))
        list.Add(range.release());
}

// The first reference to a definition is examined for a border, and the answer goes into one of
// the two lists for the references that follow. A definition already known as a frame gives a
// range at once, and one known not to be a frame is dropped.
void Range_From_Bordered_Block(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer,
                               AcDbObjectIdArray& frame_blocks, AcDbObjectIdArray& non_frame_blocks) {
    AcDbObjectId definition;
    bool dynamic = false;
    bool bordered = false;
    {
        AcDbObjectPointer<AcDbBlockReference> reference(candidate.Entity, AcDb::kForRead);
        if (reference.openStatus() != Acad::eOk)
            return;
        definition = reference->blockTableRecord();
        if (frame_blocks.contains(definition)) {
            reference.close();
            Range_From_Block(candidate, list, space, layer);
            return;
        }
        if (non_frame_blocks.contains(definition))
            return;
        {
            AcDbObjectPointer<AcDbBlockTableRecord> record(definition, AcDb::kForRead);
            // A definition that cannot be opened is treated as not dynamic, so its answer is
            // remembered.
            dynamic = record.openStatus() == Acad::eOk && record->isDynamicBlock();
        }
        const AcDbExtents box = Entity_Extents_Options(reference.object(), false, true);
        Transform_Stack stack;
        bordered = Block_Has_Border(reference.object(), box.minPoint(), box.maxPoint(), stack);
    }
    if (bordered) {
        const INT_PTR before = list.GetSize();
        Range_From_Block(candidate, list, space, layer);
        // Remembered only if a range was really made, so a reference whose box was refused does
        // not decide for the others. Dynamic blocks enter neither list, and each of their
        // references is examined by itself.
        if (list.GetSize() > before && !dynamic)
            frame_blocks.append(definition);
    } else if (!dynamic) {
        non_frame_blocks.append(definition);
    }
}

namespace {

// Block_Has_Border along the path of definitions walked: a definition that holds a reference to
// one on the path, directly or further down, ends the descent there.
bool Border_In_Block(const AcDbBlockReference* reference, const AcGePoint3d& box_min,
                     const AcGePoint3d& box_max, Transform_Stack& stack, Block_Path& path) {
    if (reference == nullptr)
        return false;
    const Block_Path_Step step(path, reference->blockTableRecord());
    if (!step.Entered())
        return false;
    // From here to the pop at the end there must be no early return, or the transform would stay
    // on the stack and displace everything the caller tests afterwards.
    stack.push_back(reference->blockTransform());
    // The tolerance follows the size of the box: 841 x 594 gives 1435 / 1500, about 0.96.
    const double f = ((box_max.x - box_min.x) + (box_max.y - box_min.y)) / 1500.0;
    const Id_Set hidden = Hidden_Layers();
    const AcGePoint3d corners[4][2] = {
        {AcGePoint3d(box_min.x, box_min.y, 0), AcGePoint3d(box_min.x, box_max.y, 0)},
        {AcGePoint3d(box_max.x, box_min.y, 0), AcGePoint3d(box_max.x, box_max.y, 0)},
        {AcGePoint3d(box_min.x, box_max.y, 0), AcGePoint3d(box_max.x, box_max.y, 0)},
        {AcGePoint3d(box_min.x, box_min.y, 0), AcGePoint3d(box_max.x, box_min.y, 0)},
    };
    // Belongs to this level alone. The four sides have to be drawn by entities of one definition;
    // a side in a nested block does not complete three sides drawn outside it.
    bool covered[4] = {false, false, false, false};
    const auto same = [f](const AcGePoint3d& a, const AcGePoint3d& b) {
        return Near(a.x, b.x, f) && Near(a.y, b.y, f);
    };
    const auto cover = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
        // A side is covered by a single segment from corner to corner, in either direction. Two
        // segments that meet halfway along a side do not cover it.
        for (int side = 0; side < 4; ++side) {
            if ((same(a, corners[side][0]) && same(b, corners[side][1])) ||
                (same(b, corners[side][0]) && same(a, corners[side][1])))
                covered[side] = true;
        }
        return covered[0] && covered[1] && covered[2] && covered[3];
    };
    bool result = false;
    AcDbObjectPointer<AcDbBlockTableRecord> record(reference->blockTableRecord(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (record.openStatus() == Acad::eOk && record->newIterator(raw) == Acad::eOk) {
        std::unique_ptr<AcDbBlockTableRecordIterator> walk(raw);
        for (walk->start(); !walk->done() && !result; walk->step()) {
            AcDbEntity* entity = nullptr;
            if (walk->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            // What does not show cannot be a border. The entity must be closed before going on,
            // since the loop's own close is skipped.
            if (AcDbWipeout::cast(entity) != nullptr || entity->visibility() != AcDb::kVisible ||
                hidden.count(entity->layerId()) != 0) {
                entity->close();
                continue;
            }
            if (const AcDbBlockReference* nested = AcDbBlockReference::cast(entity)) {
                result = Border_In_Block(nested, box_min, box_max, stack, path);
            } else if (Is_Polyline_Entity(entity)) {
                AcGePoint3d rect_min, rect_max;
                AcGePoint3dArray vertices;
                if (Polyline_Rectangle_Test(entity, true, stack, rect_min, rect_max, vertices) &&
                    same(rect_min, box_min) && same(rect_max, box_max)) {
                    result = true;
                } else {
                    // The rectangle test leaves no vertices if it got fewer than four points, so
                    // they are read here. Its vertices have not been through the block transforms,
                    // which is why the stack is applied to them below.
                    if (vertices.length() == 0) {
                        Polyline_World_Points(entity, vertices, true);
                    }
                    for (int i = 0; i + 1 < vertices.length() && !result; ++i)
                        result = cover(To_Ucs(Through_Stack(stack, vertices[i])),
                                       To_Ucs(Through_Stack(stack, vertices[i + 1])));
                }
            } else if (const AcDbLine* line = AcDbLine::cast(entity)) {
                result = cover(To_Ucs(Through_Stack(stack, line->startPoint())),
                               To_Ucs(Through_Stack(stack, line->endPoint())));
            }
            entity->close();
        }
    }
    stack.pop_back();
    return result;
}

} // namespace

// Starts with an empty path. Transforms already on the stack are applied outside the reference's
// own, and the stack is returned as it came.
bool Block_Has_Border(const AcDbBlockReference* reference, const AcGePoint3d& box_min,
                      const AcGePoint3d& box_max, Transform_Stack& stack) {
    Block_Path path;
    return Border_In_Block(reference, box_min, box_max, stack, path);
}

bool Is_Rectangle_Polyline(const AcDbEntity* polyline) {
    AcGePoint3d box_min, box_max;
    AcGePoint3dArray vertices;
    return Polyline_Rectangle_Test(polyline, false, Transform_Stack(), box_min, box_max, vertices);
}

// True for a polyline whose four sides run along the UCS axes, with its box in UCS coordinates.
// The box is set only on success, but vertices are also filled for a failed polyline of four or
// more points, untransformed and with the first one repeated if it is closed; Border_In_Block uses
// them to test the segments singly.
bool Polyline_Rectangle_Test(const AcDbEntity* polyline, bool apply_stack, const Transform_Stack& stack,
                             AcGePoint3d& box_min, AcGePoint3d& box_max, AcGePoint3dArray& vertices) {
    vertices.removeAll();
    AcGePoint3dArray points;
    if (!Polyline_World_Points(polyline, points, false) || points.length() < 4)
        return false;
    AcGePoint3dArray cleaned;
    // Of two neighbouring points closer than 1e-5 the later one stays, so doubled vertices do not
    // spoil the count of corners. The last point is not compared with the first, which is why five
    // points are accepted below.
    for (int i = 0; i < points.length(); ++i) {
        if (i + 1 < points.length() && points[i].distanceTo(points[i + 1]) < 1e-5)
            continue;
        cleaned.append(points[i]);
    }
    const AcDbPolyline* light = AcDbPolyline::cast(polyline);
    const AcDbCurve* curve = AcDbCurve::cast(polyline);
    const bool closed = curve != nullptr && curve->isClosed();
    vertices = cleaned;
    if (closed && cleaned.length() > 0)
        vertices.append(cleaned[0]);
    if (cleaned.length() != 4 && cleaned.length() != 5)
        return false;
    AcGePoint3d p[5];
    for (int i = 0; i < cleaned.length(); ++i)
        p[i] = To_Ucs(apply_stack ? Through_Stack(stack, cleaned[i]) : cleaned[i]);
    // The first and third corners must differ in both directions, which rules out a polyline
    // folded onto a line.
    const double dx = std::fabs(p[2].x - p[0].x);
    const double dy = std::fabs(p[2].y - p[0].y);
    if (!(dx > 1e-5 && dy > 1e-5))
        return false;
    // A thousandth of width plus height: 420 x 297 allows deviations just under 0.717.
    const double w = (dx + dy) / 1000.0;
    // A light polyline has to return to its start: either it is flagged closed and has four
    // corners, or it has a fifth point on the first one, within the tolerance.
    if (light != nullptr) {
        const bool ok = (closed && cleaned.length() == 4) ||
                        (cleaned.length() == 5 && Near(p[4].x, p[0].x, w) && Near(p[4].y, p[0].y, w));
        if (!ok)
            return false;
    }
    // The index wraps, so the side from the fourth corner back to the first is tested as well. A
    // rectangle turned against the UCS fails here.
    for (int i = 0; i < 4; ++i) {
        const AcGePoint3d& a = p[i];
        const AcGePoint3d& b = p[(i + 1) % 4];
        if (!(std::fabs(a.x - b.x) < w || std::fabs(a.y - b.y) < w))
            return false;
    }
    box_min.set(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}), 0.0);
    box_max.set(std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y}), 0.0);
    return true;
}

void Remove_Tiny_And_Nested_Ranges(Range_List& list) {
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Plot_Drawing1* range = list[i];
        // A negative tolerance marks a range not looked at yet, so repeated passes over a list
        // prepare only the new ones. A range whose shorter side is under 0.001 is deleted;
        // otherwise the tolerance is a hundredth of that side, 2.1 for 210 x 297.
        if (range->Nesting_Tolerance < 0.0) {
            const double s = std::min(range->Max_X - range->Min_X, range->Max_Y - range->Min_Y);
            if (s < 0.001) {
                delete range;
                continue;
            }
            range->Nesting_Tolerance = s * 0.01;
        }
        list[kept++] = range;
    }
    list.SetSize(kept);
    if (list.GetSize() > Pairwise_Limit) {
        Split_Pass(list, 0);
    } else {
        Pairwise_Pass(list);
        Delete_Marked(list);
    }
}

void Mark_Range_Contents(Range_List& ranges, Candidate_List& candidates, INT_PTR first) {
    // The index has to be built and used before the compaction, which shifts the positions it
    // holds.
    Mark_Contents_With(ranges, candidates, first, Candidate_Index(candidates));
    Compact_Consumed_Entities(candidates, first);
}

// Deletes the consumed records from first on and closes the gaps. Records before first stay even
// if consumed, so positions below it remain valid; a negative first counts as 0.
void Compact_Consumed_Entities(Candidate_List& list, INT_PTR first) {
    INT_PTR kept = std::max<INT_PTR>(first, 0);
    for (INT_PTR i = kept; i < list.GetSize(); ++i) {
        Temp_Id* candidate = list[i];
        if (candidate->Consumed)
            delete candidate;
        else
            list[kept++] = candidate;
    }
    list.SetSize(kept);
}

bool Is_Empty_Selection(const AcDbObjectIdArray& ids) {
    if (ids.isEmpty())
        return true;
    if (ids.length() > 1)
        return false;
    // The pointer opens only an object of the marker class, so a selection of just one marker
    // counts as empty. A single id of another class, or one that cannot be opened, counts as
    // content.
    AcDbObjectPointer<Temp_PlotRec> marker(ids[0], AcDb::kForRead);
    return marker.openStatus() == Acad::eOk;
}

bool Remove_Empty_Ranges(Range_List& list, const Space_Entities& space) {
    // On a stop the list keeps its ranges, some perhaps already marked, and the caller has to free
    // them.
    if (!Mark_Blank_Ranges(Examined_Ranges_In_View(list), list, space))
        return false;
    Delete_Marked(list);
    return true;
}

void Remove_Unused_Marker_Layer() {
    Toolkit_Layers::Erase_Layer_If_Unused(CString(Marker_Layer_Name));
}
