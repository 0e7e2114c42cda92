#pragma once
// The shape of a frame before it is previewed or fitted: its lines and polylines sorted into
// horizontal and vertical segments on snapped coordinates, overlapping pieces merged, split where
// they cross, and the drawing area traced as the smallest closed face of the segment graph around
// the frame's centre (the inner border, cut back around a title block where the title block meets
// it).

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/db/object_id.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

#include <memory>

class AcDbBlockReference;
class AcDbDatabase;
class AcDbEntity;
class AcDbLine;

// What the analysis finds, in frame coordinates (origin at the centre of the segment box).
struct Frame_Shape {
    // The closed drawing-area polygon; empty when none was traced.
    AcGePoint2dArray Drawing_Area;
    // Lower-left, lower-right, upper-right, upper-left corners of the drawing area, or of the
    // segment box when no area was traced.
    AcGePoint2d Area_Corners[4];
    // Horizontal segments then vertical ones, as (start, end) pairs.
    AcGePoint2dArray Outline;
    // The centre of the segment box in the coordinates the segments were given in.
    AcGePoint2d Centre;
};

// Analyses the segments (starts[i] to ends[i]). False when there is none.
bool Analyse_Segments(const AcGePoint2dArray& starts, const AcGePoint2dArray& ends, Frame_Shape& shape);

// The segment collectors, appending in the coordinates of the entity's owner. A line shorter than
// 1e-5 adds nothing; a polyline adds one segment per pair of its vertices (bulges ignored).
void Collect_Line_Segment(const AcDbLine* line, AcGePoint2dArray& starts, AcGePoint2dArray& ends);
void Collect_Polyline_Segments(const AcDbEntity* polyline, AcGePoint2dArray& starts, AcGePoint2dArray& ends);
// The segments of the reference's definition, nested references followed, transformed by the
// reference: invisible entities and those on frozen layers are skipped, and those on layers that
// are off unless they are block references.
void Collect_Block_Segments(const AcDbBlockReference* reference, AcGePoint2dArray& starts,
                            AcGePoint2dArray& ends);
// Whether the reference owns an attribute.
bool Has_Attributes(const AcDbBlockReference* reference);
// One first-level entity of a frame (taken whatever its visibility and layer): lines, polylines
// and block references; a reference that owns attributes has its block's name appended to the
// names when they are given.
void Collect_Entity_Segments(const AcDbEntity* entity, AcGePoint2dArray& starts, AcGePoint2dArray& ends,
                             CStringArray* attribute_blocks);

// A frame file read into a side database, and its frame block: the first block definition (in table
// order, erased ones skipped) whose name begins with "Z_TK_BK". Null when the file cannot be read
// or holds no such block.
std::unique_ptr<AcDbDatabase> Read_Frame_File(const CString& path, AcDbObjectId& frame_block);
// The segments of the frame block's entities in block coordinates; false when the file cannot be
// read or holds no frame block.
bool Frame_File_Segments(const CString& path, AcGePoint2dArray& starts, AcGePoint2dArray& ends,
                         CStringArray* attribute_blocks);

// Fills the shape of the frame of g_Insert_Frame_State (its frame file, or its picked entities,
// whose points are taken in the UCS of the view-aligned context) and the names of its attribute
// blocks. False when no segment was found.
bool Analyse_Frame();
