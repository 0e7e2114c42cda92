#pragma once
// The drag of a frame in the two point modes of the frame insertion: a jig whose entity draws the
// frame outline in the orientation in force (Tab turns it), moved by the cursor, and in the scale
// drag also scaled toward it. While drawing it writes the placement matrices and the scale text, so
// the cursor overlay shows the scale; the frame is placed from the picked point with the same
// placement function.

#include "host/db/entity.h"
#include "host/ed/jig.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include <memory>

// Preview modes: 0 centre on the cursor, 1 scaling about the centre, 2 the drawing area's
// lower-left corner on the cursor, 3 scaling about that corner.
class My_PLine : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(My_PLine);
    My_PLine() = default;
    // The outline (given away) and the corners of orientation 0; the other two orientations are
    // made by turning them.
    My_PLine(int mode, AcGePoint2dArray& outline, const AcGePoint2d corners[4]);
    AcRxObject* clone() const override { return new My_PLine(*this); }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    int Mode = 0;
    AcGePoint2dArray Outlines[3];
    AcGePoint2d Corners[3][4];
    AcGePoint2d Base_Point;
    AcGePoint2d Scale_Point;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;

private:
    void Draw_Moved(AcGiWorldDraw* wd) const;
    void Draw_Scaled(AcGiWorldDraw* wd) const;
};

class TK_TEMP : public AcEdJig {
public:
    ~TK_TEMP() override;

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    AcGePoint2dArray Outline;
    AcGePoint2d Corners[4];
    AcGePoint2d Base_Point;
    AcGePoint2d Scale_Point;
    int Mode = 0;
    AcGePoint3d Cursor;
    std::unique_ptr<My_PLine> Preview;
};

// Each point converted from the UCS of the view-aligned context to world coordinates.
void Point2d_Array_To_WCS(AcGePoint2dArray& points);
void Point2d_To_WCS(AcGePoint2d& point);

// The position drag (mode 0 or 2) from the drawing area's lower-left corner; true with the picked
// point when the drag ended with a point.
bool Drag_Frame_Position(AcGePoint2dArray outline, const AcGePoint2d corners[4], AcGePoint2d& point,
                         int mode);
// The scale drag (mode 1 or 3) from the base point. It starts at scale 1 with the scale text of
// 100 percent, never at a scale left from an earlier placement.
bool Drag_Frame_Scale(AcGePoint2dArray outline, const AcGePoint2d corners[4], const AcGePoint2d& base,
                      AcGePoint2d& point, int mode);
// Makes the preview of the jig and runs the drag.
AcEdJig::DragStatus Run_Frame_Jig(TK_TEMP& jig);
