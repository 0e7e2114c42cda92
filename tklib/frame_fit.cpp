/*
 * Computes the translation and scaling that put a frame's drawing area around a set of entities.
 * Fit_Frame_Around first takes the scale from the two bounding boxes; for a drawing area that is
 * not a plain rectangle, Refine_Fit then cuts the area into rectangles, reduces the entities to a
 * point cloud and searches nearby centres for the smallest tested scale that covers the points.
 * The work is done in UCS coordinates while g_Ucs_Transform is active, and the result is turned
 * back to WCS at the end. The drawing area, the orientation and the scale step come from globals
 * that must be set beforehand.
 */
#include "tklib/frame_fit.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/curve.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/open.h"
#include "host/ge/extents.h"
#include "ranges/polyline_points.h"
#include "shell/block_path.h"
#include "shell/bplot_config.h"
#include "shell/extents.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "tklib/frame_placement.h"
#include "tklib/frame_scale.h"
#include "tklib/insert_frame_state.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Thin_Point_Cloud lays kGrid by kGrid cells over the cloud and leaves clouds of fewer than
// kThin_From points as they are.
constexpr int kGrid = 100;
constexpr int kThin_From = 3000;

void Add_Box_Corners(const AcDbExtents& box, AcGePoint2dArray& cloud) {
    const AcGePoint3d lo = box.minPoint();
    const AcGePoint3d hi = box.maxPoint();
    cloud.append(AcGePoint2d(lo.x, lo.y));
    cloud.append(AcGePoint2d(hi.x, lo.y));
    cloud.append(AcGePoint2d(hi.x, hi.y));
    cloud.append(AcGePoint2d(lo.x, hi.y));
}

// Extents that nothing was added to have their minimum above their maximum and fail here; a box of
// zero width or height passes, so a single horizontal line still counts.
bool Has_Box(const AcDbExtents& box) {
    return box.minPoint().x <= box.maxPoint().x && box.minPoint().y <= box.maxPoint().y;
}

void Collect_Extents_Points(const AcDbEntity* entity, AcGePoint2dArray& cloud) {
    AcDbExtents box;
    if (entity->getGeomExtents(box) == Acad::eOk && Has_Box(box))
        Add_Box_Corners(box, cloud);
}

// Takes 51 points at equal parameter steps, both ends included. Such steps can jump over a corner,
// so polylines add their vertices as well; for a light polyline the first and last index are left
// out of that pass.
void Collect_Curve_Points(const AcDbCurve* curve, AcGePoint2dArray& cloud) {
    double p0 = 0.0;
    double p1 = 0.0;
    if (curve->getStartParam(p0) == Acad::eOk && curve->getEndParam(p1) == Acad::eOk) {
        for (int i = 0; i <= 50; ++i) {
            AcGePoint3d point;
            if (curve->getPointAtParam(p0 + (p1 - p0) * i / 50.0, point) == Acad::eOk)
                cloud.append(AcGePoint2d(point.x, point.y));
        }
    }
    if (const auto* light = AcDbPolyline::cast(curve)) {
        const int n = static_cast<int>(light->numVerts());
        for (int i = 1; i < n - 1; ++i) {
            AcGePoint3d point;
            if (light->getPointAt(static_cast<unsigned int>(i), point) == Acad::eOk)
                cloud.append(AcGePoint2d(point.x, point.y));
        }
    } else if (AcDb2dPolyline::cast(curve) != nullptr || AcDb3dPolyline::cast(curve) != nullptr) {
        AcGePoint3dArray vertices;
        Polyline_World_Points(curve, vertices, false);
        for (const AcGePoint3d& point : vertices)
            cloud.append(AcGePoint2d(point.x, point.y));
    }
}

// The box measured from the exploded text is preferred; the entity's own extents serve only when
// that gives no usable box.
void Collect_Mtext_Points(const AcDbEntity* text, AcGePoint2dArray& cloud) {
    AcDbExtents box;
    if (Text_Extents_By_Explode(text, box) && Has_Box(box))
        Add_Box_Corners(box, cloud);
    else
        Collect_Extents_Points(text, cloud);
}

