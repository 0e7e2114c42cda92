// The input-point monitor: registered with every document that has been current, it draws small
// transient overlays beside the cursor while the text brush, the frame scaling or the frame
// placement asks for points.

#include "app/reactors.h"
#include "host/db/entities/polyline.h"
#include "host/ed/documents.h"
#include "shell/db_toolkit.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"

#include <algorithm>
#include <memory>

// One instance serves all documents, so the same address is added to and removed from each
// input-point manager.
MyInputPointMonitor g_Point_Monitor;

namespace {

// The document the monitor was last added to.
AcApDocument* g_Monitored_Document = nullptr;

struct Glyph_Segment {
    double x1, y1, x2, y2;
};

// The brush's outline, in glyph units about the glyph origin.
constexpr Glyph_Segment kBrush_Outline[] = {
    {-16.25, -14, -16.25, 13},   {-8.75, -14, -8.75, 13}, {-15.5, -13.25, -9.5, -13.25},
    {-15.5, 12.25, -9.5, 12.25}, {-12.5, 13, -12.5, 18},  {-11.75, 17.25, -4.25, 17.25},
    {-5, 16.25, -5, -0.75},      {-4.25, 0, -1.5, 0},     {-0.75, 3, -0.75, -3},
    {0, 2.25, 15, 2.25},         {0, -2.25, 15, -2.25},   {14.25, 1.5, 14.25, -1.5},
};

// The colour holds for whatever is drawn next through the same context, so it must be set before
// the segments or text it is meant for.
void Set_Colour(AcGiWorldDraw* draw, Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    draw->subEntityTraits().setTrueColor(AcCmEntityColor(red, green, blue));
}

// The UCS x and y directions in world coordinates, of unit length.
void Ucs_Axes(AcGeVector3d& x_axis, AcGeVector3d& y_axis) {
    x_axis = AcGeVector3d(1.0, 0.0, 0.0);
    y_axis = AcGeVector3d(0.0, 1.0, 0.0);
    Wcs_Vector_From_Ucs(g_Ucs_Transform, x_axis);
    Wcs_Vector_From_Ucs(g_Ucs_Transform, y_axis);
    // Unit length lets callers multiply the axes by a distance in drawing units, whatever the
    // transform did to the length.
    x_axis.normalize();
    y_axis.normalize();
}

// A cursor text in the overlay colour along the UCS x direction.
void Draw_Cursor_Text(AcGiWorldDraw* draw, const AcGePoint3d& position, const AcGeVector3d& direction,
                      double height, const CString& text) {
    Set_Colour(draw, 90, 180, 30);
    draw->geometry().text(position, AcGeVector3d::kZAxis, direction, height, 1.0, 0.0, text.GetString());
}

} // namespace

void Attach_Point_Monitor() {
    AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    if (document == nullptr || document == g_Monitored_Document)
        return;
    // Going from document A to B and back to A passes the test above although A still has the
    // monitor; removing it first keeps one registration per document.
    document->inputPointManager()->removePointMonitor(&g_Point_Monitor);
    document->inputPointManager()->addPointMonitor(&g_Point_Monitor);
    g_Monitored_Document = document;
}

void Detach_Point_Monitor() {
    // Only the last document is remembered, but earlier ones keep their monitor, so the removal
    // walks all open documents.
    if (acDocManager != nullptr) {
        std::unique_ptr<AcApDocumentIterator> documents(acDocManager->newAcApDocumentIterator());
        for (; documents != nullptr && !documents->done(); documents->step())
            documents->document()->inputPointManager()->removePointMonitor(&g_Point_Monitor);
    }
    g_Monitored_Document = nullptr;
}

void Forget_Point_Monitor_Document(const AcApDocument* document) {
    // A later document could be given the same address and would then be taken for one that
    // already has the monitor.
    if (document == g_Monitored_Document)
        g_Monitored_Document = nullptr;
}

