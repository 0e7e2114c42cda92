// Writing a set of entities out as a drawing file of their own.

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "shell/extents.h"
#include "shell/file_helper.h"
#include "shell/spaces_entities.h"
#include "shell/text_style_copy.h"

#include <memory>

bool Toolkit_Spaces_Entities::Export_Selection_To_Dwg(const AcDbObjectIdArray& ids, const CString& path,
                                                      const CString& prefix) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr || path.IsEmpty())
        return false;
    const AcDbExtents extents = Ids_Extents(ids);
    const AcGePoint3d centre = Extents_Centre(extents);
    const AcGePoint3d base(centre.x, centre.y, 0.0);

    AcDbDatabase* raw_side = nullptr;
    if (working->wblock(raw_side, ids, base) != Acad::eOk || raw_side == nullptr) {
        delete raw_side;
        return false;
    }
    std::unique_ptr<AcDbDatabase> side(raw_side);
    const auto target = std::make_unique<AcDbDatabase>(true, true);
    target->setLtscale(working->ltscale());
    target->setCeltscale(working->celtscale());
    Copy_Standard_Text_Style(target.get());

    AcDbObjectId block;
    const CString name = g_File_Helper.Unique_Name(prefix);
    if (target->insert(block, name, side.get(), true) != Acad::eOk)
        block.setNull();
    side.reset();
    if (block.isNull())
        return false;

    // Written beside the target and renamed over it, so that a failed write leaves no partial file.
    const CString temporary = path + CString(".writing");
    if (target->saveAs(temporary, false, AcDb::kDHL_1800) != Acad::eOk) {
        g_File_Helper.Delete_File(temporary);
        return false;
    }
    if (!g_File_Helper.Rename_File(temporary, path)) {
        g_File_Helper.Delete_File(temporary);
        return false;
    }
    return true;
}