// Only the return value of Clip_Extents matters here; the scratch box is thrown away.
bool Is_Spatially_Clipped(const AcDbBlockReference* reference) {
    AcDbExtents scratch(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0));
    return Clip_Extents(reference, scratch);
}

// Compares DXF class names rather than casting, so no class definition of these custom text
// objects is needed. Collect_Block_Points uses it to leave out those with a box of no size.
bool Is_Custom_Text_Class(const AcDbEntity* entity) {
    const CString name(entity->isA() != nullptr ? entity->isA()->dxfName() : L"");
    for (const wchar_t* text_class : {L"TCH_TEXT", L"TCH_MTEXT", L"IAEC_TEXT", L"IAEC_MTEXT"})
        if (name.CompareNoCase(text_class) == 0)
            return true;
    return false;
}

// Declared ahead because this function and Collect_Block_Points call each other for nested
// references.
void Collect_Points_Of_Kind(const AcDbEntity* entity, AcGePoint2dArray& cloud, Block_Path& path);

// Appends the points of a reference in the coordinates of its owner. A clipped reference gives
// only the corners of its box, since its definition may reach beyond the clip; if no box can be
// had, its contents are walked like those of any other reference.
void Collect_Block_Points(const AcDbBlockReference* reference, AcGePoint2dArray& cloud, Block_Path& path) {
    if (Is_Spatially_Clipped(reference)) {
        AcDbExtents box;
        if (Block_Reference_Extents(reference, box, true, true) && Has_Box(box)) {
            Add_Box_Corners(box, cloud);
            return;
        }
    }
    // The same path goes down through all nested references; a step that is not entered ends this
    // branch without adding points.
    const Block_Path_Step step(path, reference->blockTableRecord());
    if (!step.Entered())
        return;
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, reference->blockTableRecord());
    // Nested references append here in the coordinates of this definition, so each level applies
    // just its own block transform, once, after the loop.
    AcGePoint2dArray local;
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            continue;
        const AcDbEntity* e = entity.object();
        const AcDbObjectId layer = e->layerId();
        const bool is_reference = AcDbBlockReference::cast(e) != nullptr;
        // A reference on a layer that is off is still followed, because its entities are tested
        // against their own layers; a frozen layer drops the reference with its contents. These
        // filters hold only inside blocks, as Collect_Entity_Points passes its own entity straight
        // to Collect_Points_Of_Kind.
        if (AcDbWipeout::cast(e) != nullptr || e->visibility() != AcDb::kVisible ||
            Toolkit_Spaces_Entities::Frozen_Layer_Ids.contains(layer) ||
            (!is_reference && Toolkit_Spaces_Entities::Off_Layer_Ids.contains(layer)) ||
            AcDbDimension::cast(e) != nullptr || AcDbProxyEntity::cast(e) != nullptr)
            continue;
        // Kinds with a collector of their own go through the dispatcher; the rest are measured
        // here, so that the test for boxes without size can be applied to them.
        const bool known = AcDbCurve::cast(e) != nullptr || AcDbMText::cast(e) != nullptr || is_reference;
        if (known) {
            Collect_Points_Of_Kind(e, local, path);
            continue;
        }
        AcDbExtents box;
        if (e->getGeomExtents(box) != Acad::eOk || !Has_Box(box))
            continue;
        const bool degenerate =
            box.maxPoint().x - box.minPoint().x < 1e-9 && box.maxPoint().y - box.minPoint().y < 1e-9;
        if (degenerate && Is_Custom_Text_Class(e))
            continue;
        Add_Box_Corners(box, local);
    }
    // The points were flattened on collection, so they enter the transform with z = 0 and lose the
    // resulting z again.
    const AcGeMatrix3d transform = reference->blockTransform();
    for (const AcGePoint2d& p : local) {
        const AcGePoint3d q = AcGePoint3d(p.x, p.y, 0.0).transformBy(transform);
        cloud.append(AcGePoint2d(q.x, q.y));
    }
}

