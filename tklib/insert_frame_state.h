#pragma once
// The working state of one run of the frame insertion: where the frame comes from (picked entities
// or a frame file), the block names whose attributes need a sync afterwards, and the frame's shape
// as the analysis found it, in frame coordinates (the frame's own coordinates, moved so that the
// centre of the box around its horizontal and vertical segments is the origin). Beside it the
// placement matrices and the flag of the queued repeat of the command.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

struct Insert_Frame_State {
    // Empties every list, the path and the centre, and sets the corners to the origin.
    void Reset();

    AcDbObjectIdArray Picked_Ids;
    CString Library_File;
    // Names of the block definitions of nested references that carry attributes, in the order met.
    CStringArray Attribute_Blocks;
    // The closed drawing-area polygon (first point repeated); empty when none was found.
    AcGePoint2dArray Drawing_Area;
    // Lower-left, lower-right, upper-right, upper-left corners of the drawing area (of the outline
    // box when no drawing area was found).
    AcGePoint2d Area_Corners[4];
    // Horizontal, then vertical segments as (start, end) pairs.
    AcGePoint2dArray Outline;
    // The centre of the segment box in the frame's own coordinates (the frame block's, or the UCS
    // for picked entities): frame coordinates are those less this centre.
    AcGePoint2d Centre;
};

extern Insert_Frame_State g_Insert_Frame_State;

// Set when a run queued the command again; the queued run clears it and does nothing else.
extern Adesk::UInt8 g_Insert_Frame_Requeued;
// Moves the turned frame (in world coordinates) to its place, and scales the placed frame about its
// base point (applied only while a scale step is set).
extern AcGeMatrix3d g_Fit_Translation;
extern AcGeMatrix3d g_Fit_Scaling;

// Queues the attribute syncs and the repeat of the command to the current document, sets the flag
// and watches the commands that start next: the flag clears as soon as a command starts that is
// not the next one queued, so a queued repeat that never ran cannot swallow the user's next run.
void Queue_Insert_Frame_Repeat(const CStringArray& attribute_blocks);
// Clears the flag and stops watching (the command's queued repeat ran, or the plug-in unloads).
void Clear_Insert_Frame_Repeat();
