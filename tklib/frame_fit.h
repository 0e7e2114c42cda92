#pragma once
// The fit of a frame around selected graphics. The box fit scales the frame so that the box of
// the graphics fills its drawing area with 1 percent to spare; where the drawing area is not a
// rectangle (cut back around a title block), the refinement samples the graphics into a point
// cloud (thinned to its outline when large) and searches a centre near the graphics' centre and
// the smallest scale at which every point lies in the drawing area, split into strip rectangles.

#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

class AcDbEntity;

// The rectangles (lower-left and upper-right corners) whose union is the closed rectilinear
// polygon, one column of rectangles per pair of neighbouring x values, turned by the orientation.
void Split_Area_Into_Strips(const AcGePoint2dArray& area, int orientation, AcGePoint2dArray& lower_left,
                            AcGePoint2dArray& upper_right);
// Appends the sample points of an entity (in the UCS of the view-aligned context).
void Collect_Entity_Points(const AcDbEntity* entity, AcGePoint2dArray& cloud);
// A cloud of 3000 points or more keeps only the points of the cells of a 100 x 100 grid that are
// not enclosed by occupied cells on all four sides.
void Thin_Point_Cloud(AcGePoint2dArray& cloud);
// Grows the scale (and moves the centre by up to 10 steps of 1/50 of the cloud's extent each way)
// until every point lies in the rectangles placed with the drawing area's centre (offset D from
// the frame origin) on the centre. Leaves both when no better fit was found.
void Search_Fit(double& scale, const AcGePoint2dArray& lower_left, const AcGePoint2dArray& upper_right,
                const AcGePoint2dArray& cloud, const AcGePoint2d& offset, AcGePoint2d& centre);
// The refinement for the drawing area of g_Insert_Frame_State and the selected entities.
void Refine_Fit(double& scale, const AcDbObjectIdArray& ids, const AcGePoint2d& offset, AcGePoint2d& centre);

// The fit of the frame of g_Insert_Frame_State (turned by the orientation) around the entities:
// the translation and the scaling that put the frame there. False, with the matrices untouched,
// when the selection has no extents of positive size.
bool Fit_Frame_Around(const AcDbObjectIdArray& ids, int orientation, AcGeMatrix3d& translation,
                      AcGeMatrix3d& scaling);
