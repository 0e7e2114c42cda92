/*
 * Draws one rectangle around a selection, sized by settings kept in the shared g_BPlot_Config.
 * Outer_Frame_Pick gathers the ids, takes their extents, has Outer_Frame_Box widen and proportion
 * them in UCS coordinates, and converts the corners to WCS before adding the polyline.
 * Outer_Frame_Box works on its arguments alone and changes no shared state. The result of
 * Outer_Frame_Pick speaks for the selection only: it is also true when no frame was drawn.
 */
#include "tools/outer_frame.h"

#include "shell/bplot_config.h"
#include "shell/entity_builders.h"
#include "shell/extents.h"
#include "shell/selection.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"

#include <algorithm>
#include <cmath>

Outer_Frame_Settings Outer_Frame_Settings_Now() {
    Outer_Frame_Settings settings;
    settings.Mode = g_BPlot_Config.Outer_Frame_Mode;
    settings.Margin = g_BPlot_Config.Outer_Frame_Fixed;
    settings.Percent = g_BPlot_Config.Outer_Frame_Percent;
    settings.Normalise = g_BPlot_Config.Outer_Frame_Root2;
    return settings;
}

void Store_Outer_Frame_Settings(Outer_Frame_Settings settings) {
    // Only the value of the chosen mode counts: mode 1 with margin 0 becomes mode 0 even if the
    // percentage is 5. Both numbers are stored all the same.
    if ((settings.Mode == 1 && settings.Margin == 0.0) || (settings.Mode == 2 && settings.Percent == 0.0))
        settings.Mode = 0;
    g_BPlot_Config.Outer_Frame_Mode = settings.Mode;
    g_BPlot_Config.Outer_Frame_Fixed = settings.Margin;
    g_BPlot_Config.Outer_Frame_Percent = settings.Percent;
    g_BPlot_Config.Outer_Frame_Root2 = settings.Normalise;
}

AcDbExtents Outer_Frame_Box(const AcDbExtents& extents, const Outer_Frame_Settings& settings) {
    double x0 = extents.minPoint().x;
    double y0 = extents.minPoint().y;
    double x1 = extents.maxPoint().x;
    double y1 = extents.maxPoint().y;
    double margin = 0.0;
    // Extents of 200 by 100 with 5 percent give a margin of 5 from the shorter side, so the box
    // becomes 210 by 110.
    if (settings.Mode == 1)
        margin = settings.Margin;
    else if (settings.Mode == 2)
        margin = std::min(x1 - x0, y1 - y0) * settings.Percent / 100.0;
    x0 -= margin;
    y0 -= margin;
    x1 += margin;
    y1 += margin;
    if (settings.Normalise != 0) {
        const double ratio = std::sqrt(2.0);
        double w = x1 - x0;
        double h = y1 - y0;
        // One side is kept and the other grows, so the contents stay inside. 210 by 110 becomes
        // 210 by 148.49, 120 by 100 becomes 141.42 by 100, 80 by 100 becomes 80 by 113.14, and 50
        // by 100 becomes 70.71 by 100. A flat line gains a height here, while a point stays a
        // point.
        if (w >= h) {
            if (w >= ratio * h)
                h = w / ratio;
            else
                w = ratio * h;
        } else if (w >= h / ratio) {
            h = ratio * w;
        } else {
            w = h / ratio;
        }
        // The centre is taken from the old edges, so it has to be computed before they are
        // overwritten.
        const double cx = (x0 + x1) / 2.0;
        const double cy = (y0 + y1) / 2.0;
        x0 = cx - w / 2.0;
        x1 = cx + w / 2.0;
        y0 = cy - h / 2.0;
        y1 = cy + h / 2.0;
    }
    return AcDbExtents(AcGePoint3d(x0, y0, 0.0), AcGePoint3d(x1, y1, 0.0));
}

namespace {

constexpr double kMin_Frame_Side = 1e-5;

// Tells the key watcher that S opens the settings while the prompt runs.
class Picking_Flag {
public:
    Picking_Flag() { g_Outer_Frame_Picking = 1; }
    ~Picking_Flag() { g_Outer_Frame_Picking = 0; }
    // Not copyable, since the destructor of a copy would clear the flag while the prompt still
    // runs.
    Picking_Flag(const Picking_Flag&) = delete;
    Picking_Flag& operator=(const Picking_Flag&) = delete;
};

// A frame of no width or no height (a point, an empty text, a line without margin) is no frame.
bool Has_Area(const AcDbExtents& box) {
    return box.maxPoint().x - box.minPoint().x > kMin_Frame_Side &&
           box.maxPoint().y - box.minPoint().y > kMin_Frame_Side;
}

bool Select_For_Frame(AcDbObjectIdArray& ids) {
    // Lives until the selection has returned, so the flag is cleared on every way out, a cancelled
    // prompt included.
    const Picking_Flag picking;
    return Toolkit_Selection::Select_Entities(CString(L"\n选择图形：( 按S键设置 )"), ids, false, false);
}

} // namespace

bool Outer_Frame_Pick() {
    AcDbObjectIdArray ids;
    if (!Select_For_Frame(ids))
        return false;
    const AcDbExtents extents = Ids_Extents(ids);
    if (!extents.isValid())
        return true;
    // The settings are read after the selection, so changes made during the prompt already apply
    // to this frame.
    const AcDbExtents box = Outer_Frame_Box(extents, Outer_Frame_Settings_Now());
    if (!Has_Area(box))
        return true;
    const double xs[] = {box.minPoint().x, box.maxPoint().x, box.maxPoint().x, box.minPoint().x,
                         box.minPoint().x};
    const double ys[] = {box.minPoint().y, box.minPoint().y, box.maxPoint().y, box.maxPoint().y,
                         box.minPoint().y};
    AcGePoint2dArray corners;
    for (int i = 0; i < 5; ++i) {
        AcGePoint2d corner(xs[i], ys[i]);
        // Each corner is converted by itself, so in a rotated UCS the frame lies along the UCS
        // axes and not along those of the WCS.
        Wcs_Point2d_From_Ucs(g_Ucs_Transform, corner);
        corners.append(corner);
    }
    Toolkit_Builders::Add_Polyline(corners, static_cast<Adesk::UInt32>(-1), AcDbObjectId::kNull,
                                   AcDbObjectId::kNull, 0.0);
    return true;
}
