// Spaces, entities and blocks of the drawing, and the per-command layer lists.

#include "shell/spaces_entities.h"

#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/layer_usage.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/sysvar_api.h"
#include "shell/db_toolkit.h"
#include "shell/layers_styles.h"

#include <algorithm>
#include <utility>
#include <vector>

AcDbObjectIdArray Toolkit_Spaces_Entities::Frozen_Layer_Ids;
AcDbObjectIdArray Toolkit_Spaces_Entities::Off_Layer_Ids;

namespace {

// The caller must close the record it gets. Null covers all failures alike, from a missing
// database to a record that would not open.
AcDbBlockTableRecord* Open_Space(AcDbDatabase* db, const wchar_t* name, bool for_write) {
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus found = table->getAt(name, id);
    // Closed before the status is looked at, so the table does not stay open on either path.
    table->close();
    AcDbBlockTableRecord* record = nullptr;
    if (found != Acad::eOk ||
        acdbOpenObject(record, id, for_write ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
        return nullptr;
    return record;
}

// An entity on a locked layer does not open for write, so it stays and the answer is false;
// Erase_Entities_Unlocked lifts the locks first for that reason.
bool Erase_Open(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk)
        return false;
    const bool erased = entity->erase() == Acad::eOk;
    entity->close();
    return erased;
}

} // namespace

// resval is a union, so the type is checked before rint is read. An unreadable variable gives
// false, which sends Open_Current_Space to model space.
bool Toolkit_Spaces_Entities::Is_Paper_Space_Active() {
    resbuf value{};
    return acedGetVar(L"cvport", &value) == RTNORM && value.restype == RTSHORT && value.resval.rint == 1;
}

AcDbBlockTableRecord* Toolkit_Spaces_Entities::Open_Model_Space(AcDbDatabase* db, bool for_write) {
    return Open_Space(db, ACDB_MODEL_SPACE, for_write);
}

AcDbBlockTableRecord* Toolkit_Spaces_Entities::Open_Paper_Space(AcDbDatabase* db, bool for_write) {
    return Open_Space(db, ACDB_PAPER_SPACE, for_write);
}

// CVPORT decides, not db. Inside a model viewport of a layout CVPORT is above 1, so model space is
// opened although a layout is on screen.
AcDbBlockTableRecord* Toolkit_Spaces_Entities::Open_Current_Space(AcDbDatabase* db, bool for_write) {
    return Is_Paper_Space_Active() ? Open_Paper_Space(db, for_write) : Open_Model_Space(db, for_write);
}

CString Toolkit_Spaces_Entities::Current_Drawing_Name() {
    CString name;
    g_Db_Toolkit.Get_Text_Sysvar(CString("DWGNAME"), name);
    // Only a dot after the first character starts an extension: "plan" (-1) and ".dwg" (0) come
    // back whole, while "a.b.dwg" is cut at 3.
    const int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

void Toolkit_Spaces_Entities::Activate_Block_Layout(AcDbObjectId block) {
    AcDbBlockTableRecord* record = nullptr;
    if (block.isNull() || acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk)
        return;
    const AcDbObjectId layout = record->getLayoutId();
    record->close();
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    if (!layout.isNull() && manager != nullptr)
        manager->setCurrentLayoutId(layout);
}

AcDbObjectId Toolkit_Spaces_Entities::Entity_Layer_Id(AcDbObjectId entity) {
    AcDbEntity* opened = nullptr;
    if (acdbOpenAcDbEntity(opened, entity, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    const AcDbObjectId layer = opened->layerId();
    opened->close();
    return layer;
}

bool Toolkit_Spaces_Entities::Block_Record_Name(AcDbObjectId block, CString& name) {
    AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
    return record.openStatus() == Acad::eOk && record->getName(name) == Acad::eOk;
}

bool Toolkit_Spaces_Entities::Block_Reference_Name(AcDbObjectId entity, CString& name) {
    AcDbObjectPointer<AcDbBlockReference> reference(entity, AcDb::kForRead);
    if (reference.openStatus() != Acad::eOk)
        return false;
    const AcDbObjectId block = reference->blockTableRecord();
    reference.close();
    return Block_Record_Name(block, name);
}

// A block that does not open, or gives no iterator, leaves the list as it was. New ids go behind
// those already there: a list of 3 and an ordinary block of 1000 live entities end with 1003.
void Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(AcDbObjectIdArray& ids, AcDbObjectId block) {
    AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk)
        return;
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (record->newIterator(raw) != Acad::eOk)
        return;
    const std::unique_ptr<AcDbBlockTableRecordIterator> walk(raw);
    // Room for every entity of the block at once: a space may hold a million. An external
    // reference's entities are those of its file, which the iterator walks.
    ids.setPhysicalLength(ids.length() + static_cast<int>(record->entityIds().size()));
    // The record's own list can be taken as it stands only if no entity in it is erased; otherwise
    // dead ids would reach the caller. In the other cases the iterator, which passes over erased
    // entities, does the walk.
    if (!record->isFromExternalReference() && host::AllEntitiesLive(*record.object())) {
        for (const AcDbObjectId& id : record->entityIds())
            ids.append(id);
        return;
    }
    for (walk->start(); !walk->done(); walk->step()) {
        AcDbObjectId id;
        if (walk->getEntityId(id) == Acad::eOk)
            ids.append(id);
    }
}

// Layout spaces are block records too, so one outer walk covers spaces and definitions. The test
// runs while the table, the record and the entity are open for read: it must not open them for
// write, nor keep the reference after it returns.
bool Toolkit_Spaces_Entities::Any_Entity(AcDbDatabase* db, const std::function<bool(const AcDbEntity&)>& test,
                                         bool unreadable) {
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return unreadable;
    AcDbBlockTableIterator* raw_records = nullptr;
    table->newIterator(raw_records);
    const std::unique_ptr<AcDbBlockTableIterator> records(raw_records);
    bool found = false;
    for (records->start(); records != nullptr && !found && !records->done(); records->step()) {
        AcDbBlockTableRecord* record = nullptr;
        if (records->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbBlockTableRecordIterator* raw_entities = nullptr;
        record->newIterator(raw_entities);
        const std::unique_ptr<AcDbBlockTableRecordIterator> entities(raw_entities);
        for (entities->start(); !found && !entities->done(); entities->step()) {
            AcDbEntity* entity = nullptr;
            if (entities->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            found = test(*entity);
            entity->close();
        }
        record->close();
    }
    // A match ends both loops through their conditions and not by a return, so the entity, the
    // record and the table are each closed on the way out.
    table->close();
    return found;
}

AcDbObjectId Toolkit_Spaces_Entities::Append_Entity(std::unique_ptr<AcDbEntity>& entity, Adesk::UInt32 colour,
                                                    bool close, AcDbObjectId layer, AcDbObjectId owner) {
    if (!entity)
        return AcDbObjectId::kNull;
    AcDbBlockTableRecord* space = nullptr;
    if (owner.isNull())
        space = Open_Current_Space(acdbHostApplicationServices()->workingDatabase(), true);
    else if (acdbOpenObject(space, owner, AcDb::kForWrite) != Acad::eOk)
        space = nullptr;
    if (space == nullptr)
        return AcDbObjectId::kNull;
    // The properties are set on a copy first, so that a refused append hands the entity back as
    // it came.
    const Adesk::UInt16 old_colour = entity->colorIndex();
    const AcDbObjectId old_layer = entity->layerId();
    // An entity that is in no database yet can have a null layer id and still carry a layer name,
    // so the name is kept as well for the restore below.
    const CString old_layer_name = entity->layer();
    // colour is unsigned, so -1 arrives as 4294967295, fails this test and leaves the colour
    // alone. 0 (ByBlock) to 256 (ByLayer) pass and fit the 16-bit index.
    if (colour <= 256)
        entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
    if (!layer.isNull())
        entity->setLayer(layer);
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, entity.get()) == Acad::eOk) {
        // The database owns the entity from here; if the unique_ptr did not let go, its destructor
        // would delete an object that belongs to the drawing.
        AcDbEntity* appended = entity.release();
        if (close)
            appended->close();
    } else {
        id.setNull();
        entity->setColorIndex(old_colour);
        if (!old_layer.isNull())
            entity->setLayer(old_layer);
        else
            entity->setLayer(old_layer_name);
    }
    space->close();
    return id;
}

bool Toolkit_Spaces_Entities::Erase_Entity(AcDbObjectId entity) {
    return Erase_Open(entity);
}

void Toolkit_Spaces_Entities::Erase_Entities(const AcDbObjectIdArray& ids) {
    // The loop walks its own copy, so a change to the caller's array during the erasing, say by a
    // reactor, cannot disturb it.
    const AcDbObjectIdArray own = ids;
    for (const AcDbObjectId& id : own)
        Erase_Open(id);
}

bool Toolkit_Spaces_Entities::Erase_Entity_Unlocked(AcDbObjectId entity) {
    AcDbObjectIdArray one;
    one.append(entity);
    return Erase_Entities_Unlocked(one);
}

// Works in three passes: note and unlock the layers, erase, lock again. For entities on A
// (locked), B and A the list becomes A true, B false; A is unlocked once and locked once, and B
// keeps its state throughout.
bool Toolkit_Spaces_Entities::Erase_Entities_Unlocked(const AcDbObjectIdArray& ids) {
    const AcDbObjectIdArray own = ids;
    // Each distinct layer in the order first met, and whether it was found locked: only those are
    // unlocked for the erasing and locked again after.
    std::vector<std::pair<AcDbObjectId, bool>> layers;
    for (const AcDbObjectId& id : own) {
        const AcDbObjectId layer = Entity_Layer_Id(id);
        const bool known =
            std::any_of(layers.begin(), layers.end(),
                        [&](const std::pair<AcDbObjectId, bool>& seen) { return seen.first == layer; });
        if (layer.isNull() || known)
            continue;
        const bool locked = Toolkit_Layers::Get_Layer_State(layer, kLayer_Locked);
        layers.emplace_back(layer, locked);
        if (locked)
            Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, false);
    }
    bool all = true;
    // Erase_Open stands on the left of && so that it runs for each id even after a failure. An id
    // listed twice makes the answer false, because the second opening finds the entity already
    // erased.
    for (const AcDbObjectId& id : own)
        all = Erase_Open(id) && all;
    for (const auto& [layer, locked] : layers)
        if (locked)
            Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, true);
    return all;
}

// Move, rotate and scale all come down to this loop. The matrix is applied once per list entry, so
// an id listed twice in a move by 5 travels 10. Entities that do not open for write, such as those
// on locked layers, stay where they are and the caller is not told.
void Toolkit_Spaces_Entities::Transform_Entities(const AcDbObjectIdArray& ids, const AcGeMatrix3d& matrix) {
    const AcDbObjectIdArray own = ids;
    for (const AcDbObjectId& id : own) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        entity->transformBy(matrix);
        entity->close();
    }
}

