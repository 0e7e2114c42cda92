// Writing a set of entities out as a drawing file of their own.

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "shell/extents.h"
#include "shell/file_helper.h"
#include "shell/spaces_entities.h"
#include "shell/text_style_copy.h"
#include "shell/ucs_transform.h"

#include <memory>

std::unique_ptr<AcDbDatabase> Toolkit_Spaces_Entities::Wblock_About_Centre(const AcDbObjectIdArray& ids,
                                                                           AcGePoint3d& centre) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr)
        return nullptr;
    const AcGePoint3d middle = Extents_Centre(Ids_Extents(ids));
    centre = AcGePoint3d(middle.x, middle.y, 0.0);
    AcDbDatabase* raw_side = nullptr;
    if (working->wblock(raw_side, ids, AcGePoint3d::kOrigin) != Acad::eOk || raw_side == nullptr) {
        delete raw_side;
        return nullptr;
    }
    std::unique_ptr<AcDbDatabase> side(raw_side);
    // The copies go into the UCS the extents were measured in, about their centre, so that they
    // reach world coordinates once when they are placed in that UCS again.
    AcGeMatrix3d to_centre = AcGeMatrix3d::translation(AcGeVector3d(-centre.x, -centre.y, 0.0));
    if (g_Ucs_Transform.Active)
        to_centre = to_centre * g_Ucs_Transform.World_To_Ucs;
    AcDbObjectIdArray copies;
    Collect_Block_Entity_Ids(copies, side->modelSpaceId());
    Transform_Entities(copies, to_centre);
    return side;
}

bool Toolkit_Spaces_Entities::Export_Selection_To_Dwg(const AcDbObjectIdArray& ids, const CString& path,
                                                      const CString& prefix) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (working == nullptr || path.IsEmpty())
        return false;
    AcGePoint3d centre;
    std::unique_ptr<AcDbDatabase> side = Wblock_About_Centre(ids, centre);
    if (side == nullptr)
        return false;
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
    // The host's save writes a temporary file beside the target and renames it over an existing
    // one, so a failed write leaves the old file (or none) in place.
    return target->saveAs(path, false, AcDb::kDHL_1800) == Acad::eOk;
}
