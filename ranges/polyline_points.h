#pragma once
// The vertices of the three kinds of polyline (light, 2D and 3D) as points, for the frame
// recognition, the loose lines and the frame insertion's analysis.

#include "host/ge/point_arrays.h"

class AcDbEntity;

// The world points of a light, 2D or 3D polyline; with closed set, the first point is repeated
// at the end when the polyline is closed. False for other entities.
bool Polyline_World_Points(const AcDbEntity* entity, AcGePoint3dArray& points, bool repeat_first_when_closed);
// The world vertices (z 0) of a light, 2D or 3D polyline, the first repeated when closed, without
// vertices within 1e-5 of the next; true when more than one is left.
bool Collect_Polyline_Vertices(AcGePoint3dArray& vertices, const AcDbEntity* polyline);