void Toolkit_Spaces_Entities::Move_Entities(const AcDbObjectIdArray& ids, double dx, double dy, double dz) {
    Transform_Entities(ids, AcGeMatrix3d::translation(AcGeVector3d(dx, dy, dz)));
}

void Toolkit_Spaces_Entities::Move_Entity(AcDbObjectId entity, double dx, double dy, double dz) {
    AcDbObjectIdArray one;
    one.append(entity);
    Move_Entities(one, dx, dy, dz);
}

// The angle is in radians, counterclockwise seen from +Z. With base (10, 0, 0) and an angle of
// pi/2, the point (12, 0, 0) goes to (10, 2, 0).
void Toolkit_Spaces_Entities::Rotate_Entities(const AcDbObjectIdArray& ids, double angle,
                                              const AcGePoint3d& base) {
    Transform_Entities(ids, AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, base));
}

void Toolkit_Spaces_Entities::Rotate_Entity(AcDbObjectId entity, double angle, const AcGePoint3d& base) {
    AcDbObjectIdArray one;
    one.append(entity);
    Rotate_Entities(one, angle, base);
}

void Toolkit_Spaces_Entities::Scale_Entities(const AcDbObjectIdArray& ids, const AcGePoint3d& base,
                                             double factor) {
    Transform_Entities(ids, AcGeMatrix3d::scaling(factor, base));
}

