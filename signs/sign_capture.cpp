/*
 * Turns curves picked in the drawing into the loops of a signature. Each curve is cut into
 * straight segments in the XY plane; collinear ones that touch or overlap are joined, and the
 * result is chained end to end into closed loops, first within 1e-5 and then, for what stayed
 * open, within a gap taken from the shortest segment left. Small loops are enlarged, then sorted
 * into outlines and holes by subtracting their regions from one another. A capture over the
 * segment limits is refused before merging, so no shortened outline gets through.
 */
#include "signs/sign_capture.h"

#include "host/db/entities/curve.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/region.h"
#include "host/db/entities/spline.h"
#include "host/db/open.h"
#include "host/ed/command_line.h"
#include "host/ge/extents.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"
#include "signs/sign_library.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A loop of n segments has n + 1 points and at least 3 segments: the capped segments never make
// more loops or vertices than a signature entity files.
static_assert(Max_Capture_Segments + Max_Capture_Segments / 3 <= Max_Sign_Vertices);

namespace {

// Segments beyond which merging shows its advance.
constexpr std::size_t Merge_Progress_Threshold = 1000;

AcGePoint3d Flat(AcGePoint3d point) {
    point.z = 0.0;
    return point;
}

double Length(const Sign_Segment& segment) {
    return segment.Start.distanceTo(segment.End);
}

// The direction from `from` to `to` as a unit vector, or `fallback` when they nearly coincide.
AcGeVector3d Unit_Or(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& fallback) {
    // Coinciding points have no direction of their own. With the line's direction as fallback, the
    // merge counts a segment end that lies on a.Start as being on the line.
    const AcGeVector3d v = to - from;
    return v.length() < 1e-6 ? fallback : v.normal();
}

// True when the boxes of the two segments lie more than the joining tolerance apart.
bool Apart(const Sign_Segment& a, const Sign_Segment& b) {
    constexpr double reach = 1e-5;
    // A gap on one axis is enough. The reach equals the point tolerance of the capture, so ends
    // that count as touching are not ruled out here.
    return std::min(b.Start.x, b.End.x) > std::max(a.Start.x, a.End.x) + reach ||
           std::min(a.Start.x, a.End.x) > std::max(b.Start.x, b.End.x) + reach ||
           std::min(b.Start.y, b.End.y) > std::max(a.Start.y, a.End.y) + reach ||
           std::min(a.Start.y, a.End.y) > std::max(b.Start.y, b.End.y) + reach;
}

struct Box {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// Needs at least one point, as the first one starts the box; To_Shapes passes only loops of three
// points or more.
Box Box_Of(const AcGePoint3dArray& points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < points.length(); ++i) {
        box.min_x = std::min(box.min_x, points[i].x);
        box.min_y = std::min(box.min_y, points[i].y);
        box.max_x = std::max(box.max_x, points[i].x);
        box.max_y = std::max(box.max_y, points[i].y);
    }
    return box;
}

// Boxes that merely touch do not count as disjoint, so such loops still go through the region
// subtraction.
bool Disjoint(const Box& a, const Box& b) {
    return a.min_x > b.max_x || b.min_x > a.max_x || a.min_y > b.max_y || b.min_y > a.max_y;
}

// The region of a loop, through a temporary closed polyline of its points; null when the loop
// bounds no area.
std::unique_ptr<AcDbRegion> Region_Of(const AcGePoint3dArray& loop) {
    AcDbPolyline polyline;
    // Chain_Loops ends a loop with its start point again. The closed polyline draws that last side
    // itself, so the repeated point is left out.
    const int count =
        loop.length() > 1 && loop[0].isEqualTo(loop[loop.length() - 1]) ? loop.length() - 1 : loop.length();
    for (int i = 0; i < count; ++i)
        polyline.addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(loop[i].x, loop[i].y), 0.0);
    polyline.setClosed(true);
    AcDbVoidPtrArray curves;
    curves.append(&polyline);
    AcDbVoidPtrArray regions;
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.isEmpty())
        return nullptr;
    // The created regions belong to the caller: the first is handed on and the others are deleted
    // here.
    std::unique_ptr<AcDbRegion> first(static_cast<AcDbRegion*>(regions[0]));
    for (int i = 1; i < regions.length(); ++i)
        delete static_cast<AcDbRegion*>(regions[i]);
    return first;
}

