// Filling a new library record from the sample frame the user picks.

#include "host/db/entities/block_reference.h"
#include "host/db/open.h"
#include "host/gui/message_box.h"
#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "shell/bplot_config.h"
#include "shell/extents.h"
#include "shell/messages.h"
#include "shell/selection.h"

#include <cmath>

namespace {

void Invalid_Range_Message() {
    Show_Message(CString(L"图框图块对应的范围无效 !"), CString(L"Zenkor"), MB_OK | MB_ICONQUESTION);
}

} // namespace

// Fills the record step by step, so a false return can leave the block name, rotation, scale or
// outline already changed.
bool TK_Customization::Pick_Frame_Block() {
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择图框对应的图块："), CString(L"INSERT"),
                                                    ids, false, true)) {
        Show_Message(CString(L"未选择到图框对应的图块 !"), CString(L"Zenkor"), MB_OK | MB_ICONQUESTION);
        return false;
    }
    bool dynamic = false;
    if (!Reference_Block_Name(ids[0], Block_Name, dynamic))
        return false;
    Dynamic = dynamic ? 1 : 0;

    AcDbObjectPointer<AcDbBlockReference> reference(ids[0], AcDb::kForRead);
    if (reference.openStatus() != Acad::eOk)
        return false;
    Sample_Rotation = reference->rotation();
    // A mirrored reference has a negative x factor; only its size matters for the division below.
    Sample_Scale = std::fabs(reference->scaleFactors().sx);
    if (!(Sample_Scale > 0.0))
        Sample_Scale = 1.0;
    const AcDbExtents box = Entity_Extents_Options(reference.object(), false, false);
    if (!box.isValid()) {
        Invalid_Range_Message();
        return false;
    }
    const AcGePoint2d centre = Box_Centre_Xy(box);
    Sample_Centre = AcGePoint3d(centre.x, centre.y, 0);
    // The outline is stored relative to the box centre, not the insertion point: x from 1000 to
    // 85100 has its centre at 43050 and becomes -42050 to 42050.
    Outline = AcDbExtents(AcGePoint3d(box.minPoint().x - centre.x, box.minPoint().y - centre.y, 0),
                          AcGePoint3d(box.maxPoint().x - centre.x, box.maxPoint().y - centre.y, 0));

    double scale = g_BPlot_Config.Plot_Defaults.Plot_Scale;
    if (!(scale > 0.0))
        scale = 100.0;
    // Drawing units are brought to paper size by removing the plot scale and the block's own
    // scale: a width of 84100 at plot scale 100 and block scale 1 gives 841, at block scale 2 it
    // gives 420.5.
    const double f = (Outline.maxPoint().x - Outline.minPoint().x) / scale / Sample_Scale;
    const double g = (Outline.maxPoint().y - Outline.minPoint().y) / scale / Sample_Scale;
    if (!Paper_From_Frame_Size(f, g, Paper)) {
        Invalid_Range_Message();
        return false;
    }
    Paper.Snap_To_Standard();
    return true;
}
