#pragma once
// Changing the view: a drawing's viewport set to a window, and zooms of the current view.

#include "host/ge/extents.h"
#include "host/ge/point3d.h"

class AcDbDatabase;

// Sets the database's paper-space viewport, or its active model viewport, to the window widened
// to the screen's aspect (SCREENSIZE).
void Set_View_To_Window(AcDbDatabase* db, double width, double height, double centre_x, double centre_y,
                        bool paper_space);
// When the extents are not wholly in the current view, grows them by a fortieth of their smaller
// side and zooms to the union of the view and the grown extents (the caller's extents change).
void Zoom_To_Include_Extents(AcDbExtents& extents);
// Makes the window (corners in the current UCS) the current view, keeping the other view
// settings.
void Zoom_To_Window(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
