/*
 * Lets the user pick a rectangle, keeps it relative to a centre, and shows such rectangles as
 * temporary markers in the drawing. Picking subtracts the centre and drawing a marker adds it
 * again, so both must be given the same centre. The caller owns the array of marker ids, in which
 * a null id means an empty slot.
 */
#include "tklib/range_markers.h"

#include "host/gui/message_box.h"
#include "ranges/marker_entities.h"
#include "ranges/rect_jigs.h"
#include "shell/db_toolkit.h"
#include "shell/layers_styles.h"
#include "shell/messages.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"

#include <algorithm>

bool Pick_Title_Range(AcDbExtents& box, const AcGePoint3d& centre) {
    AcGePoint3d first;
    if (!Toolkit_Selection::Get_Point(CString(L"\n选择所在范围的第一点："), first))
        return false;
    AcGePoint3d second = first;
    if (!Pick_Second_Corner(first, second))
        return false;
    // The corners may be picked in any order, so they are sorted into minimum and maximum first.
    const double min_x = std::min(first.x, second.x);
    const double max_x = std::max(first.x, second.x);
    const double min_y = std::min(first.y, second.y);
    const double max_y = std::max(first.y, second.y);
    if (max_x - min_x <= 1e-5 || max_y - min_y <= 1e-5) {
        Show_Message(CString(L"范围选取有误 !"), CString(L"图框定义"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Stored relative to the centre: a corner at x = 120 with the centre at x = 100 is kept as 20.
    box = AcDbExtents(AcGePoint3d(min_x - centre.x, min_y - centre.y, 0.0),
                      AcGePoint3d(max_x - centre.x, max_y - centre.y, 0.0));
    return true;
}

AcDbObjectId Prepare_Marker_Layer() {
    const AcDbObjectId layer = Toolkit_Layers::Get_Layer(CString(L"Temp_PlotLayer"));
    // One value serves all four states: false means not off, not frozen, not locked and not
    // plotted.
    for (const int kind : {kLayer_Off, kLayer_Frozen, kLayer_Locked, kLayer_Plottable})
        Toolkit_Layers::Set_Layer_State(layer, kind, false);
    return layer;
}

bool Make_Range_Marker(AcDbObjectId markers[kRange_Marker_Slots], int slot, const AcDbExtents& box,
                       const AcGePoint3d& centre, AcDbObjectId layer) {
    if (slot < 0 || slot >= kRange_Marker_Slots)
        return false;
    // The old marker goes before the new box is tested, so a box without width or height leaves
    // the slot empty.
    if (!markers[slot].isNull()) {
        const Marker_Erase_Quiet quiet;
        Toolkit_Spaces_Entities::Erase_Entity_Unlocked(markers[slot]);
        markers[slot].setNull();
    }
    const AcGePoint3d first(centre.x + box.minPoint().x, centre.y + box.minPoint().y, 0.0);
    const AcGePoint3d second(centre.x + box.maxPoint().x, centre.y + box.maxPoint().y, 0.0);
    if (first.x == second.x || first.y == second.y)
        return false;
    // A failed creation leaves a null id in the slot, which the return value reports.
    markers[slot] = Create_Marker(0, first, second, layer, AcDbObjectId::kNull);
    g_Db_Toolkit.Regen_Display();
    return !markers[slot].isNull();
}

void Erase_Range_Markers(AcDbObjectId markers[kRange_Marker_Slots]) {
    {
        // The inner block limits this object to the erasing; it is gone before the display is
        // regenerated.
        const Marker_Erase_Quiet quiet;
        for (int slot = 0; slot < kRange_Marker_Slots; ++slot) {
            if (!markers[slot].isNull())
                Toolkit_Spaces_Entities::Erase_Entity_Unlocked(markers[slot]);
            // Clearing the id keeps a later call from erasing the same marker twice.
            markers[slot].setNull();
        }
    }
    g_Db_Toolkit.Regen_Display();
}