// Subtraction changes the region it works on, so To_Shapes works on copies and keeps its own
// regions whole for the loops still to come.
std::unique_ptr<AcDbRegion> Copy_Region(const AcDbRegion& region) {
    return std::unique_ptr<AcDbRegion>(static_cast<AcDbRegion*>(region.clone()));
}

double Area_Of(const AcDbRegion& region) {
    double area = 0.0;
    region.getArea(area);
    return area;
}

// Closes the progress window on every way out of the outline pick.
class Progress_Closer {
public:
    explicit Progress_Closer(Sign_Capture_Ui& ui) : m_ui(ui) {}
    // Runs even when no window was opened, as after a refused capture, so Close_Progress has to
    // accept that. Merging and To_Shapes can also each open a window with no close between them.
    ~Progress_Closer() { m_ui.Close_Progress(); }
    Progress_Closer(const Progress_Closer&) = delete;
    Progress_Closer& operator=(const Progress_Closer&) = delete;

private:
    Sign_Capture_Ui& m_ui;
};

} // namespace

// Every segment enters the list here, with z set to 0 and longer than the point tolerance.
// Chain_Loops relies on that length: a shorter segment would count as a closed loop by itself. At
// the limit the segment is dropped and Over_Cap is set, and the caller has to refuse the whole
// capture.
void Segment_List::Add_Segment(const AcGeTol& tol, AcGePoint3d start, AcGePoint3d end) {
    start = Flat(start);
    end = Flat(end);
    if (start.distanceTo(end) <= tol.equalPoint())
        return;
    if (Segments.size() >= static_cast<std::size_t>(Max_Capture_Segments)) {
        Over_Cap = true;
        return;
    }
    Segments.push_back({start, end});
}

void Segment_List::Add_Line(const AcGeTol& tol, const AcDbLine& line) {
    Add_Segment(tol, line.startPoint(), line.endPoint());
}

// Exploding gives lines and arcs as new entities that belong to this method. Straight pieces
// become one segment each, curved ones are divided by the step, and the pieces are deleted at the
// end whether or not the explode succeeded.
void Segment_List::Add_Polyline(const AcGeTol& tol, double step, const AcDbPolyline& polyline) {
    AcDbVoidPtrArray pieces;
    if (polyline.explode(pieces) == Acad::eOk) {
        for (int i = 0; i < pieces.length(); ++i) {
            auto* piece = static_cast<AcDbEntity*>(pieces[i]);
            if (const AcDbLine* line = AcDbLine::cast(piece))
                Add_Line(tol, *line);
            else if (const AcDbCurve* curve = AcDbCurve::cast(piece))
                Add_Curve(tol, step, *curve);
        }
    }
    Db_Toolkit::Delete_Exploded_Entities(pieces);
}

