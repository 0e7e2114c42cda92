/*
 * Lets the user drag a rectangle from a fixed corner, or a table preview by its insertion point.
 * Each pick function builds a jig, and its drag function creates the drawn entity before starting
 * the drag. During the drag the sampler stores the cursor point in the jig and update copies it
 * into the entity. The caller's point changes only when the drag ends normally.
 */
#include "ranges/rect_jigs.h"

#include "host/ed/command_line.h"
#include "shell/jig_sampler.h"

namespace {

// Moves existing vertices only, in the order in which Drag_Rectangle added them.
void Set_Rectangle(AcDbPolyline& polyline, const AcGePoint3d& first, const AcGePoint3d& second) {
    polyline.setPointAt(0, AcGePoint2d(first.x, first.y));
    polyline.setPointAt(1, AcGePoint2d(first.x, second.y));
    polyline.setPointAt(2, AcGePoint2d(second.x, second.y));
    polyline.setPointAt(3, AcGePoint2d(second.x, first.y));
}

} // namespace

Rec_TEMP::Rec_TEMP(const AcGePoint3d& first_corner) : First_Corner(first_corner) {}

AcEdJig::DragStatus Rec_TEMP::sampler() {
    return Sample_Jig_Point(*this, Second_Corner);
}

Adesk::Boolean Rec_TEMP::update() {
    if (Rubber_Band != nullptr)
        Set_Rectangle(*Rubber_Band, First_Corner, Second_Corner);
    return Adesk::kTrue;
}

// The jig keeps ownership; the caller gets a plain pointer that lives as long as the jig's entity.
AcDbEntity* Rec_TEMP::entity() const {
    return Rubber_Band.get();
}

Rec_TEMP2::Rec_TEMP2(const AcGePoint3d& insertion_point) : Insertion_Point(insertion_point) {}

AcEdJig::DragStatus Rec_TEMP2::sampler() {
    return Sample_Jig_Point(*this, Insertion_Point);
}

Adesk::Boolean Rec_TEMP2::update() {
    if (Preview != nullptr)
        Preview->Origin = Insertion_Point;
    return Adesk::kTrue;
}

AcDbEntity* Rec_TEMP2::entity() const {
    return Preview.get();
}

AcEdJig::DragStatus Drag_Table_Preview(Rec_TEMP2& jig) {
    jig.Preview = std::make_unique<Temp_PlotRec2>();
    jig.Preview->Origin = jig.Insertion_Point;
    jig.Preview->Rows = jig.Rows;
    jig.Preview->Row_Height = jig.Row_Height;
    jig.Preview->Column_Widths = jig.Column_Widths;
    return jig.drag();
}

// The four vertices must exist before the drag, as update only repositions them. Closing the
// polyline draws the fourth side.
AcEdJig::DragStatus Drag_Rectangle(Rec_TEMP& jig) {
    jig.Rubber_Band = std::make_unique<AcDbPolyline>(4);
    const AcGePoint3d& first = jig.First_Corner;
    const AcGePoint3d& second = jig.Second_Corner;
    jig.Rubber_Band->addVertexAt(0, AcGePoint2d(first.x, first.y));
    jig.Rubber_Band->addVertexAt(1, AcGePoint2d(first.x, second.y));
    jig.Rubber_Band->addVertexAt(2, AcGePoint2d(second.x, second.y));
    jig.Rubber_Band->addVertexAt(3, AcGePoint2d(second.x, first.y));
    jig.Rubber_Band->setClosed(true);
    return jig.drag();
}

bool Pick_Insert_Point(AcGePoint3d& point, int rows, double row_height, AcGeDoubleArray column_widths) {
    acutPrintf(L"\n选择插入点：");
    // The incoming point is the preview's starting place.
    Rec_TEMP2 jig(point);
    jig.Rows = rows;
    jig.Row_Height = row_height;
    jig.Column_Widths = column_widths;
    if (Drag_Table_Preview(jig) != AcEdJig::kNormal)
        return false;
    point = jig.Insertion_Point;
    return true;
}

bool Pick_Second_Corner(const AcGePoint3d& first_corner, AcGePoint3d& second_corner) {
    acutPrintf(L"\n选择第二点：");
    Rec_TEMP jig(first_corner);
    if (Drag_Rectangle(jig) != AcEdJig::kNormal)
        return false;
    second_corner = jig.Second_Corner;
    return true;
}
