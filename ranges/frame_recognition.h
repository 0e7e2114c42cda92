#pragma once
// Finding the drawing frames of a generic batch: closed rectangular polylines, block references
// (all, or those whose definition draws a border) and rectangles of loose lines, in a selection
// or in the spaces the user chooses to traverse. Frames inside larger frames are dropped, frames
// with nothing inside may be dropped, and each frame left becomes a range with its marker on the
// layer "Temp_PlotLayer".

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"
#include "ranges/plot_range.h"
#include "shell/record_pool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AcDbBlockReference;
class AcDbEntity;
struct Space_Entities;

// Kinds of candidate.
enum Candidate_Kind { kCandidate_Line = 0, kCandidate_Polyline = 1, kCandidate_Block = 2 };

// One candidate entity of a recognition, measured in the UCS.
// A recognition makes one for most entities of a drawing: they are kept in a pool of their own.
class Temp_Id : public CObject, public Pooled_Record<Temp_Id> {
public:
    ~Temp_Id() override = default;
    AcDbObjectId Entity;
    AcDbExtents Extents;
    // The box's corners in the plane. A line's record with Line_Ends holds there instead its start
    // and end points in world coordinates, as read when it was measured: the loose-line pass takes
    // them from the record rather than opening the line again.
    AcGePoint3d Min_Point;
    AcGePoint3d Max_Point;
    // Square metres of the box, taking drawing units as millimetres; 0 for lines.
    double Area = 0.0;
    // Beside the flags rather than before the id: a record takes two cache lines, not three.
    int Kind = kCandidate_Line;
    bool Consumed = false;
    bool Line_Ends = false;
    // A reference measured by its own box: the work bound left its contents unmeasured.
    bool Own_Box = false;
};

using Candidate_List = CTypedPtrArray<CObArray, Temp_Id*>;

// Transforms from the innermost block outwards: points are taken through the last pushed first.
using Transform_Stack = std::vector<AcGeMatrix3d>;

inline constexpr const wchar_t* Marker_Layer_Name = L"Temp_PlotLayer";
// Erases the marker layer once no entity lies on it: a batch leaves no empty layer of its own in
// the user's drawing.
void Remove_Unused_Marker_Layer();

// Tells that Esc stopped the search for frames (nothing is plotted) and ends the command as failed,
// as a stopped batch ends.
void Tell_Search_Stopped();
// How many frames, on this thread so far, searches kept with their reference's own box because the
// work bound left the reference's contents unmeasured (Own_Box_Measurings); a search adds those it
// keeps.
std::uint64_t Frames_Kept_Unmeasured();
void Note_Frames_Kept_Unmeasured(std::uint64_t count);
// The host selection with the prompt, filtered to the entity types: 1 objects selected (ids in
// selection order), 2 Enter without selection, 0 cancelled.
int Select_Frame_Candidates(const CString& prompt, const CStringArray& types, AcDbObjectIdArray& ids);
// Finds the frames among the ids of one space (or a selection when the space is null) and appends
// them to the set's ranges, each with its marker; the space's layout is made current first. False,
// with nothing appended, when the user pressed Esc while the blank-frame check looked.
bool Recognise_Frames(Plot_Range_Set& set, const AcDbObjectIdArray& ids, AcDbObjectId space);
// What a recognition does besides finding the frames: the layer of the markers it makes (null: no
// markers), whether it steps the progress window and whether it drops frames with nothing inside
// (when the settings ask).
struct Recognition_Steps {
    AcDbObjectId Marker_Layer;
    bool Progress = true;
    bool Remove_Empty = true;
};
// The recognition itself over the ids of the working database: appends the frames found to
// `found`; the caches of block definitions known to draw (or not to draw) a border are the caller's.
// A block reference is a candidate whatever its own visibility and layer; an array whose copies
// each measure to nothing or to a point (an array of an empty block: a spread of points) is none.
// False, with nothing appended, when the user pressed Esc while the blank-frame check looked.
bool Recognise_Frames_Into(Range_List& found, const AcDbObjectIdArray& ids, AcDbObjectId space,
                           AcDbObjectIdArray& frame_blocks, AcDbObjectIdArray& non_frame_blocks,
                           const Recognition_Steps& steps);
// With `others`, the ids of the entities that become no candidate or line are appended to it,
// but for invisible ones and arrays whose copies measure to nothing (what a fence may still find,
// for the blank-frame check); references are appended as well.
void Classify_Selected_Entities(const AcDbObjectIdArray& ids, Candidate_List& candidates,
                                Candidate_List& lines, std::vector<AcDbObjectId>* others = nullptr);
// Appends a candidate of the extents measured in the UCS; a line neither horizontal nor vertical
// is dropped, and so is an entity with nothing to measure (false).
bool Make_Candidate(int kind, AcDbObjectId entity, const AcDbExtents& extents, Candidate_List& list);
bool Range_From_Polyline(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer);
void Range_From_Block(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer);
void Range_From_Bordered_Block(Temp_Id& candidate, Range_List& list, AcDbObjectId space, AcDbObjectId layer,
                               AcDbObjectIdArray& frame_blocks, AcDbObjectIdArray& non_frame_blocks);
// Whether the reference's definition (or a nested one) draws the box's border: a rectangular
// polyline of the box, or segments covering its four sides.
bool Block_Has_Border(const AcDbBlockReference* reference, const AcGePoint3d& box_min,
                      const AcGePoint3d& box_max, Transform_Stack& stack);
bool Is_Rectangle_Polyline(const AcDbEntity* polyline);
bool Polyline_Rectangle_Test(const AcDbEntity* polyline, bool apply_stack, const Transform_Stack& stack,
                             AcGePoint3d& box_min, AcGePoint3d& box_max, AcGePoint3dArray& vertices);
// Drops ranges under 0.001 on their shorter side, then every range lying inside another one
// (within a hundredth of the outer range's shorter side), giving the outer one content.
void Remove_Tiny_And_Nested_Ranges(Range_List& list);
// Consumes the candidates from index first on that lie inside a range's inner box, giving that
// range content.
void Mark_Range_Contents(Range_List& ranges, Candidate_List& candidates, INT_PTR first);
void Compact_Consumed_Entities(Candidate_List& list, INT_PTR first);
// Drops the polyline and loose-line ranges with no contents through which no fence finds anything
// but their own marker (a viewport on the diagonal keeps a range), judged from what the recognition
// holds of the space's entities (ranges/blank_frames.h). False, with nothing dropped, when the user
// pressed Esc while the fences looked.
bool Remove_Empty_Ranges(Range_List& list, const Space_Entities& space);
// Empty, or only one range marker.
bool Is_Empty_Selection(const AcDbObjectIdArray& ids);