// Divides the curve's parameter range evenly and joins the points by segments. The count is the
// length over the step, cut to a whole number: length 20.5 at step 1 gives 20 pieces. It is at
// least 2, at least 12 for a closed curve, and starts from 5 when there is no step. A curve whose
// data cannot be read adds nothing.
void Segment_List::Add_Curve(const AcGeTol& tol, double step, const AcDbCurve& curve) {
    AcGePoint3d start_point;
    AcGePoint3d end_point;
    double start = 0.0;
    double end = 0.0;
    double length = 0.0;
    if (curve.getStartPoint(start_point) != Acad::eOk || curve.getEndPoint(end_point) != Acad::eOk ||
        curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk ||
        curve.getDistAtParam(end, length) != Acad::eOk)
        return;
    const bool ends_meet =
        start_point.x == end_point.x && start_point.y == end_point.y && start_point.z == end_point.z;
    // An open curve whose ends coincide is left out; a closed one, such as a full circle, goes on.
    if (ends_meet && !curve.isClosed())
        return;
    double pieces = 5;
    if (step > 0.0)
        pieces = std::max(2.0, std::trunc(length / step));
    if (curve.isClosed() && pieces < 12)
        pieces = 12;
    // Limited before the conversion to int, which is undefined for a value that does not fit.
    // Over_Cap makes the caller refuse the capture, so the coarser division is not used.
    if (!(pieces <= Max_Curve_Pieces)) {
        pieces = Max_Curve_Pieces;
        Over_Cap = true;
    }
    const int n = static_cast<int>(pieces);
    AcGePoint3d from = start_point;
    curve.getPointAtParam(start, from);
    for (int i = 0; i < n; ++i) {
        AcGePoint3d to;
        if (curve.getPointAtParam(start + (end - start) * (i + 1) / n, to) != Acad::eOk)
            return;
        Add_Segment(tol, from, to);
        from = to;
    }
}

// Like Add_Curve, but the number of control points is the lower limit, so that a short, strongly
// bent spline keeps its form: 6 control points at step 1 give 6 pieces for length 4 and 30 for
// length 30.
void Segment_List::Add_Spline(const AcGeTol& tol, double step, const AcDbSpline& spline) {
    double start = 0.0;
    double end = 0.0;
    double length = 0.0;
    if (spline.getStartParam(start) != Acad::eOk || spline.getEndParam(end) != Acad::eOk ||
        spline.getDistAtParam(end, length) != Acad::eOk)
        return;
    double pieces = spline.numControlPoints();
    if (step > 0.0)
        pieces = std::max(pieces, std::trunc(length / step));
    if (!(pieces <= Max_Curve_Pieces)) {
        pieces = Max_Curve_Pieces;
        Over_Cap = true;
    }
    const int n = static_cast<int>(pieces);
    if (n < 1)
        return;
    AcGePoint3d from;
    if (spline.getPointAtParam(start, from) != Acad::eOk)
        return;
    for (int i = 1; i <= n; ++i) {
        AcGePoint3d to;
        if (spline.getPointAtParam(start + i * (end - start) / n, to) != Acad::eOk)
            return;
        Add_Segment(tol, from, to);
        from = to;
    }
}

// Joins each segment with later ones on the same line until no more fit, so that doubled or
// overlapping edges do not mislead the chaining. The joined segment replaces the earlier one and
// the later one is erased; the order of the others stays.
void Segment_List::Merge_Collinear(const AcGeTol& tol, Sign_Capture_Ui& ui) {
    const std::size_t starting = Segments.size();
    const bool progress = starting > Merge_Progress_Threshold;
    if (progress)
        ui.Open_Progress(CString(L"签名边界直线整理......"), static_cast<int>(starting));
    for (std::size_t i = 0; i + 1 < Segments.size(); ++i) {
        if (progress)
            ui.Step_Progress();
        Sign_Segment& a = Segments[i];
        AcGeVector3d d = Unit_Or(a.Start, a.End, AcGeVector3d::kXAxis);
        for (std::size_t k = i + 1; k < Segments.size();) {
            const Sign_Segment& b = Segments[k];
            // Segments that neither touch nor overlap cannot be joined, whatever their directions.
            if (Apart(a, b)) {
                ++k;
                continue;
            }
            const AcGeVector3d to_start = Unit_Or(a.Start, b.Start, d);
            const AcGeVector3d to_end = Unit_Or(a.Start, b.End, d);
            // Both ends of b must lie in the direction of a as seen from a.Start, so a parallel
            // segment beside the line is not joined.
            if (!to_start.isParallelTo(d, tol) || !to_end.isParallelTo(d, tol)) {
                ++k;
                continue;
            }
            const std::pair<AcGePoint3d, AcGePoint3d> pairs[] = {{a.Start, b.Start}, {a.Start, b.End},
                                                                 {a.End, b.Start},   {a.End, b.End},
                                                                 {a.Start, a.End},   {b.Start, b.End}};
            // The joined segment runs between the two ends farthest apart among the four. Segments
            // from 0 to 4 and from 3 to 6 on one line become 0 to 6.
            std::pair<AcGePoint3d, AcGePoint3d> farthest{a.Start, a.End};
            double largest = 0.0;
            for (const auto& pair : pairs) {
                const double distance = pair.first.distanceTo(pair.second);
                if (distance > largest) {
                    largest = distance;
                    farthest = pair;
                }
            }
            // A span longer than both segments together means a gap between them, and joining
            // would draw an edge that is not there.
            if (largest > Length(a) + Length(b) + 1e-5) {
                ++k;
                continue;
            }
            a.Start = farthest.first;
            a.End = farthest.second;
            d = Unit_Or(a.Start, a.End, d);
            Segments.erase(Segments.begin() + static_cast<std::ptrdiff_t>(k));
            // The longer segment may now reach ones passed over before, so the search starts again
            // behind it. The reference a stays valid, since only elements after it are erased.
            k = i + 1;
        }
    }
    if (Segments.size() < starting)
        acutPrintf(L"\n签名图形中原来的%d条直线被合并为%d条直线\n", static_cast<int>(starting),
                   static_cast<int>(Segments.size()));
}

