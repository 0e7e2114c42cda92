#pragma once
// Frames drawn as loose lines: the lines and the polylines that are not rectangles are cut into
// horizontal and vertical segments in the UCS; segments inside frames already found are dropped;
// every rectangle whose four sides are single segments meeting at the corners becomes a range of
// kind 1 with its bottom, top, left and right entity. All searches run on lists sorted by a start
// coordinate from a bisection index, so the work grows as n log n.

#include "host/base/cobject.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"
#include "host/ge/point_arrays.h"
#include "ranges/frame_recognition.h"
#include "ranges/plot_range.h"
#include "shell/record_pool.h"

class AcDbEntity;

// One horizontal or vertical segment in the UCS.
// Kept in a pool of their own, as candidates are.
class Temp_Line : public CObject, public Pooled_Record<Temp_Line> {
public:
    ~Temp_Line() override = default;
    AcDbObjectId Entity;
    // Left end of a horizontal segment, lower end of a vertical one.
    double Start_X = 0.0;
    double Start_Y = 0.0;
    double End_X = 0.0;
    double End_Y = 0.0;
    bool Start_Touched = false;
    bool End_Touched = false;
    bool Consumed = false;
};

using Segment_List = CTypedPtrArray<CObArray, Temp_Line*>;

// Cuts the candidates into segments; a segment inside the inner box of one of the frames is not
// kept and gives content to the first frame in list order holding it.
void Classify_Loose_Lines(Range_List& frames, const Candidate_List& candidates, Segment_List& horizontal,
                          Segment_List& vertical);
// The points are in world coordinates; the segment is kept when horizontal or vertical in the UCS
// within a thousandth of its size.
void Make_Loose_Line(AcDbObjectId entity, const AcGePoint3d& from, const AcGePoint3d& to,
                     Segment_List& horizontal, Segment_List& vertical);
// Inserts the rectangles of the segments at the front of the result list.
void Find_Frames_In_Lines(Segment_List& horizontal, Segment_List& vertical, AcDbObjectId space,
                          AcDbObjectId layer, Range_List& result);
void Compact_Consumed_Lines(Segment_List& list, INT_PTR first);
