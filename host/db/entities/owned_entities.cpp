/*
 * Keeps an owner's entities in two lists, ids for those in a database and pointers for those still
 * in memory. Once the owner has a database, append, attachAdded and entries first empty the memory
 * list into it through adopt, so ids stay in vertex order. The walks visit ids first, then memory,
 * and do not adopt, since they are given no owner.
 */
#include "host/db/entities/owned_entities.h"

#include "host/db/database.h"
#include "host/db/open.h"

#include <algorithm>

namespace host::ent {

// The copy starts with no ids: three vertices in a database become three in-memory clones, which
// join a database only when the copied owner does.
OwnedEntities::OwnedEntities(const OwnedEntities& other) {
    other.forEach([this](const AcDbEntity& entity) {
        if (auto* copy = AcDbEntity::cast(entity.clone()))
            mPending.emplace_back(copy);
    });
}

void OwnedEntities::adopt(const AcDbObject& owner) const {
    AcDbDatabase* db = owner.database();
    if (db == nullptr || mPending.empty())
        return;
    for (auto& entity : mPending) {
        AcDbObjectId id;
        if (db->addAcDbObject(id, entity.get()) == Acad::eOk) {
            entity->setOwnerId(owner.objectId()); // the database adds objects without an owner
            mIds.push_back(id);
            // The database holds the object now, so the unique_ptr must let go before the clear
            // below destroys what it still holds.
            entity.release()->close(); // added open for write
        }
    }
    mPending.clear();
}

Acad::ErrorStatus OwnedEntities::append(const AcDbObject& owner, AcDbEntity* entity, AcDbObjectId& id) {
    id = AcDbObjectId::kNull;
    if (entity == nullptr)
        return Acad::eNullObjectPointer;
    if (entity->database() != nullptr)
        return Acad::eAlreadyInDb;
    AcDbDatabase* db = owner.database();
    if (db == nullptr) {
        mPending.emplace_back(entity);
        return Acad::eOk;
    }
    // Earlier in-memory entities go in first; otherwise the new id would come ahead of them.
    adopt(owner);
    const Acad::ErrorStatus es = db->addAcDbObject(id, entity);
    if (es == Acad::eOk) {
        entity->setOwnerId(owner.objectId()); // the database adds objects without an owner
        mIds.push_back(id);
    }
    // On failure no id is recorded and the entity is still the caller's to free.
    return es;
}

void OwnedEntities::takeIdsOf(const OwnedEntities& other) {
    // Destroys the clones made by the copy constructor; afterwards both lists name the same
    // database objects.
    mPending.clear();
    mIds = other.mIds;
}

Acad::ErrorStatus OwnedEntities::attachAdded(const AcDbObject& owner, AcDbObjectId id) {
    const AcDbObject* entity = ObjectOf(id);
    if (entity == nullptr || owner.database() == nullptr || id.database() != owner.database() ||
        entity->ownerId() != owner.objectId() || contains(id))
        return Acad::eWrongDatabase;
    adopt(owner);
    mIds.push_back(id);
    return Acad::eOk;
}

bool OwnedEntities::contains(AcDbObjectId id) const {
    return !id.isNull() && std::find(mIds.begin(), mIds.end(), id) != mIds.end();
}

std::vector<AcDbObjectIterator::Entry> OwnedEntities::entries(const AcDbObject& owner) const {
    // With a database, this leaves only ids to list. Without one, the entries carry null ids and
    // pointers that mPending still owns.
    adopt(owner);
    std::vector<AcDbObjectIterator::Entry> result;
    for (AcDbObjectId id : mIds)
        result.push_back({id, nullptr});
    for (const auto& entity : mPending)
        result.push_back({AcDbObjectId::kNull, entity.get()});
    return result;
}

void OwnedEntities::forEach(const std::function<void(const AcDbEntity&)>& fn) const {
    for (AcDbObjectId id : mIds) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
            fn(*entity);
            entity->close();
        }
    }
    for (const auto& entity : mPending)
        fn(*entity);
}

Acad::ErrorStatus OwnedEntities::forEachWrite(const std::function<Acad::ErrorStatus(AcDbEntity&)>& fn) {
    for (AcDbObjectId id : mIds) {
        AcDbEntity* entity = nullptr;
        if (const Acad::ErrorStatus es = acdbOpenObject(entity, id, AcDb::kForWrite); es != Acad::eOk)
            return es;
        const Acad::ErrorStatus es = fn(*entity);
        // Closed before the result is tested, so a failing call does not leave the entity open.
        // Entities changed earlier keep their changes.
        entity->close();
        if (es != Acad::eOk)
            return es;
    }
    for (auto& entity : mPending)
        if (const Acad::ErrorStatus es = fn(*entity); es != Acad::eOk)
            return es;
    return Acad::eOk;
}

void OwnedEntities::erase(bool erasing) {
    for (AcDbObjectId id : mIds) {
        AcDbObject* object = nullptr;
        // The last argument opens erased objects too, without which erase(false) could not bring
        // them back. In-memory entities are left alone.
        if (acdbOpenAcDbObject(object, id, AcDb::kForWrite, true) == Acad::eOk) {
            object->erase(erasing);
            object->close();
        }
    }
}

} // namespace host::ent
