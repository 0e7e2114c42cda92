#include "ranges/loose_lines.h"

#include "host/db/entities/line.h"
#include "host/db/open.h"
#include "ranges/inner_box_grid.h"
#include "ranges/point_index.h"
#include "ranges/polyline_points.h"
#include "ranges/range_ui_link.h"
#include "shell/sorting.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr INT_PTR Found_Batch = 299;

// Whether the segment is longer than `length`: a coordinate apart by twice that settles it without
// the square root, which most lines of a drawing never need.
bool Longer_Than(const AcGePoint3d& from, const AcGePoint3d& to, double length) {
    const double twice = 2.0 * length;
    if (std::fabs(to.x - from.x) > twice || std::fabs(to.y - from.y) > twice ||
        std::fabs(to.z - from.z) > twice)
        return true;
    return from.distanceTo(to) > length;
}

bool Within(double x1, double y1, double x2, double y2, double tolerance) {
    return std::hypot(x1 - x2, y1 - y2) < tolerance;
}

bool Inside_Inner_Box(const Temp_Line& segment, const Plot_Drawing1& range) {
    return segment.Start_X > range.Inner_Min_X && segment.Start_X < range.Inner_Max_X &&
           segment.Start_Y > range.Inner_Min_Y && segment.Start_Y < range.Inner_Max_Y &&
           segment.End_X > range.Inner_Min_X && segment.End_X < range.Inner_Max_X &&
           segment.End_Y > range.Inner_Min_Y && segment.End_Y < range.Inner_Max_Y;
}

// The start points of a list of segments, indexed once for a whole search: segments are only
// marked while it runs, so their indexes stay valid from one batch of frames to the next.
class Segment_Starts {
public:
    explicit Segment_Starts(const Segment_List& segments) : m_segments(segments) {}

    // Consumes the segments from index first on that lie inside a range's inner box, the first
    // range in list order taking them.
    void Consume_Inside(Range_List& ranges, INT_PTR first) {
        if (ranges.GetSize() == 0 || m_segments.GetSize() <= first)
            return;
        if (!m_index)
            m_index.emplace(Entries());
        for (INT_PTR r = 0; r < ranges.GetSize(); ++r) {
            Plot_Drawing1& range = *ranges[r];
            range.Inner_Box();
            m_index->Query(range.Inner_Min_X, range.Inner_Max_X, range.Inner_Min_Y, range.Inner_Max_Y,
                           [&](int i) {
                               Temp_Line& segment = *m_segments[i];
                               if (i < first || segment.Consumed || !Inside_Inner_Box(segment, range))
                                   return;
                               segment.Consumed = true;
                               range.Has_Content = true;
                           });
        }
    }

private:
    Point_Index::Entries Entries() const {
        Point_Index::Entries entries;
        entries.reserve(static_cast<std::size_t>(m_segments.GetSize()));
        for (INT_PTR i = 0; i < m_segments.GetSize(); ++i)
            entries.push_back({m_segments[i]->Start_X, m_segments[i]->Start_Y, static_cast<int>(i)});
        return entries;
    }

    const Segment_List& m_segments;
    std::optional<Point_Index> m_index;
};

// One start coordinate of each segment of a sorted list, side by side: the binary searches read
// them from one array instead of from each segment. Made again whenever the list changes.
class Sorted_Starts {
public:
    Sorted_Starts(const Segment_List& segments, double Temp_Line::*start) {
        m_keys.reserve(static_cast<std::size_t>(segments.GetSize()));
        for (INT_PTR i = 0; i < segments.GetSize(); ++i)
            m_keys.push_back(segments[i]->*start);
    }
    INT_PTR Index_Of(double value) const {
        return Find_Sorted_Index(static_cast<INT_PTR>(m_keys.size()), value,
                                 [this](INT_PTR i) { return m_keys[static_cast<std::size_t>(i)]; });
    }

private:
    std::vector<double> m_keys;
};

