/*
 * Shows a frame outline under the cursor while the user picks a point, and hands the picked point
 * back to the caller. A drag function fills the jig and Run_Frame_Jig builds the preview entity
 * from it. During the drag the sampler stores the cursor, update copies it into the entity, and
 * the entity draws itself from that point. Drawing also writes the shared placement matrices and
 * the scale text, so these globals change with the redraws and not just on a pick. The orientation
 * is read at draw time, so it can change in the middle of a drag.
 */
#include "tklib/frame_preview_entity.h"

#include "host/db/dwg_filer.h"
#include "host/db/gi.h"
#include "host/ed/command_line.h"
#include "host/ge/tol.h"
#include "shell/custom_classes.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "tklib/frame_placement.h"
#include "tklib/insert_frame_state.h"

QUORLIN_DEFINE_ENTITY_CLASS(My_PLine)

namespace {

// The pairs of points as two-point polylines.
void Draw_Pairs(AcGiWorldDraw* wd, const AcGePoint2dArray& points) {
    // The test on k + 1 drops an unpaired last point: five points give two segments.
    for (int k = 0; k + 1 < points.length(); k += 2) {
        const AcGePoint3d pair[2] = {AcGePoint3d(points[k].x, points[k].y, 0.0),
                                     AcGePoint3d(points[k + 1].x, points[k + 1].y, 0.0)};
        wd->geometry().polyline(2, pair);
    }
}

void Transform_Points(AcGePoint2dArray& points, const AcGeMatrix3d& matrix) {
    for (AcGePoint2d& p : points) {
        const AcGePoint3d q = matrix * AcGePoint3d(p.x, p.y, 0.0);
        p = AcGePoint2d(q.x, q.y);
    }
}

// Any value other than 1 or 2 becomes 0, so the result is a valid index into the three-element
// arrays of the entity.
int Orientation() {
    return g_Frame_Orientation == 1 || g_Frame_Orientation == 2 ? g_Frame_Orientation : 0;
}

} // namespace

// Turns the outline and the corners into all three orientations once, so that a redraw only has to
// choose an index.
My_PLine::My_PLine(int mode, AcGePoint2dArray& outline, const AcGePoint2d corners[4])
    : Mode(mode), Base_Point(corners[0]), Scale_Point(corners[2]) {
    for (int o = 0; o < 3; ++o) {
        Outlines[o].setGrowLength(8);
        for (const AcGePoint2d& p : outline)
            Outlines[o].append(Turn_Point(p, o));
        Turned_Corners(corners, o, Corners[o]);
    }
    // The caller's array is emptied here, so a caller that still needs its points must pass a
    // copy.
    outline.removeAll();
}

// Only the base class data go through the filer; the outlines, corners, mode and points of the
// preview are not stored.
Acad::ErrorStatus My_PLine::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    return AcDbEntity::dwgInFields(filer);
}

Acad::ErrorStatus My_PLine::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    return AcDbEntity::dwgOutFields(filer);
}

Adesk::Boolean My_PLine::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return Adesk::kTrue;
    // Modes 1 and 3 scale; any other value is drawn as a move.
    if (Mode == 1 || Mode == 3)
        Draw_Scaled(wd);
    else
        Draw_Moved(wd);
    return Adesk::kTrue;
}

// A move has no second point, so the base point is passed for both. Although the method is const,
// it writes the global translation.
void My_PLine::Draw_Moved(AcGiWorldDraw* wd) const {
    const int o = Orientation();
    const Point_Placement placement = Place_By_Points(Mode, Outlines[o], Corners[o], Base_Point, Base_Point);
    g_Fit_Translation = placement.Translation;
    // Works on a copy, because the stored outline must stay unmoved for the next redraw. The
    // points go to world coordinates before the translation is applied to them.
    AcGePoint2dArray points = Outlines[o];
    Point2d_Array_To_WCS(points);
    Transform_Points(points, placement.Translation);
    Draw_Pairs(wd, points);
}

void My_PLine::Draw_Scaled(AcGiWorldDraw* wd) const {
    const AcGePoint3d band[2] = {AcGePoint3d(Base_Point.x, Base_Point.y, 0.0),
                                 AcGePoint3d(Scale_Point.x, Scale_Point.y, 0.0)};
    // The band is drawn before the placement is tested, so it shows even when the two points give
    // no scale.
    wd->geometry().polyline(2, band);
    const int o = Orientation();
    const Point_Placement placement = Place_By_Points(Mode, Outlines[o], Corners[o], Base_Point, Scale_Point);
    // Without a scale the globals keep the values of the last redraw that had one.
    if (!placement.Scaled)
        return;
    g_Fit_Translation = placement.Translation;
    g_Fit_Scaling = placement.Scaling;
    g_Scale_Text = placement.Scale_Text;
    AcGePoint2dArray points = Outlines[o];
    Point2d_Array_To_WCS(points);
    // The matrices multiply a point from the left, so the translation acts first and the scaling
    // then works on the frame already in place.
    Transform_Points(points, placement.Scaling * placement.Translation);
    Draw_Pairs(wd, points);
}