// Empties this list: closed chains go to loops, and of each chain that stays open only its first
// segment goes to rest. Its other segments return to the list for another try, so each round uses
// up at least one segment and the work ends. The tolerance must be less than every segment's
// length.
void Segment_List::Chain_Loops(Segment_List& rest, Loop_List& loops, double tolerance) {
    while (!Segments.empty()) {
        const Sign_Segment first = Segments.front();
        Segments.erase(Segments.begin());
        rest.Segments.push_back(first);
        const AcGePoint3d start = first.Start;
        AcGePoint3d end = first.End;
        AcGePoint3dArray loop;
        loop.append(start);
        loop.append(end);
        std::vector<Sign_Segment> taken;
        for (std::size_t at = 0; at < Segments.size();) {
            const Sign_Segment segment = Segments[at];
            bool matched = true;
            // A segment may be met from either end. With A from (0,0) to (1,0), B from (1,1) to
            // (0,0) and C from (1,1) to (1,0), B fits nothing at first, C is taken backwards and B
            // then closes the loop.
            if (end.distanceTo(segment.Start) < tolerance)
                end = segment.End;
            else if (end.distanceTo(segment.End) < tolerance)
                end = segment.Start;
            else
                matched = false;
            if (matched)
                loop.append(end);
            if (end.distanceTo(start) < tolerance) {
                taken.push_back(segment);
                Segments.erase(Segments.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
            if (!matched) {
                ++at;
                continue;
            }
            taken.push_back(segment);
            Segments.erase(Segments.begin() + static_cast<std::ptrdiff_t>(at));
            // The chain has a new end, so segments that did not fit before are tried again.
            at = 0;
        }
        if (end.distanceTo(start) < tolerance) {
            // The last point may miss the start by up to the tolerance. It is set equal to the
            // start, so that Region_Of recognises the repeated point. The first segment, put into
            // rest beforehand, is taken out again.
            loop[loop.length() - 1] = start;
            loops.Loops.push_back(loop);
            rest.Segments.pop_back();
        } else {
            Segments.insert(Segments.end(), taken.begin(), taken.end());
        }
    }
}

double Segment_List::Shortest_Length() const {
    if (Segments.empty())
        return 0.0;
    double shortest = Length(Segments.front());
    for (const Sign_Segment& segment : Segments)
        shortest = std::min(shortest, Length(segment));
    return shortest;
}

// Tries each loop as an outline and subtracts the others from it. For a 10 by 10 square around a 4
// by 4 one, the area falls from 100 to 84, so the inner loop joins as a hole (flag 0) beside the
// outline (flag 1). If the inner loop comes first, subtracting the outer one leaves nothing; it is
// dropped for now and picked up when the outer loop's turn comes. New shapes are appended, moved
// by the base point. False when no loop bounds an area.
bool Loop_List::To_Shapes(CTypedPtrArray<CObArray, MyShape*>& shapes, double base_x, double base_y,
                          Sign_Capture_Ui& ui) {
    // One region per loop; a loop that bounds no area is dropped, so regions and loops keep one
    // index.
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    std::vector<AcGePoint3dArray> kept;
    for (const AcGePoint3dArray& loop : Loops) {
        std::unique_ptr<AcDbRegion> region = loop.length() >= 3 ? Region_Of(loop) : nullptr;
        if (!region)
            continue;
        regions.push_back(std::move(region));
        kept.push_back(loop);
    }
    // Loops, regions and boxes are read by one index below, so the dropped loops must go from this
    // list too.
    Loops = std::move(kept);
    if (regions.empty()) {
        acutPrintf(L"\n签名边线不封闭或签名边线不在X-Y平面内!\n");
        return false;
    }
    const int count = static_cast<int>(regions.size());
    ui.Open_Progress(CString(L"签名边界计算......"), count);
    std::vector<Box> boxes;
    for (const AcGePoint3dArray& loop : Loops)
        boxes.push_back(Box_Of(loop));
    std::vector<bool> used(regions.size(), false);
    const int first_new = static_cast<int>(shapes.GetSize());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        ui.Step_Progress();
        if (used[i])
            continue;
        std::unique_ptr<AcDbRegion> outer = Copy_Region(*regions[i]);
        double area = Area_Of(*outer);
        CTypedPtrArray<CObArray, MyShape*> loop_shapes;
        Append_Shape(Loops[i], 1, loop_shapes);
        std::vector<std::size_t> taken{i};
        for (std::size_t j = 0; j < regions.size(); ++j) {
            // A loop whose box lies apart from this one's cannot take area away from it.
            if (j == i || used[j] || Disjoint(boxes[i], boxes[j]))
                continue;
            std::unique_ptr<AcDbRegion> cut = Copy_Region(*regions[j]);
            if (outer->booleanOper(AcDb::kBoolSubtract, cut.get()) != Acad::eOk)
                continue;
            const double left = Area_Of(*outer);
            // The margin of 1e-9 keeps rounding in the area from passing for a hole. A loop that
            // takes nothing away stays free for its own turn.
            if (left < area - 1e-9) {
                area = left;
                if (area <= 0.0)
                    break;
                Append_Shape(Loops[j], 0, loop_shapes);
                taken.push_back(j);
            }
        }
        // The shapes collected so far belong to this method. With area left they pass to the
        // caller's list and their loops are marked used; otherwise they are deleted and the loops
        // stay free to serve another outline.
        if (area > 0.0) {
            for (INT_PTR k = 0; k < loop_shapes.GetSize(); ++k)
                shapes.Add(loop_shapes.GetAt(k));
            for (std::size_t t : taken)
                used[t] = true;
        } else {
            for (INT_PTR k = 0; k < loop_shapes.GetSize(); ++k)
                delete loop_shapes.GetAt(k);
        }
    }
    // Starts at the first shape added here, so shapes already in the list are not moved.
    for (INT_PTR k = first_new; k < shapes.GetSize(); ++k) {
        MyShape* shape = shapes.GetAt(k);
        for (int p = 0; p < shape->xs.length(); ++p)
            shape->xs[p] -= base_x;
        for (int p = 0; p < shape->ys.length(); ++p)
            shape->ys[p] -= base_y;
    }
    return true;
}

bool Pick_Signature_Outline(ZK_Sign& sign, Sign_Capture_Ui& ui) {
    AcDbObjectIdArray ids;
    if (!Db_Toolkit::Select_Entities(CString(L"\n选择形成签名的边界线："), ids, false, false))
        return false;
    return Outline_From_Entities(ids, sign, ui);
}

bool Outline_From_Entities(const AcDbObjectIdArray& ids, ZK_Sign& sign, Sign_Capture_Ui& ui) {
    Progress_Closer closer(ui);
    AcGeTol tol;
    tol.setEqualPoint(1e-5);
    tol.setEqualVector(1e-4);

    AcDbExtents extents;
    bool any_curve = false;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents box;
        if (AcDbCurve::cast(entity) != nullptr && entity->getGeomExtents(box) == Acad::eOk) {
            if (any_curve)
                extents.addExt(box);
            else
                extents = box;
            any_curve = true;
        }
        entity->close();
    }
    // One fiftieth of the shorter side of the box around all curves, so the division follows the
    // size of the signature: a box of 100 by 50 gives step 1. A flat box gives 0, and the curves
    // then use their own default counts.
    const double step = any_curve ? std::min(extents.maxPoint().x - extents.minPoint().x,
                                             extents.maxPoint().y - extents.minPoint().y) /
                                        50.0
                                  : 0.0;

    Segment_List segments;
    for (int i = 0; i < ids.length() && !segments.Over_Cap; ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (const AcDbLine* line = AcDbLine::cast(entity))
            segments.Add_Line(tol, *line);
        else if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity))
            segments.Add_Polyline(tol, step, *polyline);
        else if (const AcDbSpline* spline = AcDbSpline::cast(entity))
            segments.Add_Spline(tol, step, *spline);
        else if (const AcDbCurve* curve = AcDbCurve::cast(entity))
            segments.Add_Curve(tol, step, *curve);
        entity->close();
    }
    if (segments.Over_Cap) {
        acutPrintf(L"\n签名图形过于复杂（单条边线超过 %d 段或边线共超过 %d 段），请简化后再录入!\n",
                   Max_Curve_Pieces, Max_Capture_Segments);
        return false;
    }
    segments.Merge_Collinear(tol, ui);

    Loop_List loops;
    Segment_List rest;
    segments.Chain_Loops(rest, loops, 1e-5);
    // A fifth of the shortest segment left bridges small gaps and stays below every segment's
    // length, as Chain_Loops needs. With nothing left the large value has no effect, since there
    // is nothing to chain.
    const double shortest = rest.Segments.empty() ? 1e8 : rest.Shortest_Length();
    Segment_List unclosed;
    rest.Chain_Loops(unclosed, loops, shortest / 5.0);

    AcGePoint3dArray all_points;
    for (const AcGePoint3dArray& loop : loops.Loops)
        all_points.append(loop);
    AcGePoint3d centre;
    Db_Toolkit::Point_Array_Box(all_points, sign.width, sign.height, centre);
    // Width and height together are brought up to 200 and never reduced: 30 by 20 gives a factor
    // of 4 and so 120 by 80. A sum of 0 leaves the size alone and avoids the division.
    const double enlarge = sign.width + sign.height > 0.0 ? 200.0 / (sign.width + sign.height) : 1.0;
    if (enlarge > 1.0) {
        sign.width *= enlarge;
        sign.height *= enlarge;
        for (AcGePoint3dArray& loop : loops.Loops) {
            for (int i = 0; i < loop.length(); ++i)
                loop[i] = centre + (loop[i] - centre) * enlarge;
        }
    }
    // To_Shapes appends, so the outline held before has to go first.
    sign.Clear_Loops();
    return loops.To_Shapes(sign.loops, centre.x, centre.y, ui);
}

bool Sign_Library::Capture_Signature(Sign_Capture_Ui& ui) {
    auto sign = std::make_unique<ZK_Sign>();
    // When the pick or the questions are given up, the unfinished signature is freed here and the
    // library is unchanged.
    if (!Pick_Signature_Outline(*sign, ui) || !ui.Ask_Name_And_Code(*sign))
        return false;
    // Minute, second and the running number of a unique name, raised until no entry has it.
    int person = Digits_To_Int(g_File_Helper.Unique_Name(CString()).Mid(4));
    // Signatures find their entry by the person number, so two entries must not share one.
    while (Find_By_Person(person) != nullptr)
        ++person;
    sign->person_number = person;
    // From here on the library's list holds the entry.
    entries.Add(sign.release());
    return true;
}
