/*
 * Repeats the placement of a frame until the user cancels, either at picked points or around
 * selected graphics. Each round settles the global translation, and the scaling where one applies,
 * before Place_Frame is called. The flags for the jig and the outline preview are raised only
 * around the user's input.
 */
#include "tklib/insert_frame_loops.h"

#include "host/ed/command_line.h"
#include "shell/bplot_config.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"
#include "tklib/frame_fit.h"
#include "tklib/frame_placement.h"
#include "tklib/frame_preview_entity.h"
#include "tklib/frame_scale.h"
#include "tklib/insert_frame_state.h"

namespace {

// The position mode is 0 or 2, and adding 1 gives the scale mode for the same reference point: 0
// goes with 1, 2 with 3.
void Insert_By_Points(int position_mode) {
    const Insert_Frame_State& state = g_Insert_Frame_State;
    for (;;) {
        AcGePoint2d base;
        if (!Drag_Frame_Position(state.Outline, state.Area_Corners, base, position_mode))
            return;
        Point_Placement placement = Place_Frame_By_Points(position_mode, g_Frame_Orientation, base, base);
        if (g_BPlot_Config.Frame_Scale_Modulus != kFrame_Step_None) {
            AcGePoint2d scale_point;
            // Cancelling the scale drag ends the whole loop, and nothing is placed at the base
            // already picked.
            if (!Drag_Frame_Scale(state.Outline, state.Area_Corners, base, scale_point, position_mode + 1))
                return;
            placement = Place_Frame_By_Points(position_mode + 1, g_Frame_Orientation, base, scale_point);
            g_Fit_Scaling = placement.Scaling;
        }
        // Set again from the picked point, because the preview left the matrices of its last
        // redraw in the globals.
        g_Fit_Translation = placement.Translation;
        Place_Frame();
    }
}

bool Select_Graphics(AcDbObjectIdArray& ids) {
    g_Frame_Jig_Active = 1;
    g_Show_Outline_Preview = 1;
    const bool selected = Toolkit_Selection::Select_Entities(
        CString(L"\n选择套图框的图形：( 按Tab键-->改变图框方向 )"), ids, false, false);
    // Both flags are cleared before returning, whether or not anything was selected.
    g_Frame_Jig_Active = 0;
    g_Show_Outline_Preview = 0;
    return selected;
}

} // namespace

void Insert_Frame_At_Centre() {
    Insert_By_Points(0);
}

void Insert_Frame_At_Corner() {
    Insert_By_Points(2);
}

void Insert_Frame_Around_Selection() {
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(g_Insert_Frame_State.Drawing_Area, min_x, max_x, min_y,
                                                  max_y);
    // A drawing area without width or height leaves nothing to fit the graphics into, so the loop
    // is not started.
    if (max_x - min_x <= 1e-5 || max_y - min_y <= 1e-5) {
        acutPrintf(L"\n未能获得图框的绘图区域，退出 !");
        return;
    }
    AcDbObjectIdArray ids;
    while (Select_Graphics(ids)) {
        // A selection without extents places nothing; the prompt comes again.
        if (Fit_Frame_Around(ids, g_Frame_Orientation, g_Fit_Translation, g_Fit_Scaling))
            Place_Frame();
    }
}

void Run_Insert_Frame_Loop() {
    // The outline is handed over before any loop starts, because the loops themselves do not set
    // it.
    g_Frame_Outline_Segments = g_Insert_Frame_State.Outline;
    switch (g_BPlot_Config.Frame_Insert_Mode) {
    case 0:
        Insert_Frame_At_Centre();
        break;
    case 1:
        Insert_Frame_At_Corner();
        break;
    default:
        Insert_Frame_Around_Selection();
        break;
    }
}