TK_TEMP::~TK_TEMP() {
    Outline.removeAll();
}

AcEdJig::DragStatus TK_TEMP::sampler() {
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // An unmoved cursor reports no change, which spares a redraw, but a status other than normal,
    // such as a cancel, still gets through.
    if (point.isEqualTo(Cursor, AcGeContext::gTol))
        return status != kNormal ? status : kNoChange;
    Cursor = point;
    return status;
}

Adesk::Boolean TK_TEMP::update() {
    if (Preview == nullptr)
        return Adesk::kTrue;
    // Only the dragged point follows the cursor; in a scale drag the base point stays where it was
    // picked.
    if (Mode == 1 || Mode == 3)
        Preview->Scale_Point = AcGePoint2d(Cursor.x, Cursor.y);
    else
        Preview->Base_Point = AcGePoint2d(Cursor.x, Cursor.y);
    return Adesk::kTrue;
}

AcDbEntity* TK_TEMP::entity() const {
    return Preview.get();
}

void Point2d_Array_To_WCS(AcGePoint2dArray& points) {
    for (AcGePoint2d& p : points)
        Wcs_Point2d_From_Ucs(g_Ucs_Transform, p);
}

void Point2d_To_WCS(AcGePoint2d& point) {
    Wcs_Point2d_From_Ucs(g_Ucs_Transform, point);
}

AcEdJig::DragStatus Run_Frame_Jig(TK_TEMP& jig) {
    // The entity's constructor empties the array it is given, so it gets this copy and the jig
    // keeps its own outline.
    AcGePoint2dArray outline = jig.Outline;
    jig.Preview = std::make_unique<My_PLine>(jig.Mode, outline, jig.Corners);
    // Replaces the points the constructor took from corners 0 and 2, since a scale drag starts
    // from a base picked earlier.
    jig.Preview->Base_Point = jig.Base_Point;
    jig.Preview->Scale_Point = jig.Scale_Point;
    return jig.drag();
}

bool Drag_Frame_Position(AcGePoint2dArray outline, const AcGePoint2d corners[4], AcGePoint2d& point,
                         int mode) {
    acutPrintf(L"\n点取图框的定位点：( 按Tab键-->改变图框方向 )");
    TK_TEMP jig;
    jig.Outline = outline;
    for (int k = 0; k < 4; ++k)
        jig.Corners[k] = corners[k];
    jig.Base_Point = corners[0];
    jig.Scale_Point = corners[2];
    jig.Mode = mode;
    jig.Cursor = AcGePoint3d(corners[0].x, corners[0].y, 0.0);
    g_Frame_Jig_Active = 1;
    const AcEdJig::DragStatus status = Run_Frame_Jig(jig);
    // Cleared before the status is tested, so a cancelled drag does not leave the flag set.
    g_Frame_Jig_Active = 0;
    if (status != AcEdJig::kNormal)
        return false;
    point = AcGePoint2d(jig.Cursor.x, jig.Cursor.y);
    return true;
}

bool Drag_Frame_Scale(AcGePoint2dArray outline, const AcGePoint2d corners[4], const AcGePoint2d& base,
                      AcGePoint2d& point, int mode) {
    acutPrintf(L"\n点取图框的缩放点：( 按Tab键-->改变图框方向 )");
    TK_TEMP jig;
    jig.Outline = outline;
    for (int k = 0; k < 4; ++k)
        jig.Corners[k] = corners[k];
    // Both points start at the base, so the first preview has no distance to scale by.
    jig.Base_Point = jig.Scale_Point = base;
    jig.Mode = mode;
    jig.Cursor = AcGePoint3d(base.x, base.y, 0.0);
    // Every scale drag starts at scale 1, whatever an earlier placement left.
    const Point_Placement start = Place_By_Points(mode, outline, corners, base, base);
    g_Fit_Scaling = start.Scaling;
    g_Scale_Text = start.Scale_Text;
    g_Frame_Jig_Active = 1;
    g_Show_Scale_Text = 1;
    const AcEdJig::DragStatus status = Run_Frame_Jig(jig);
    g_Frame_Jig_Active = 0;
    g_Show_Scale_Text = 0;
    // When the drag is cancelled, the caller's point stays untouched.
    if (status != AcEdJig::kNormal)
        return false;
    point = AcGePoint2d(jig.Cursor.x, jig.Cursor.y);
    return true;
}
