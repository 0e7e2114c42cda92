#pragma once
// Entities owned by another entity (the vertices of an old-style polyline). While the owner is outside
// a database they are kept in memory; once the owner is in one they join its database, owned by it, on
// first use.

#include "host/db/entities/block_reference.h"
#include "host/db/entity.h"

#include <functional>
#include <memory>
#include <vector>

namespace host::ent {

class OwnedEntities {
public:
    OwnedEntities() = default;
    // Deep copies, kept in memory.
    OwnedEntities(const OwnedEntities& other);
    OwnedEntities& operator=(const OwnedEntities&) = delete;

    // Moves the in-memory entities into the owner's database (nothing to do outside one).
    void adopt(const AcDbObject& owner) const;
    // Takes the entity. In a database it is added there and left open for write: the caller closes it.
    Acad::ErrorStatus append(const AcDbObject& owner, AcDbEntity* entity, AcDbObjectId& id);
    // Takes an entity already added to the owner's database and owned by it (the drawing reader's
    // vertices, which keep their handles); eWrongDatabase otherwise.
    Acad::ErrorStatus attachAdded(const AcDbObject& owner, AcDbObjectId id);
    // Drops the in-memory entities and owns the entities `other` owns in its database (undo puts a
    // copy of the owner in the owner's place).
    void takeIdsOf(const OwnedEntities& other);
    size_t size() const { return mIds.size() + mPending.size(); }
    bool contains(AcDbObjectId id) const;
    std::vector<AcDbObjectIterator::Entry> entries(const AcDbObject& owner) const;
    // Each entity in order, opened for read when it is in a database (those that do not open are skipped).
    void forEach(const std::function<void(const AcDbEntity&)>& fn) const;
    // Each entity opened for write; stops at the first failure.
    Acad::ErrorStatus forEachWrite(const std::function<Acad::ErrorStatus(AcDbEntity&)>& fn);
    void erase(bool erasing);

private:
    mutable std::vector<AcDbObjectId> mIds;
    mutable std::vector<std::unique_ptr<AcDbEntity>> mPending;
};

} // namespace host::ent