// Looks from index `from` on through V (sorted by start x) for a vertical segment with an end
// within the tolerance of the point, while the sorted start x stays within the window. Marks the
// touched end; returns the index found or -1, and where the search stopped.
INT_PTR Find_Vertical_End(Segment_List& vertical, INT_PTR from, double x, double y, double tolerance,
                          INT_PTR& stopped) {
    INT_PTR i = std::max<INT_PTR>(from, 0);
    for (; i < vertical.GetSize(); ++i) {
        Temp_Line& v = *vertical[i];
        if (v.Start_X > x + tolerance)
            break;
        if (Within(x, y, v.Start_X, v.Start_Y, tolerance)) {
            v.Start_Touched = true;
            stopped = i;
            return i;
        }
        if (Within(x, y, v.End_X, v.End_Y, tolerance)) {
            v.End_Touched = true;
            stopped = i;
            return i;
        }
    }
    stopped = i;
    return -1;
}

INT_PTR Find_Horizontal_End(const Segment_List& horizontal, INT_PTR from, double x, double y,
                            double tolerance, INT_PTR& stopped) {
    INT_PTR i = std::max<INT_PTR>(from, 0);
    for (; i < horizontal.GetSize(); ++i) {
        const Temp_Line& h = *horizontal[i];
        if (h.Start_Y > y + tolerance)
            break;
        if (Within(x, y, h.Start_X, h.Start_Y, tolerance) || Within(x, y, h.End_X, h.End_Y, tolerance)) {
            stopped = i;
            return i;
        }
    }
    stopped = i;
    return -1;
}

void Delete_Consumed(Segment_List& list) {
    Compact_Consumed_Lines(list, 0);
}

enum class Segment_Axis { Neither, Horizontal, Vertical };

struct Segment_Ends {
    double Start_X = 0.0;
    double Start_Y = 0.0;
    double End_X = 0.0;
    double End_Y = 0.0;
};

// The ends in the UCS, the left or lower one first, and which way the segment runs within a
// thousandth of its size.
Segment_Axis Loose_Segment_Ends(const AcGePoint3d& from, const AcGePoint3d& to, Segment_Ends& ends) {
    AcGePoint3d p = from;
    AcGePoint3d q = to;
    Ucs_Point_From_Wcs(g_Ucs_Transform, p);
    Ucs_Point_From_Wcs(g_Ucs_Transform, q);
    const double dy = std::fabs(q.y - p.y);
    const double dx = std::fabs(q.x - p.x);
    const double g = (dx + dy) / 1000.0;
    Segment_Axis axis = Segment_Axis::Neither;
    bool forward = true;
    if (dy < g) {
        axis = Segment_Axis::Horizontal;
        forward = p.x <= q.x;
    } else if (dx < g) {
        axis = Segment_Axis::Vertical;
        forward = p.y <= q.y;
    }
    ends.Start_X = forward ? p.x : q.x;
    ends.Start_Y = forward ? p.y : q.y;
    ends.End_X = forward ? q.x : p.x;
    ends.End_Y = forward ? q.y : p.y;
    return axis;
}

void Add_Segment(AcDbObjectId entity, const Segment_Ends& ends, Segment_Axis axis, Segment_List& horizontal,
                 Segment_List& vertical) {
    auto* segment = new Temp_Line;
    segment->Entity = entity;
    segment->Start_X = ends.Start_X;
    segment->Start_Y = ends.Start_Y;
    segment->End_X = ends.End_X;
    segment->End_Y = ends.End_Y;
    (axis == Segment_Axis::Horizontal ? horizontal : vertical).Add(segment);
}

} // namespace

void Classify_Loose_Lines(Range_List& frames, const Candidate_List& candidates, Segment_List& horizontal,
                          Segment_List& vertical) {
    // A segment inside a frame's inner box only gives content to the first frame in list order
    // holding it: it is looked up before it is made, and inside one it is not made at all.
    const Inner_Box_Grid grid(frames);
    const auto add = [&](AcDbObjectId entity, const AcGePoint3d& from, const AcGePoint3d& to) {
        Segment_Ends ends;
        const Segment_Axis axis = Loose_Segment_Ends(from, to, ends);
        if (axis == Segment_Axis::Neither)
            return;
        if (Plot_Drawing1* holder = grid.First_Holding(ends.Start_X, ends.Start_Y, ends.End_X, ends.End_Y)) {
            holder->Has_Content = true;
            return;
        }
        Add_Segment(entity, ends, axis, horizontal, vertical);
    };
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        if (const Temp_Id& record = *candidates[i]; record.Line_Ends) {
            if (Longer_Than(record.Min_Point, record.Max_Point, 1e-5))
                add(record.Entity, record.Min_Point, record.Max_Point);
            continue;
        }
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, candidates[i]->Entity, AcDb::kForRead) != Acad::eOk)
            continue;
        if (const AcDbLine* line = AcDbLine::cast(entity)) {
            if (Longer_Than(line->startPoint(), line->endPoint(), 1e-5))
                add(candidates[i]->Entity, line->startPoint(), line->endPoint());
        } else {
            AcGePoint3dArray vertices;
            if (Collect_Polyline_Vertices(vertices, entity)) {
                for (int k = 0; k + 1 < vertices.length(); ++k)
                    add(candidates[i]->Entity, vertices[k], vertices[k + 1]);
            }
        }
        entity->close();
    }
}

