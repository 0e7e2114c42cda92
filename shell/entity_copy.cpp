// Copying entities by a displacement.
//
// The host offers no "copy" command to drive through acedCommandS, so the copy is made by the
// adapter below: a clone of the entity, moved, appended to the block that owns the original.

#include "host/db/open.h"
#include "shell/spaces_entities.h"

#include <memory>

namespace {

AcDbObjectId Host_Copy_Command_Adapter(AcDbObjectId id, const AcGeMatrix3d& move) {
    AcDbEntity* original = nullptr;
    if (acdbOpenAcDbEntity(original, id, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    const AcDbObjectId owner = original->blockId();
    std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(original->clone()));
    original->close();
    if (!copy || copy->transformBy(move) != Acad::eOk)
        return AcDbObjectId::kNull;
    return Toolkit_Spaces_Entities::Append_Entity(copy, static_cast<Adesk::UInt32>(-1), true,
                                                  AcDbObjectId::kNull, owner);
}

} // namespace

AcDbObjectId Toolkit_Spaces_Entities::Copy_Entity(AcDbObjectId entity, const AcGePoint3d& from,
                                                  const AcGePoint3d& to) {
    return Host_Copy_Command_Adapter(entity, AcGeMatrix3d::translation(to - from));
}

AcDbObjectIdArray Toolkit_Spaces_Entities::Copy_Entities(const AcDbObjectIdArray& ids,
                                                         const AcGePoint3d& from, const AcGePoint3d& to) {
    const AcDbObjectIdArray own = ids;
    AcDbObjectIdArray copies;
    for (const AcDbObjectId& id : own) {
        const AcDbObjectId copy = Host_Copy_Command_Adapter(id, AcGeMatrix3d::translation(to - from));
        if (!copy.isNull())
            copies.append(copy);
    }
    return copies;
}