void Toolkit_Spaces_Entities::Scale_Entity(AcDbObjectId entity, const AcGePoint3d& base, double factor) {
    AcDbObjectIdArray one;
    one.append(entity);
    Scale_Entities(one, base, factor);
}

// The list owns its pieces as raw pointers. A piece that was appended must have its slot set to
// null beforehand, since the drawing owns it then; deleting null does nothing.
void Toolkit_Spaces_Entities::Delete_Exploded_Entities(AcDbVoidPtrArray& pieces) {
    for (void*& piece : pieces) {
        delete static_cast<AcDbEntity*>(piece);
        piece = nullptr;
    }
    pieces.removeAll();
}

void Toolkit_Spaces_Entities::Point2d_Array_Bounds(const AcGePoint2dArray& points, double& min_x,
                                                   double& max_x, double& min_y, double& max_y) {
    if (points.isEmpty())
        return;
    min_x = max_x = points[0].x;
    min_y = max_y = points[0].y;
    for (const AcGePoint2d& point : points) {
        min_x = std::min(min_x, point.x);
        max_x = std::max(max_x, point.x);
        min_y = std::min(min_y, point.y);
        max_y = std::max(max_y, point.y);
    }
}

void Toolkit_Spaces_Entities::Point_Array_Box(const AcGePoint3dArray& points, double& width, double& height,
                                              AcGePoint3d& centre) {
    width = height = 0.0;
    centre.set(0.0, 0.0, 0.0);
    if (points.isEmpty())
        return;
    // Only x and y count, so the points are flattened for Point2d_Array_Bounds. (0, 0, 0) and (4,
    // 2, 9) give width 4, height 2 and centre (2, 1, 0); a single point gives a box of size zero.
    AcGePoint2dArray flat;
    for (const AcGePoint3d& point : points)
        flat.append(AcGePoint2d(point.x, point.y));
    double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
    Point2d_Array_Bounds(flat, min_x, max_x, min_y, max_y);
    width = max_x - min_x;
    height = max_y - min_y;
    centre.set((min_x + max_x) / 2.0, (min_y + max_y) / 2.0, 0.0);
}

void Toolkit_Spaces_Entities::Copy_Point(AcGePoint3d& target, const AcGePoint3d& source) {
    target.set(source.x, source.y, source.z);
}

AcGePoint3dArray Toolkit_Spaces_Entities::Copy_Point_List(const AcGePoint3dArray& points) {
    return points;
}

AcGePoint3dArray Toolkit_Spaces_Entities::Points2d_To_3d(const AcGePoint2dArray& points) {
    AcGePoint3dArray result;
    for (const AcGePoint2d& point : points)
        result.append(AcGePoint3d(point.x, point.y, 0.0));
    return result;
}

// Both lists are replaced as a snapshot. A layer frozen, thawed or switched later does not change
// them until the next call, so a command that relies on them needs to call this first.
void Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers() {
    Frozen_Layer_Ids = Toolkit_Layers::Layers_In_State(kLayer_Frozen);
    Off_Layer_Ids = Toolkit_Layers::Layers_In_State(kLayer_Off);
}
