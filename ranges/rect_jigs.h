#pragma once
// Two drag jigs that give live feedback while the user picks a point: Rec_TEMP stretches a closed
// rectangle from a fixed first corner to the cursor (the second corner of a range in the
// title-block library editor); Rec_TEMP2 drags the table grid of the drawing catalogue with its
// top-left corner at the cursor. Neither entity ever enters the drawing.

#include "host/base/acarray.h"
#include "host/db/entities/polyline.h"
#include "host/ed/jig.h"
#include "host/ge/point3d.h"
#include "ranges/marker_entities.h"

#include <memory>

class Rec_TEMP : public AcEdJig {
public:
    explicit Rec_TEMP(const AcGePoint3d& first_corner);
    ~Rec_TEMP() override = default;

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    AcGePoint3d First_Corner;
    // The last sampled cursor point; the origin until the first sample.
    AcGePoint3d Second_Corner;
    std::unique_ptr<AcDbPolyline> Rubber_Band;
};

class Rec_TEMP2 : public AcEdJig {
public:
    explicit Rec_TEMP2(const AcGePoint3d& insertion_point);
    ~Rec_TEMP2() override = default;

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    // The caller's point at first, then the last sampled cursor point.
    AcGePoint3d Insertion_Point;
    int Rows = 10;
    double Row_Height = 1000.0;
    AcGeDoubleArray Column_Widths;
    std::unique_ptr<Temp_PlotRec2> Preview;
};

// Prints "\n选择插入点：" and drags the table outline (rows of the row height, the columns'
// widths) with its top-left corner at the cursor. True when a point was picked: the point is then
// the picked one; false for a cancel or Enter, the point unchanged.
bool Pick_Insert_Point(AcGePoint3d& point, int rows, double row_height, AcGeDoubleArray column_widths);
// Prints "\n选择第二点：" and drags a rectangle from the first corner. True when a point was
// picked: the second corner is then the picked point (its z kept).
bool Pick_Second_Corner(const AcGePoint3d& first_corner, AcGePoint3d& second_corner);

// Build the jig's entity and run the drag; they return the drag status.
AcEdJig::DragStatus Drag_Table_Preview(Rec_TEMP2& jig);
AcEdJig::DragStatus Drag_Rectangle(Rec_TEMP& jig);
