// Copying entities by a displacement, through the host's "copy" command.

#include "host/db/open.h"
#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"

#include <map>
#include <vector>

namespace {

// The toolkit's points are world points; the command takes them in the current UCS.
void To_Command_Point(const AcGePoint3d& world, ads_point point) {
    AcGePoint3d ucs = world;
    Toolkit_Selection::Translate_Point(0, 1, ucs);
    point[0] = ucs.x;
    point[1] = ucs.y;
    point[2] = ucs.z;
}

// Runs "copy" on the selection item (RTENAME or RTPICKS) from one point to the other.
bool Run_Copy_Command(int item_type, const ads_name item, const AcGePoint3d& from, const AcGePoint3d& to) {
    ads_point base, second;
    To_Command_Point(from, base);
    To_Command_Point(to, second);
    return acedCommandS(RTSTR, L"copy", item_type, item, RTSTR, L"", RT3DPOINT, base, RT3DPOINT, second,
                        RTNONE) == RTNORM;
}

AcDbObjectId Owner_Block(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    const AcDbObjectId owner = entity->blockId();
    entity->close();
    return owner;
}

} // namespace

AcDbObjectId Toolkit_Spaces_Entities::Copy_Entity(AcDbObjectId entity, const AcGePoint3d& from,
                                                  const AcGePoint3d& to) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, entity) != Acad::eOk || !Run_Copy_Command(RTENAME, name, from, to))
        return AcDbObjectId::kNull;
    ads_name last = {0, 0};
    AcDbObjectId copy;
    if (acdbEntLast(last) != RTNORM || acdbGetObjectId(copy, last) != Acad::eOk)
        return AcDbObjectId::kNull;
    return copy;
}

AcDbObjectIdArray Toolkit_Spaces_Entities::Copy_Entities(const AcDbObjectIdArray& ids,
                                                         const AcGePoint3d& from, const AcGePoint3d& to) {
    // The command appends each copy at the end of its original's block, in the selection's order:
    // the entities past each block's count before the copy are the copies.
    std::vector<AcDbObjectId> owners;
    std::map<AcDbObjectId, int> counts;
    for (const AcDbObjectId& id : ids) {
        const AcDbObjectId owner = id.isNull() ? AcDbObjectId::kNull : Owner_Block(id);
        owners.push_back(owner);
        if (!owner.isNull() && counts.count(owner) == 0) {
            AcDbObjectIdArray before;
            Collect_Block_Entity_Ids(before, owner);
            counts[owner] = before.length();
        }
    }
    AcDbObjectIdArray copies;
    if (counts.empty())
        return copies;
    ads_name set = {0, 0};
    Toolkit_Selection::Ids_To_Selection(ids, set);
    const bool copied = Run_Copy_Command(RTPICKS, set, from, to);
    acedSSFree(set);
    if (!copied)
        return copies;
    std::map<AcDbObjectId, AcDbObjectIdArray> made;
    for (const auto& [owner, count] : counts) {
        AcDbObjectIdArray after;
        Collect_Block_Entity_Ids(after, owner);
        for (int i = count; i < after.length(); ++i)
            made[owner].append(after[i]);
    }
    std::map<AcDbObjectId, int> taken;
    for (const AcDbObjectId& owner : owners)
        if (!owner.isNull() && taken[owner] < made[owner].length())
            copies.append(made[owner][taken[owner]++]);
    return copies;
}