Acad::ErrorStatus MyInputPointMonitor::monitorInputPoint(const AcEdInputPoint& input,
                                                         AcEdInputPointMonitorResult&) {
    // The context can be null, so each overlay tests it together with its own switch.
    AcGiWorldDraw* draw = input.drawContext();
    Draw_Brush_Glyph(draw, input.rawPoint());
    Draw_Scale_Text(draw, input.rawPoint());
    Draw_Outline_Preview(draw, input.rawPoint());
    return Acad::eOk;
}

double Pixel_Size() {
    double view_size = 0.0;
    g_Db_Toolkit.Get_Real_Sysvar(CString(L"VIEWSIZE"), view_size);
    double width = 0.0;
    double height = 0.0;
    double z = 0.0;
    g_Db_Toolkit.Get_Point_Sysvar(CString(L"SCREENSIZE"), width, height, z);
    const int pixels = static_cast<int>(height);
    // A view 500 units high on a screen 1000 pixels high gives 0.5 units per pixel. The zero
    // returned for unusable values makes the overlays draw nothing.
    if (view_size <= 0.0 || pixels <= 0)
        return 0.0;
    return view_size / pixels;
}

void Draw_Wide_Segment(AcGiWorldDraw* draw, const AcGePoint3d& origin, double unit, double width_factor,
                       double x1, double y1, double x2, double y2) {
    const double width = unit * width_factor;
    AcDbPolyline segment;
    segment.addVertexAt(0, AcGePoint2d(origin.x + unit * x1, origin.y + unit * y1), 0.0, width, width);
    segment.addVertexAt(1, AcGePoint2d(origin.x + unit * x2, origin.y + unit * y2), 0.0, width, width);
    draw->geometry().draw(&segment);
}

void Draw_Brush_Glyph(AcGiWorldDraw* draw, const AcGePoint3d& cursor) {
    if (!g_Text_Brush_Show_Source || draw == nullptr)
        return;
    const double pixel = Pixel_Size();
    if (pixel <= 0.0)
        return;
    // Sizes are fixed in pixels, so the glyph looks the same at any zoom: with 0.5 units per
    // pixel, one glyph unit is 0.375 and the text height 10.8.
    const double unit = 24.0 * pixel / 32.0;
    const double text_height = 0.9 * 24.0 * pixel;
    AcGeVector3d x_axis;
    AcGeVector3d y_axis;
    Ucs_Axes(x_axis, y_axis);
    short pick_box = 0;
    g_Db_Toolkit.Get_Int_Sysvar(CString(L"PICKBOX"), pick_box);
    // The glyph moves right by 25 glyph units plus the pick box value in pixels, so a larger pick
    // box pushes it further out.
    const AcGePoint3d origin = cursor + x_axis * (25.0 * unit + pick_box * pixel);

    Set_Colour(draw, 255, 255, 0);
    for (const Glyph_Segment& s : kBrush_Outline)
        Draw_Wide_Segment(draw, origin, unit, 1.5, s.x1, s.y1, s.x2, s.y2);

    // The two bars swap colours at each redraw, so the blinking follows input-point events and not
    // a clock.
    g_Glyph_Blink = g_Glyph_Blink ? 0 : 1;
    const bool green_first = g_Glyph_Blink != 0;
    green_first ? Set_Colour(draw, 90, 180, 30) : Set_Colour(draw, 0, 255, 255);
    // The bars, 3 units wide about x = -14 and -11, cover -15.5 to -9.5 and so exactly fill the
    // space inside the outline strokes, which are 1.5 wide. Changing a width or an outline
    // coordinate opens a gap or an overlap.
    Draw_Wide_Segment(draw, origin, unit, 3.0, -14, -12.5, -14, 11.5);
    green_first ? Set_Colour(draw, 0, 255, 255) : Set_Colour(draw, 90, 180, 30);
    Draw_Wide_Segment(draw, origin, unit, 3.0, -11, -12.5, -11, 11.5);

    Set_Colour(draw, 115, 65, 15);
    Draw_Wide_Segment(draw, origin, unit, 3.0, 0, 0, 13.5, 0);

    // The text begins one unit past the handle's end at x = 15 and drops by half its height, which
    // centres it on the handle.
    const AcGePoint3d text_at = origin + x_axis * (16.0 * unit) - y_axis * (text_height / 2.0);
    Draw_Cursor_Text(draw, text_at, x_axis, text_height, g_Text_Brush_Source_Preview);
}

