#pragma once
// Builders of plain geometry in the plane z = 0, appended to the current space of the working
// drawing: part of the toolkit object. Each answers the new entity's id (null when the append
// failed). Colour: up to 256 is set, -1 keeps the default; layer and line type: null keeps the
// current ones. The At forms add the base point to every point they are given.

#include "host/base/cstring.h"
#include "host/db/entities/text.h"
#include "host/db/object_id.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

#include <memory>

class Toolkit_Builders {
public:
    static AcDbObjectId Add_Line(double start_x, double start_y, double end_x, double end_y,
                                 Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype);
    static AcDbObjectId Add_Line_At(const AcGePoint2d& base, double start_x, double start_y, double end_x,
                                    double end_y, Adesk::UInt32 colour, AcDbObjectId layer,
                                    AcDbObjectId linetype);
    static AcDbObjectId Add_Line_By(double start_x, double start_y, double dx, double dy,
                                    Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype);
    static AcDbObjectId Add_Circle(double centre_x, double centre_y, double diameter, Adesk::UInt32 colour,
                                   AcDbObjectId layer, AcDbObjectId linetype);
    static AcDbObjectId Add_Circle_At(const AcGePoint2d& base, double centre_x, double centre_y,
                                      double diameter, Adesk::UInt32 colour, AcDbObjectId layer,
                                      AcDbObjectId linetype);
    // Justification code 0..8: bottom, top and middle rows of left, centre, right; another code
    // attaches at bottom centre. Not wrapped; line spacing 0.75.
    static AcDbObjectId Add_MText_At(const AcGePoint2d& base, double x, double y, const CString& text,
                                     double height, int justification, Adesk::UInt32 colour,
                                     AcDbObjectId layer, AcDbObjectId style);
    static AcDbObjectId Add_Polyline(const AcGePoint2dArray& points, Adesk::UInt32 colour, AcDbObjectId layer,
                                     AcDbObjectId linetype, double width);
    static AcDbObjectId Add_Polyline_At(const AcGePoint2d& base, const AcGePoint2dArray& points,
                                        Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype,
                                        double width);
    // One bulge per vertex; a missing bulge counts as 0.
    static AcDbObjectId Add_Bulge_Polyline(const AcGePoint2dArray& points, const AcGeDoubleArray& bulges,
                                           Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype,
                                           double width);
    static AcDbObjectId Add_Bulge_Polyline_At(const AcGePoint2d& base, const AcGePoint2dArray& points,
                                              const AcGeDoubleArray& bulges, Adesk::UInt32 colour,
                                              AcDbObjectId layer, AcDbObjectId linetype, double width);
    // A closed two-vertex ring of radius half_size drawn with the width.
    static AcDbObjectId Add_Donut(const AcGePoint2d& centre, double half_size, Adesk::UInt32 colour,
                                  AcDbObjectId layer, AcDbObjectId linetype, double width);
    // Closed, through (x1, y1), (x1, y2), (x2, y2), (x2, y1).
    static AcDbObjectId Add_Rectangle(double x1, double y1, double x2, double y2, Adesk::UInt32 colour,
                                      AcDbObjectId layer, AcDbObjectId linetype, double width);
    static AcDbObjectId Add_Rectangle_At(const AcGePoint2d& base, double x1, double y1, double x2, double y2,
                                         Adesk::UInt32 colour, AcDbObjectId layer, AcDbObjectId linetype,
                                         double width);
    // A single-line text at base + (x, y), not appended. Width factor only above 0; style only
    // when not null; rotation in degrees.
    static std::unique_ptr<AcDbText> Make_Text(const AcGePoint2d& base, double x, double y,
                                               const CString& text, double height, double width_factor,
                                               int justification, double rotation_degrees,
                                               AcDbObjectId style);
    static AcDbObjectId Add_Text(double x, double y, const CString& text, double height, double width_factor,
                                 int justification, double rotation_degrees, Adesk::UInt32 colour,
                                 AcDbObjectId layer, AcDbObjectId style);
    static AcDbObjectId Add_Text_At(const AcGePoint2d& base, double x, double y, const CString& text,
                                    double height, double width_factor, int justification,
                                    double rotation_degrees, Adesk::UInt32 colour, AcDbObjectId layer,
                                    AcDbObjectId style);
};