// The order of the tests matters: lines, circles, arcs and ellipses are curves too and must be
// caught before the general curve branch. Round shapes give the four corners of their box, which
// reach further out than the shape itself, so the fit errs towards a larger frame.
void Collect_Points_Of_Kind(const AcDbEntity* entity, AcGePoint2dArray& cloud, Block_Path& path) {
    if (const auto* line = AcDbLine::cast(entity)) {
        cloud.append(AcGePoint2d(line->startPoint().x, line->startPoint().y));
        cloud.append(AcGePoint2d(line->endPoint().x, line->endPoint().y));
    } else if (AcDbCircle::cast(entity) != nullptr || AcDbArc::cast(entity) != nullptr ||
               AcDbEllipse::cast(entity) != nullptr) {
        Collect_Extents_Points(entity, cloud);
    } else if (const auto* curve = AcDbCurve::cast(entity)) {
        Collect_Curve_Points(curve, cloud);
    } else if (AcDbMText::cast(entity) != nullptr) {
        Collect_Mtext_Points(entity, cloud);
    } else if (const auto* reference = AcDbBlockReference::cast(entity)) {
        Collect_Block_Points(reference, cloud, path);
    } else {
        Collect_Extents_Points(entity, cloud);
    }
}

// Points on the edge count as inside, so a cloud that exactly fills a rectangle fits.
bool Point_In_Box(const AcGePoint2d& p, const AcGePoint2d& lo, const AcGePoint2d& hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Grows the scale from `scale` in steps of 2 percent (or to the next snapped step) until every
// point lies in one of the rectangles scaled about the candidate centre; fails at the limit or
// after 500 steps.
bool Try_Fit(double& scale, double limit, const AcGePoint2dArray& lower_left,
             const AcGePoint2dArray& upper_right, const AcGePoint2dArray& cloud, const AcGePoint2d& offset,
             const AcGePoint2d& candidate) {
    // Shifts the rectangles so that the area's centre, given as offset, falls on the candidate;
    // scaling about the candidate then keeps it there.
    const AcGeVector2d move = candidate - offset;
    const int rectangles = std::min(lower_left.length(), upper_right.length());
    std::vector<AcGePoint2d> lo(static_cast<std::size_t>(rectangles));
    std::vector<AcGePoint2d> hi(static_cast<std::size_t>(rectangles));
    // Holds pointers into the cloud, which therefore must not change while this function runs.
    std::vector<const AcGePoint2d*> outside;
    outside.reserve(static_cast<std::size_t>(cloud.length()));
    for (const AcGePoint2d& p : cloud)
        outside.push_back(&p);
    const bool stepped = g_BPlot_Config.Frame_Scale_Modulus >= 2;
    double f = scale;
    for (int steps = 0;; ++steps) {
        // An empty cloud fits at once and leaves the scale at its starting value.
        if (outside.empty())
            break;
        for (int r = 0; r < rectangles; ++r) {
            const AcGePoint2d a = lower_left[r] + move;
            const AcGePoint2d b = upper_right[r] + move;
            lo[static_cast<std::size_t>(r)] = candidate + (a - candidate) * f;
            hi[static_cast<std::size_t>(r)] = candidate + (b - candidate) * f;
        }
        for (int r = 0; r < rectangles && !outside.empty(); ++r) {
            const AcGePoint2d& l = lo[static_cast<std::size_t>(r)];
            const AcGePoint2d& h = hi[static_cast<std::size_t>(r)];
            // Covered points leave the list, so the later rectangles and steps have fewer points
            // to test.
            outside.erase(std::remove_if(outside.begin(), outside.end(),
                                         [&](const AcGePoint2d* p) { return Point_In_Box(*p, l, h); }),
                          outside.end());
        }
        if (outside.empty())
            break;
        f *= 1.02;
        // Fit_Frame_Around multiplies the found scale by 1.01 and snaps it, so the same is done
        // here to test the size that will really be used. If 1.0302 snapped to 1.05, f would
        // become 1.05 / 1.01, about 1.0396. The maximum keeps f from dropping below the 2 percent
        // growth, so the loop always advances.
        if (stepped) {
            double t = f * 1.01;
            Snap_Scale(t);
            f = std::max(f, t / 1.01);
        }
        // On failure the caller's scale is left untouched. With plain 2 percent steps a limit of
        // 10000 times the start is passed after 466 steps, before the step count runs out. The
        // finite test is needed for NaN, which would pass the comparison with the limit.
        if (f + 1e-6 > limit || steps + 1 > 500 || !std::isfinite(f))
            return false;
    }
    scale = f;
    return true;
}

} // namespace

