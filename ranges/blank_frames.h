#pragma once
// The blank-frame check of a frame recognition: the frames of polylines and loose lines that took no
// contents are crossed by fences (Remove_Empty_Ranges), and those through which no fence finds
// anything but their own marker are dropped.
//
// It is judged from what the recognition holds, so that no index of the whole space is built: a
// line or polyline candidate lying strictly inside a frame's inner box gives the frame contents, as
// it gives them to a frame of polylines; a frame holding references only is judged by what they
// draw, as before. The frames still without contents are crossed
// by the fences, asked first of the candidates whose minimum points the recognition's index holds
// near them, then of the candidates, lines and markers near them: what these find, the fences find
// among all entities too. A frame through which they find nothing is asked again of
// every entity near it: the space's other entities, measured once when a frame needs them, after a
// walk of the whole space; after a selection of objects, the fence selection of the host.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point_arrays.h"
#include "ranges/frame_recognition.h"
#include "ranges/point_index.h"

#include <functional>
#include <vector>

// What the recognition of a whole space holds of its entities, for the blank-frame check.
struct Space_Entities {
    // The candidates left after the frames of polylines and blocks took theirs, and those taken.
    const Candidate_List* Candidates = nullptr;
    const Candidate_List* Taken = nullptr;
    const Candidate_List* Lines = nullptr;
    // Every other entity of the space a fence may find (visible), not measured: references, texts,
    // hatches, circles, slanted lines, entities on layers turned off ... Null when they are not
    // known (the recognition of a selection): the host's fence selection is asked instead.
    const std::vector<AcDbObjectId>* Others = nullptr;
    // The index of the candidates' minimum points and the candidates in the order it names them
    // (before those taken were set aside). Null when there is none.
    const Point_Index* Index = nullptr;
    const std::vector<const Temp_Id*>* Indexed = nullptr;
};

// A fence selection through the points (UCS), of the type when one is given: the ids found and not in
// the list yet are appended. False when the user pressed Esc while it looked.
using Fence_Selection =
    std::function<bool(const CString* type, AcDbObjectIdArray& found, const AcGePoint3dArray& points)>;

// What the fences through a range found.
enum class Fence_Look { Nothing, Something, Stopped };

// The ranges Remove_Empty_Ranges examines (of polylines and loose lines, with no contents), brought
// into view together when there is any.
std::vector<Plot_Drawing1*> Examined_Ranges_In_View(Range_List& list);
// Whether the fences through the range find nothing but one marker (a viewport on its diagonal, or
// anything its zigzag fences of 3, 15 and 90 steps cross, keeps it); Stopped when the user pressed
// Esc meanwhile. An entity the host could not test to the end (a block array too large to look
// at copy by copy) is found, so the range is kept.
Fence_Look Fences_Find_Nothing(const Plot_Drawing1& range, const Fence_Selection& fence);
// Marks the examined ranges that are blank for removal, judging them from what the recognition of
// the space holds (the space is the current one, its entities as the recognition found them, and
// the list holds every range of the recognition). False, with nothing marked, when the user
// pressed Esc while the fences looked.
bool Mark_Blank_Ranges(const std::vector<Plot_Drawing1*>& examined, const Range_List& list,
                       const Space_Entities& space);