void Draw_Scale_Text(AcGiWorldDraw* draw, const AcGePoint3d& cursor) {
    if (!g_Show_Scale_Text || draw == nullptr)
        return;
    const double pixel = Pixel_Size();
    if (pixel <= 0.0)
        return;
    const double height = 0.9 * 24.0 * pixel;
    AcGeVector3d x_axis;
    AcGeVector3d y_axis;
    Ucs_Axes(x_axis, y_axis);
    Draw_Cursor_Text(draw, cursor + x_axis * (height / 2.0) - y_axis * (height / 2.0), x_axis, height,
                     g_Scale_Text);
}

void Draw_Outline_Preview(AcGiWorldDraw* draw, const AcGePoint3d& cursor) {
    if (!g_Show_Outline_Preview || draw == nullptr)
        return;
    // A copy is turned and shifted below, so the shared outline stays as it was for the next
    // cursor move.
    AcGePoint2dArray points = g_Frame_Outline_Segments;
    if (g_Frame_Orientation == 1 || g_Frame_Orientation == 2) {
        // Orientation 1 turns the outline a quarter counter-clockwise, (10, 0) to (0, 10);
        // orientation 2 turns it clockwise, to (0, -10). Other values leave it unturned.
        const double sign = g_Frame_Orientation == 1 ? 1.0 : -1.0;
        for (int i = 0; i < points.length(); ++i)
            points[i] = AcGePoint2d(-sign * points[i].y, sign * points[i].x);
    }
    // This must come before points[0] is read; a single point makes no segment either.
    if (points.length() < 2)
        return;
    double min_x = points[0].x;
    double max_x = points[0].x;
    double min_y = points[0].y;
    double max_y = points[0].y;
    for (int i = 1; i < points.length(); ++i) {
        min_x = std::min(min_x, points[i].x);
        max_x = std::max(max_x, points[i].x);
        min_y = std::min(min_y, points[i].y);
        max_y = std::max(max_y, points[i].y);
    }
    const double width = max_x - min_x;
    const double height = max_y - min_y;
    const double pixel = Pixel_Size();
    if (width <= 0.0 || height <= 0.0 || pixel <= 0.0)
        return;
    // The longer side becomes 100 pixels: for 420 by 297 at 0.5 units per pixel the factor is 50 /
    // 420, about 0.119, and the shorter side comes to about 71 pixels.
    const double unit = 100.0 * pixel / std::max(width, height);
    AcGePoint2d origin(0.0, 0.0);
    // Subtracting the transformed origin cancels the UCS shift and keeps its rotation, so the
    // outline's own (0, 0) lies at the cursor.
    Wcs_Point2d_From_Ucs(g_Ucs_Transform, origin);
    for (int i = 0; i < points.length(); ++i) {
        Wcs_Point2d_From_Ucs(g_Ucs_Transform, points[i]);
        points[i] = AcGePoint2d(points[i].x - origin.x, points[i].y - origin.y);
    }
    // Points are taken in pairs, 0-1, 2-3 and so on, as separate segments; an odd last point is
    // not drawn.
    for (int i = 0; i + 1 < points.length(); i += 2)
        Draw_Wide_Segment(draw, cursor, unit, 0.0, points[i].x, points[i].y, points[i + 1].x,
                          points[i + 1].y);
}