// Cuts a polygon with horizontal and vertical edges into rectangles, one or more per strip between
// neighbouring x values. The first point must be repeated at the end, as the closing edge is not
// added here. The area (0,0) (10,0) (10,4) (6,4) (6,8) (0,8) (0,0) has x values 0, 6 and 10; its
// strips get y values {0, 8} and {0, 4}, giving the rectangles (0,0)-(6,8) and (6,0)-(10,4).
// Coordinates are compared exactly, so equal ones must be bit-for-bit equal.
void Split_Area_Into_Strips(const AcGePoint2dArray& area, int orientation, AcGePoint2dArray& lower_left,
                            AcGePoint2dArray& upper_right) {
    lower_left.removeAll();
    upper_right.removeAll();
    std::set<double> x_set;
    for (const AcGePoint2d& p : area)
        x_set.insert(p.x);
    const std::vector<double> xs(x_set.begin(), x_set.end());
    if (xs.size() < 2)
        return;
    // Every horizontal edge split at the x values it passes, so that each piece spans one strip;
    // the y values of the pieces of each strip.
    std::vector<std::set<double>> strip_ys(xs.size() - 1);
    for (int i = 0; i + 1 < area.length(); ++i) {
        const AcGePoint2d& a = area[i];
        const AcGePoint2d& b = area[i + 1];
        if (a.x == b.x)
            continue;
        const double from = std::min(a.x, b.x);
        const double to = std::max(a.x, b.x);
        // The search lands exactly on the edge's left end, since every x of the area is in xs.
        // Stopping before the right end keeps the edge out of the strip that starts there.
        const auto first = std::lower_bound(xs.begin(), xs.end(), from);
        for (auto it = first; it != xs.end() && *it < to; ++it)
            strip_ys[static_cast<std::size_t>(it - xs.begin())].insert(a.y);
    }
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const std::vector<double> ys(strip_ys[k].begin(), strip_ys[k].end());
        // Going up through a strip, each edge switches between outside and inside, so the sorted
        // values pair up as bottom and top: 0-1, 2-3 and so on. A value without a partner gives no
        // rectangle.
        for (std::size_t j = 0; j + 1 < ys.size(); j += 2) {
            AcGePoint2d a = Turn_Point(AcGePoint2d(xs[k], ys[j]), orientation);
            AcGePoint2d b = Turn_Point(AcGePoint2d(xs[k + 1], ys[j + 1]), orientation);
            // Turning can swap which corner is lower or further left, so the corners are sorted
            // again.
            lower_left.append(AcGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y)));
            upper_right.append(AcGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y)));
        }
    }
}

// With an active UCS a transformed clone is measured instead of the entity, which stays
// unmodified. Transforming before measuring, and not the points afterwards, makes the bounding
// boxes lie along the UCS axes. The clone must live until the points are collected.
void Collect_Entity_Points(const AcDbEntity* entity, AcGePoint2dArray& cloud) {
    if (entity == nullptr)
        return;
    std::unique_ptr<AcDbEntity> copy;
    if (g_Ucs_Transform.Active) {
        copy.reset(AcDbEntity::cast(entity->clone()));
        if (copy != nullptr && copy->transformBy(g_Ucs_Transform.World_To_Ucs) == Acad::eOk)
            entity = copy.get();
    }
    Block_Path path;
    Collect_Points_Of_Kind(entity, cloud, path);
}

