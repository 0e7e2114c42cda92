#pragma once
// The draw order of one space or block (AcDbSortentsTable). It is kept in the block record's
// extension dictionary under "ACAD_SORTENTS" and records an order for the entities that existed
// when it was last changed; entities appended since then are drawn after them, in append order.
// A block without a table draws in append order.

#include "host/db/object.h"

#include <unordered_map>
#include <vector>

class AcDbSortentsTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSortentsTable);
    AcDbSortentsTable();
    ~AcDbSortentsTable() override;

    AcDbObjectId blockId() const { return mBlockId; }
    Acad::ErrorStatus setBlockId(AcDbObjectId blockId);

    // Moves the entities under (bottom) or above (top) every other entity of the block, keeping
    // their order among themselves. eInvalidInput (nothing changed) when an id is not an entity of
    // the block; the table must be open for write.
    Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& ids);
    Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& ids);
    // Whether the first entity is drawn before (under) the second.
    Acad::ErrorStatus firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second,
                                                     bool& result) const;
    // Every entity of the block that is not erased, first drawn first.
    Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8 honorSortentsMask = 0) const;

    // For readers and writers of files: the recorded order (ids of the block's entities; erased and
    // foreign ids are ignored when the order is used).
    const std::vector<AcDbObjectId>& recordedOrder() const { return mOrder; }
    Acad::ErrorStatus setRecordedOrder(std::vector<AcDbObjectId> order);

    // This host's: puts some live entities of the block into draw order, as getFullDrawOrder
    // would list them, without listing the whole block.
    void sortIntoDrawOrder(std::vector<AcDbObjectId>& ids) const;

private:
    std::vector<AcDbObjectId> FullOrder() const;
    Acad::ErrorStatus Move(const AcDbObjectIdArray& ids, bool toTop);

    AcDbObjectId mBlockId;
    std::vector<AcDbObjectId> mOrder;
    // Place of each entity in mOrder (its first place), made when first needed after a change.
    mutable std::unordered_map<const host::ObjectSlot*, std::size_t> mPlaces;
    mutable bool mPlacesKnown = false;
};

namespace host {
// Opens the block's sort-entities table; with create, a missing one (and the extension dictionary)
// is made, which needs the block writable. eKeyNotFound when there is none and create is false.
Acad::ErrorStatus OpenSortentsTable(AcDbObjectId blockId, AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                    bool create = false);
// The entities the block shows that are not erased (AcDbBlockTableRecord::shownBlock: a loaded
// external reference's are those of the drawing read), in draw order (append order without a
// table). Reads the objects without opening them, so it also works while they are open.
std::vector<AcDbObjectId> EntitiesInDrawOrder(AcDbObjectId blockId);
// Puts some live entities the block shows into its draw order (see EntitiesInDrawOrder).
void SortIntoDrawOrder(AcDbObjectId blockId, std::vector<AcDbObjectId>& ids);
} // namespace host