void Make_Loose_Line(AcDbObjectId entity, const AcGePoint3d& from, const AcGePoint3d& to,
                     Segment_List& horizontal, Segment_List& vertical) {
    Segment_Ends ends;
    const Segment_Axis axis = Loose_Segment_Ends(from, to, ends);
    if (axis != Segment_Axis::Neither)
        Add_Segment(entity, ends, axis, horizontal, vertical);
}

void Find_Frames_In_Lines(Segment_List& horizontal, Segment_List& vertical, AcDbObjectId space,
                          AcDbObjectId layer, Range_List& result) {
    Quick_Sort_Lines(horizontal, 0, horizontal.GetSize() - 1, 1, &Temp_Line::Start_X, &Temp_Line::Start_Y);
    Quick_Sort_Lines(vertical, 0, vertical.GetSize() - 1, 0, &Temp_Line::Start_X, &Temp_Line::Start_Y);
    for (INT_PTR i = 0; i < vertical.GetSize(); ++i) {
        vertical[i]->Start_Touched = false;
        vertical[i]->End_Touched = false;
    }

    // Horizontal segments must end on vertical ends at both sides.
    const Sorted_Starts vertical_x(vertical, &Temp_Line::Start_X);
    for (INT_PTR i = 0; i < horizontal.GetSize(); ++i) {
        Temp_Line& h = *horizontal[i];
        const double o = (h.End_X - h.Start_X) / 2000.0;
        INT_PTR stopped = 0;
        const INT_PTR left =
            Find_Vertical_End(vertical, vertical_x.Index_Of(h.Start_X - o), h.Start_X, h.Start_Y, o, stopped);
        if (left < 0) {
            h.Consumed = true;
            continue;
        }
        const INT_PTR from = std::max(left + 1, vertical_x.Index_Of(h.End_X - o));
        if (Find_Vertical_End(vertical, from, h.End_X, h.End_Y, o, stopped) < 0)
            h.Consumed = true;
    }
    Delete_Consumed(horizontal);

    // Vertical segments must end on horizontal ends at both of their ends.
    const Sorted_Starts horizontal_y(horizontal, &Temp_Line::Start_Y);
    for (INT_PTR i = 0; i < vertical.GetSize(); ++i) {
        Temp_Line& v = *vertical[i];
        const double t = (v.End_Y - v.Start_Y) / 2000.0;
        INT_PTR stopped = -1;
        if (!v.Start_Touched && Find_Horizontal_End(horizontal, horizontal_y.Index_Of(v.Start_Y - t),
                                                    v.Start_X, v.Start_Y, t, stopped) < 0) {
            v.Consumed = true;
            continue;
        }
        if (v.End_Touched)
            continue;
        const INT_PTR from = std::max(stopped + 1, horizontal_y.Index_Of(v.End_Y - t));
        if (Find_Horizontal_End(horizontal, from, v.End_X, v.End_Y, t, stopped) < 0)
            v.Consumed = true;
    }
    Delete_Consumed(vertical);

    // Tops are looked up by their start x: a top shares the bottom's start x and end x.
    std::vector<std::pair<double, INT_PTR>> by_start_x;
    by_start_x.reserve(static_cast<std::size_t>(horizontal.GetSize()));
    for (INT_PTR i = 0; i < horizontal.GetSize(); ++i)
        by_start_x.emplace_back(horizontal[i]->Start_X, i);
    std::sort(by_start_x.begin(), by_start_x.end());

    Range_List found;
    std::vector<INT_PTR> tops;
    const Sorted_Starts remaining_x(vertical, &Temp_Line::Start_X);
    Segment_Starts horizontal_starts(horizontal);
    Segment_Starts vertical_starts(vertical);
    for (INT_PTR b = 0; b + 1 < horizontal.GetSize(); ++b) {
        const Temp_Line& bottom = *horizontal[b];
        if (bottom.Consumed)
            continue;
        const double u = (bottom.End_X - bottom.Start_X) / 2000.0;
        tops.clear();
        auto it = std::upper_bound(by_start_x.begin(), by_start_x.end(),
                                   std::make_pair(bottom.Start_X - u, INT_PTR{-1}));
        for (; it != by_start_x.end() && it->first < bottom.Start_X + u; ++it) {
            const Temp_Line& top = *horizontal[it->second];
            if (it->second > b && !top.Consumed && std::fabs(top.Start_X - bottom.Start_X) < u &&
                std::fabs(top.End_X - bottom.End_X) < u && std::fabs(top.Start_Y - bottom.Start_Y) > u)
                tops.push_back(it->second);
        }
        std::sort(tops.begin(), tops.end());
        for (INT_PTR t : tops) {
            const Temp_Line& top = *horizontal[t];
            INT_PTR left = -1;
            INT_PTR i = remaining_x.Index_Of(bottom.Start_X - u);
            for (; i + 1 < vertical.GetSize() && vertical[i]->Start_X <= bottom.Start_X + u; ++i) {
                const Temp_Line& v = *vertical[i];
                if (!v.Consumed && Within(v.Start_X, v.Start_Y, bottom.Start_X, bottom.Start_Y, u) &&
                    Within(v.End_X, v.End_Y, top.Start_X, top.Start_Y, u)) {
                    left = i;
                    break;
                }
            }
            if (left < 0)
                continue;
            INT_PTR right = -1;
            i = std::max(left + 1, remaining_x.Index_Of(bottom.End_X - u));
            for (; i < vertical.GetSize() && vertical[i]->Start_X <= bottom.End_X + u; ++i) {
                const Temp_Line& v = *vertical[i];
                if (!v.Consumed && Within(v.Start_X, v.Start_Y, bottom.End_X, bottom.End_Y, u) &&
                    Within(v.End_X, v.End_Y, top.End_X, top.End_Y, u)) {
                    right = i;
                    break;
                }
            }
            if (right < 0)
                continue;
            auto range = std::make_unique<Plot_Drawing1>();
            range->Kind = kRange_Loose_Lines;
            range->Source_Ids[0] = bottom.Entity;
            range->Source_Ids[1] = top.Entity;
            range->Source_Ids[2] = vertical[left]->Entity;
            range->Source_Ids[3] = vertical[right]->Entity;
            range->Owner_Space = space;
            AcDbExtents box;
            for (const auto& [x, y] : {std::pair{bottom.Start_X, bottom.Start_Y},
                                       {bottom.End_X, bottom.End_Y},
                                       {top.Start_X, top.Start_Y},
                                       {top.End_X, top.End_Y}})
                box.addPoint(AcGePoint3d(x, y, 0.0));
            if (range->Set_Extents(layer, box, 1.0))
                found.Add(range.release());
        }
        if (found.GetSize() > Found_Batch) {
            Range_Ui().Step_Progress_Window();
            Remove_Tiny_And_Nested_Ranges(found);
            // Segments are marked rather than removed, so the indexes of the running search stay
            // valid; the marked ones are skipped and deleted with the lists.
            horizontal_starts.Consume_Inside(found, b + 1);
            vertical_starts.Consume_Inside(found, 0);
            result.InsertAt(0, &found);
            found.RemoveAll();
        }
    }
    result.InsertAt(0, &found);
}

void Compact_Consumed_Lines(Segment_List& list, INT_PTR first) {
    INT_PTR kept = std::max<INT_PTR>(first, 0);
    for (INT_PTR i = kept; i < list.GetSize(); ++i) {
        Temp_Line* segment = list[i];
        if (segment->Consumed)
            delete segment;
        else
            list[kept++] = segment;
    }
    list.SetSize(kept);
}