// Drops points that lie well inside a large cloud, to save work in Try_Fit, which is run for many
// centres. The remaining points come back in cell order, not in their original order.
void Thin_Point_Cloud(AcGePoint2dArray& cloud) {
    if (cloud.length() < kThin_From)
        return;
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(cloud, min_x, max_x, min_y, max_y);
    const double cw = (max_x - min_x) / kGrid;
    const double ch = (max_y - min_y) / kGrid;
    // The largest coordinate divides to exactly kGrid and is pulled back into the last cell: with
    // a width of 500 the cells are 5 wide, and offset 500 gives 100, then 99. A cloud without
    // extent in one direction uses cell 0 there, which avoids a division by zero.
    const auto cell = [](double offset, double size) {
        if (!(size > 0.0))
            return 0;
        const double index = std::trunc(offset / size);
        return index >= kGrid - 1 ? kGrid - 1 : index < 0 ? 0 : static_cast<int>(index);
    };
    std::vector<std::vector<AcGePoint2d>> cells(kGrid * kGrid);
    std::vector<bool> occupied(kGrid * kGrid, false);
    for (const AcGePoint2d& p : cloud) {
        const int i = cell(p.x - min_x, cw);
        const int j = cell(p.y - min_y, ch);
        cells[static_cast<std::size_t>(i * kGrid + j)].push_back(p);
        occupied[static_cast<std::size_t>(i * kGrid + j)] = true;
    }
    // Per row and per column the first and the last occupied cell: a cell lies between occupied
    // cells on both sides of its row when its column lies strictly between those.
    std::vector<int> row_first(kGrid, kGrid), row_last(kGrid, -1), column_first(kGrid, kGrid),
        column_last(kGrid, -1);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            if (occupied[static_cast<std::size_t>(i * kGrid + j)]) {
                // The row arrays are indexed by j and hold values of i, the column arrays the
                // other way round. A row or column without points keeps kGrid and -1, so nothing
                // in it can count as enclosed.
                row_first[j] = std::min(row_first[j], i);
                row_last[j] = std::max(row_last[j], i);
                column_first[i] = std::min(column_first[i], j);
                column_last[i] = std::max(column_last[i], j);
            }
    cloud.removeAll();
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // The two outermost rings of cells are kept whatever surrounds them; further in, a
            // cell is dropped only when it has occupied cells on all four sides.
            const bool enclosed = i >= 2 && i <= kGrid - 3 && j >= 2 && j <= kGrid - 3 && row_first[j] < i &&
                                  row_last[j] > i && column_first[i] < j && column_last[i] > j;
            if (enclosed)
                continue;
            for (const AcGePoint2d& p : cells[static_cast<std::size_t>(i * kGrid + j)])
                cloud.append(p);
        }
}

// Tries the given centre first, then a grid around it with steps of 1/50 of the cloud's size, up
// to 10 steps or a fifth of the size each way. The incoming scale is the lower bound, because
// Try_Fit only grows it.
void Search_Fit(double& scale, const AcGePoint2dArray& lower_left, const AcGePoint2dArray& upper_right,
                const AcGePoint2dArray& cloud, const AcGePoint2d& offset, AcGePoint2d& centre) {
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(cloud, min_x, max_x, min_y, max_y);
    const double sx = (max_x - min_x) / 50.0;
    const double sy = (max_y - min_y) / 50.0;
    const double s = scale;
    double best = 10000.0 * s;
    AcGePoint2d best_centre = centre;
    double f = s;
    if (Try_Fit(f, 10000.0 * s, lower_left, upper_right, cloud, offset, centre)) {
        best = f;
        // No centre can do better than the starting scale, so scale and centre stay as given.
        if (f <= s + 1e-5)
            return;
    }
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            if (i == 0 && j == 0)
                continue;
            const int tries[4][2] = {{i, j}, {i, -j}, {-i, -j}, {-i, j}};
            // Leaves out mirrored offsets that coincide when i or j is 0: (2, 3) gives four
            // candidates, (2, 0) only (2, 0) and (-2, 0).
            const bool wanted[4] = {true, j != 0, i != 0 && j != 0, i != 0};
            bool done = false;
            for (int t = 0; t < 4 && !done; ++t) {
                if (!wanted[t])
                    continue;
                const AcGePoint2d candidate(centre.x + tries[t][0] * sx, centre.y + tries[t][1] * sy);
                double tried = s;
                // Passing the best scale so far as the limit ends a hopeless candidate early. On
                // equal scales the earlier centre is kept.
                if (Try_Fit(tried, best, lower_left, upper_right, cloud, offset, candidate) && tried < best) {
                    best = tried;
                    best_centre = candidate;
                }
                done = best <= s + 1e-5;
            }
            if (done)
                break;
        }
    }
    // Without a fit below 1000 times the start, the scale and centre from the bounding boxes are
    // kept; best still holds 10000 times the start when nothing fitted.
    if (best < 1000.0 * s) {
        scale = best;
        centre = best_centre;
    }
}

