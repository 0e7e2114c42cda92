/*
 * Measures a range's box from its source entities and keeps the set's lists and the drawing's
 * markers in step. Recompute_Extents measures the entities and passes the box to Set_Extents,
 * which stores it and, given a layer, draws the marker. All_Ranges owns the records and
 * Kept_Ranges borrows them, so a pointer has to leave the kept list before its range is deleted.
 * Deleting a range also erases its marker, so clearing the set changes the drawing too.
 */
#include "ranges/plot_range.h"

#include "host/db/entities/block_reference.h"
#include "host/db/open.h"
#include "ranges/frame_recognition.h"
#include "ranges/marker_entities.h"
#include "shell/dwg_plot_setting.h"
#include "shell/extents.h"

#include <algorithm>
#include <cmath>

Plot_Range_Set* g_Plot_Range_Set = nullptr;

namespace {

// Extents to which nothing was added have their minimum above their maximum, so the differences
// are negative and they fail here just as a flat box does.
bool Extents_Is_Set(const AcDbExtents& extents) {
    return extents.maxPoint().x - extents.minPoint().x > 1e-5 &&
           extents.maxPoint().y - extents.minPoint().y > 1e-5;
}

} // namespace

Plot_Drawing1::~Plot_Drawing1() {
    Erase_Marker(Marker);
}

bool Plot_Drawing1::Set_Extents(AcDbObjectId marker_layer, const AcDbExtents& extents, double block_scale) {
    if (Source_Ids[0].isNull() || !Extents_Is_Set(extents))
        return false;
    Block_Scale = block_scale;
    Min_X = extents.minPoint().x;
    Min_Y = extents.minPoint().y;
    Max_X = extents.maxPoint().x;
    Max_Y = extents.maxPoint().y;
    Width = std::fabs(Max_X - Min_X);
    Height = std::fabs(Max_Y - Min_Y);
    Portrait = Height > Width;
    if (marker_layer.isNull())
        return true;
    Marker = Create_Marker(0, AcGePoint3d(Min_X, Min_Y, 0.0), AcGePoint3d(Max_X, Max_Y, 0.0), marker_layer);
    return true;
}

bool Plot_Drawing1::Recompute_Extents(AcDbObjectId marker_layer) {
    if (Source_Ids[0].isNull())
        return false;
    AcDbExtents box;
    double scale = 1.0;
    // A second id tells four loose lines from a single entity; the four are measured as one box
    // and the block scale stays 1.
    if (!Source_Ids[1].isNull()) {
        AcDbObjectIdArray lines;
        for (const AcDbObjectId& id : Source_Ids)
            lines.append(id);
        box = Ids_Extents(lines);
    } else {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, Source_Ids[0], AcDb::kForRead) != Acad::eOk)
            return false;
        box = Entity_Extents_Options(entity, false, true);
        // The sign is dropped, so a block mirrored with an x scale of -100 gives a block scale of
        // 100.
        if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity))
            scale = std::fabs(reference->scaleFactors().sx);
        entity->close();
    }
    return Set_Extents(marker_layer, box, scale);
}

void Plot_Drawing1::Inner_Box() {
    if (Inner_Box_Computed)
        return;
    const double dx = (Max_X - Min_X) / 50.0;
    const double dy = (Max_Y - Min_Y) / 50.0;
    Inner_Min_X = Min_X + dx;
    Inner_Max_X = Max_X - dx;
    Inner_Min_Y = Min_Y + dy;
    Inner_Max_Y = Max_Y - dy;
    Inner_Box_Computed = true;
}

void Plot_Drawing1::Set_Marker_State(int number, int state) {
    Set_Marker_Number_And_State(Marker, number, state);
}

void Plot_Drawing1::Redraw_Marker() {
    Redraw_Marker_Entity(Marker);
}

Plot_Range_Set::~Plot_Range_Set() {
    Clear_Ranges();
    Delete_Array_Elements(Papers);
    // The global may point to another set by now, which has to stay reachable.
    if (g_Plot_Range_Set == this)
        g_Plot_Range_Set = nullptr;
}

void Plot_Range_Set::Erase_All_Markers() {
    for (int i = 0; i < All_Ranges.GetSize(); ++i)
        Erase_Marker(All_Ranges.GetAt(i)->Marker);
    Remove_Unused_Marker_Layer();
}

void Plot_Range_Set::Clear_Ranges() {
    Reference_Width = 0;
    Reference_Height = 0;
    // Emptied before the deletion below, which would leave these shared pointers dangling.
    Kept_Ranges.RemoveAll();
    Delete_Array_Elements(All_Ranges);
    Frame_Blocks.removeAll();
    Non_Frame_Blocks.removeAll();
}

// With a reference of 420 by 297 and 10 percent, 29.7 is cut to 29, so a range needs an area of
// 420 * 29 = 12180 to be kept. A reference size of 0, as Clear_Ranges leaves it, gives a threshold
// of 0 and keeps every range.
int Plot_Range_Set::Filter_Small_Ranges() {
    Kept_Ranges.RemoveAll();
    double percent = Options_In_Force().Filter_Percent;
    // The negated test also turns NaN into 0, since NaN >= 0.0 is false.
    if (!(percent >= 0.0))
        percent = 0.0;
    percent = std::min(percent, 100.0);
    // The reference height is cut by the percentage and truncated before the width applies.
    const double threshold =
        Reference_Width * 1e-6 * std::trunc(static_cast<double>(Reference_Height) * percent / 100.0);
    for (INT_PTR i = 0; i < All_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = All_Ranges[i];
        if (range->Width * 1e-6 * range->Height >= threshold) {
            Kept_Ranges.Add(range);
            range->Set_Marker_State(-1, kMarker_Normal);
        } else {
            range->Set_Marker_State(-1, kMarker_Hidden);
        }
    }
    return static_cast<int>(Kept_Ranges.GetSize());
}

void Plot_Range_Set::Remove_Range(Plot_Drawing1* range) {
    // A kept range the caller forgot to take out first would be left dangling.
    for (INT_PTR i = Kept_Ranges.GetSize() - 1; i >= 0; --i) {
        if (Kept_Ranges[i] == range)
            Kept_Ranges.RemoveAt(i);
    }
    for (INT_PTR i = 0; i < All_Ranges.GetSize(); ++i) {
        if (All_Ranges[i] == range) {
            All_Ranges.RemoveAt(i);
            delete range;
            return;
        }
    }
}

void Delete_Array_Elements(CObArray& array) {
    for (CObject* element : array)
        delete element;
    array.RemoveAll();
}

int Marker_Row(const Plot_Range_Set& set, AcDbObjectId marker, int row_count) {
    if (marker.isNull())
        return -1;
    for (INT_PTR i = 0; i < set.Kept_Ranges.GetSize() && i < row_count; ++i) {
        if (set.Kept_Ranges[i]->Marker == marker)
            return static_cast<int>(i);
    }
    return -1;
}
