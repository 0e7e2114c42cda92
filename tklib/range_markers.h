#pragma once
// The picks of the frame-entry dialog: a rectangle picked in the drawing and stored relative to
// the frame's sample centre, and the temporary box-with-cross markers that show the picked ranges
// on the layer "Temp_PlotLayer" until the dialog is gone.

#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/point3d.h"

// Slot 0 the plot range (first the outline), 1..6 the ranges A..F, 7..10 the registration, issue,
// project and as-built stamps.
inline constexpr int kRange_Marker_Slots = 11;

// Asks for two corners ("\n选择所在范围的第一点：", then a rubber-band rectangle); the box, relative
// to the centre, replaces `box`. False silently when the user gave no point; false after the
// message "范围选取有误 !" for a box without width or height (the box then keeps its value).
bool Pick_Title_Range(AcDbExtents& box, const AcGePoint3d& centre);
// The layer "Temp_PlotLayer", made when missing, switched on, thawed, unlocked and not plotted.
AcDbObjectId Prepare_Marker_Layer();
// Replaces the marker of the slot by one for the box placed at the centre; false (no marker) for a
// box without width or height. The caller holds the document lock.
bool Make_Range_Marker(AcDbObjectId markers[kRange_Marker_Slots], int slot, const AcDbExtents& box,
                       const AcGePoint3d& centre, AcDbObjectId layer);
// Erases every marker and clears the slots, then regenerates the display.
void Erase_Range_Markers(AcDbObjectId markers[kRange_Marker_Slots]);