// The strips are turned by g_Frame_Orientation, whereas the offset was turned by the caller's
// orientation, so the two must agree. Entities that cannot be opened add no points.
void Refine_Fit(double& scale, const AcDbObjectIdArray& ids, const AcGePoint2d& offset, AcGePoint2d& centre) {
    AcGePoint2dArray lower_left;
    AcGePoint2dArray upper_right;
    Split_Area_Into_Strips(g_Insert_Frame_State.Drawing_Area, g_Frame_Orientation, lower_left, upper_right);
    AcGePoint2dArray cloud;
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() == Acad::eOk)
            Collect_Entity_Points(entity.object(), cloud);
    }
    Thin_Point_Cloud(cloud);
    Search_Fit(scale, lower_left, upper_right, cloud, offset, centre);
}

// Apply the translation first, then the scaling, which is about the point where the translation
// puts the area's centre. On false neither matrix is written.
bool Fit_Frame_Around(const AcDbObjectIdArray& ids, int orientation, AcGeMatrix3d& translation,
                      AcGeMatrix3d& scaling) {
    const Insert_Frame_State& state = g_Insert_Frame_State;
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(state.Drawing_Area, min_x, max_x, min_y, max_y);
    const AcGePoint2d c((min_x + max_x) / 2.0, (min_y + max_y) / 2.0);
    const bool turned = orientation == 1 || orientation == 2;
    // Quarter turns swap width and height, so the turned area is compared with the box in the same
    // directions.
    const double w = turned ? max_y - min_y : max_x - min_x;
    const double h = turned ? max_x - min_x : max_y - min_y;
    AcGePoint2d offset = Turn_Point(c, orientation);

    const AcDbExtents box = Ids_Extents(ids);
    if (!Has_Box(box))
        return false;
    AcGePoint2d centre = Extents_Centre_2d(box);
    // The larger ratio makes both directions fit: a box of 800 by 420 in an area of 400 by 280
    // gives 2 and 1.5, so 2.
    double s = std::max((box.maxPoint().x - box.minPoint().x) / w, (box.maxPoint().y - box.minPoint().y) / h);
    // Refuses a box without any size, whose ratio is 0, and an area of zero width or height, whose
    // ratio can be infinite. The negated comparison also catches NaN.
    if (!(s > 0.0) || !std::isfinite(s))
        return false;
    // A rectangle has five points with the repeated first one, and its box ratio is already exact.
    // The smallest area with a cut-out corner has six corners, so seven points, and there the box
    // alone may leave entities in the cut-out.
    if (state.Drawing_Area.length() >= 7 && g_BPlot_Config.Frame_Scale_Modulus != kFrame_Step_None)
        Refine_Fit(s, ids, offset, centre);
    // Adds one percent of margin before snapping; Try_Fit assumes the same factor, so both must
    // change together.
    s *= 1.01;
    Snap_Scale(s);
    // Both points have to be in WCS before their difference is taken, as the matrices act on WCS
    // geometry.
    Wcs_Point2d_From_Ucs(g_Ucs_Transform, offset);
    Wcs_Point2d_From_Ucs(g_Ucs_Transform, centre);
    translation = AcGeMatrix3d::translation(AcGeVector3d(centre.x - offset.x, centre.y - offset.y, 0.0));
    scaling = AcGeMatrix3d::scaling(s, AcGePoint3d(centre.x, centre.y, 0.0));
    return true;
}
