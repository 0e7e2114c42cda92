#pragma once
// One placement of the frame of g_Insert_Frame_State: its block brought into the current drawing
// (from its frame file, or made from the picked entities), a reference of it exploded at the
// origin and the pieces turned, brought to world coordinates, moved and scaled, with an optional
// scale label beside the frame. The placement matrices of the two point modes come from one
// function, which the preview uses while the user drags and the command uses at the pick, so that
// the frame lands where its preview showed it.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

// The point turned about the origin: orientation 1 by +90 degrees, 2 by -90 degrees, else as it is.
AcGePoint2d Turn_Point(const AcGePoint2d& point, int orientation);
// The turning matrix of an orientation (exact quarter turns about the Z axis).
AcGeMatrix3d Turn_Matrix(int orientation);
// The drawing-area corners (lower-left, lower-right, upper-right, upper-left) of the turned frame.
void Turned_Corners(const AcGePoint2d corners[4], int orientation, AcGePoint2d turned[4]);

// Where a label goes (frame coordinates, outline box w x h of the placed orientation): position,
// Make_Text justification code and rotation in degrees. False for position 0 and unknown ones.
bool Label_Placement(int position, double w, double h, AcGePoint2d& at, int& justification, double& rotation);

// The placement of one pass of a point mode. Modes: 0 centre on the base point, 2 the drawing
// area's lower-left corner on it (position drags); 1 and 3 the same, scaled toward the scale point
// (scale drags). Points are in world coordinates; outline and corners are those of the turned
// frame, in frame coordinates.
struct Point_Placement {
    AcGeMatrix3d Translation;
    AcGeMatrix3d Scaling;
    // The snapped scale factor (1 for the position drags, and while the scale point gives none).
    double Scale = 1.0;
    // False when the scale point lies too close to the base point to give a scale: the scaling
    // stays at 1.
    bool Scaled = false;
    CString Scale_Text;
};
Point_Placement Place_By_Points(int mode, const AcGePoint2dArray& outline, const AcGePoint2d corners[4],
                                const AcGePoint2d& base_point, const AcGePoint2d& scale_point);

// The same for the frame of g_Insert_Frame_State turned by the orientation.
Point_Placement Place_Frame_By_Points(int mode, int orientation, const AcGePoint2d& base_point,
                                      const AcGePoint2d& scale_point);

// The frame block in the current drawing, or null. `base` receives the block's origin in the
// frame's own coordinates (the origin for a frame file, the centre of the picked entities' box in
// the UCS for a picked frame).
AcDbObjectId Import_Frame_Block(AcGePoint2d& base);
// The text style "Zenkor" of the current drawing, made when missing; null when there is no style
// table.
AcDbObjectId Get_Scale_Label_Style();
// One placement with g_Fit_Translation, g_Fit_Scaling (while a scale step is set), the orientation
// and the label position in force.
void Place_Frame();
