/*
 * Keeps a block's draw order as a list of recorded ids and merges it with the block's live
 * entities whenever the order is asked for, so the list itself may be stale. Changes go through
 * Move or setRecordedOrder, which replace mOrder and drop the cached places; sortIntoDrawOrder
 * rebuilds that cache on its next use. The functions in namespace host find the table through the
 * block's extension dictionary, make it on request, and fall back to append order when a block has
 * none.
 */
#include "host/db/sortents_table.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open.h"

#include <algorithm>
#include <unordered_set>

ACRX_HOST_DEFINE_MEMBERS(AcDbSortentsTable, AcDbObject, L"SORTENTSTABLE")

namespace {

constexpr const ACHAR* kSortentsKey = L"ACAD_SORTENTS";

const AcDbBlockTableRecord* BlockOf(AcDbObjectId blockId) {
    return AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
}

// The block's table read without opening it; null when there is none.
const AcDbSortentsTable* TableOf(const AcDbBlockTableRecord& block) {
    const auto* dictionary = AcDbDictionary::cast(host::ObjectOf(block.extensionDictionary()));
    AcDbObjectId id;
    // The dictionary may still name a table that has been erased, so the id is checked as well as
    // the lookup; such a block counts as having no table.
    if (dictionary == nullptr || dictionary->getAt(kSortentsKey, id) != Acad::eOk || id.isErased())
        return nullptr;
    return AcDbSortentsTable::cast(host::ObjectOf(id));
}

// The block whose entities the block shows (AcDbBlockTableRecord::shownBlock), or null.
const AcDbBlockTableRecord* ShownBlockOf(AcDbObjectId blockId) {
    const AcDbBlockTableRecord* block = BlockOf(blockId);
    return block != nullptr ? &block->shownBlock() : nullptr;
}

std::vector<AcDbObjectId> LiveEntities(const AcDbBlockTableRecord& block) {
    std::vector<AcDbObjectId> ids;
    for (AcDbObjectId id : block.entityIds())
        if (id.isValid() && !id.isErased())
            ids.push_back(id);
    return ids;
}

} // namespace

AcDbSortentsTable::AcDbSortentsTable() = default;
AcDbSortentsTable::~AcDbSortentsTable() = default;

Acad::ErrorStatus AcDbSortentsTable::setBlockId(AcDbObjectId blockId) {
    // The id must lead to a block table record, checked before anything changes, so a refused call
    // leaves the old block id in place.
    if (BlockOf(blockId) == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mBlockId = blockId;
    return Acad::eOk;
}

std::vector<AcDbObjectId> AcDbSortentsTable::FullOrder() const {
    const AcDbBlockTableRecord* block = BlockOf(mBlockId);
    if (block == nullptr)
        return {};
    const std::vector<AcDbObjectId> live = LiveEntities(*block);
    // An id leaves this set when it is placed, so a duplicate in mOrder counts once, and erased or
    // foreign ids are never found in it. With live entities A B C D and mOrder C A X C, the first
    // loop gives C A and the second adds B D.
    std::unordered_set<AcDbObjectId> remaining(live.begin(), live.end());
    std::vector<AcDbObjectId> order;
    order.reserve(live.size());
    for (AcDbObjectId id : mOrder)
        if (remaining.erase(id) > 0)
            order.push_back(id);
    for (AcDbObjectId id : live)
        if (remaining.contains(id))
            order.push_back(id);
    return order;
}

Acad::ErrorStatus AcDbSortentsTable::Move(const AcDbObjectIdArray& ids, bool toTop) {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Starts from the merged order and not from mOrder, so entities appended since the last change
    // get a recorded place too. All ids are checked before anything is written, and an id given
    // twice counts once.
    std::vector<AcDbObjectId> order = FullOrder();
    const std::unordered_set<AcDbObjectId> inBlock(order.begin(), order.end());
    std::unordered_set<AcDbObjectId> moving;
    for (AcDbObjectId id : ids) {
        if (!inBlock.contains(id))
            return Acad::eInvalidInput;
        moving.insert(id);
    }
    assertWriteEnabled();
    // Moved entities first (bottom) or last (top), each group in its present order.
    std::stable_partition(order.begin(), order.end(),
                          [&](AcDbObjectId id) { return moving.contains(id) != toTop; });
    mOrder = std::move(order);
    mPlacesKnown = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) {
    return Move(ids, false);
}

Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) {
    return Move(ids, true);
}

Acad::ErrorStatus AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second,
                                                                    bool& result) const {
    // Builds the full order on each call and compares positions in it. The same id given twice
    // answers false, and result is left untouched when either id is not in the order.
    const std::vector<AcDbObjectId> order = FullOrder();
    const auto a = std::find(order.begin(), order.end(), first);
    const auto b = std::find(order.begin(), order.end(), second);
    if (a == order.end() || b == order.end())
        return Acad::eInvalidInput;
    result = a < b;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8) const {
    // The array is emptied first, so earlier contents are lost. A table whose block id leads to no
    // block gives an empty list and still eOk.
    ids.setLogicalLength(0);
    for (AcDbObjectId id : FullOrder())
        ids.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::setRecordedOrder(std::vector<AcDbObjectId> order) {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    // The ids are taken as they are; erased, foreign or repeated ones are dealt with when the
    // order is used.
    mOrder = std::move(order);
    mPlacesKnown = false;
    return Acad::eOk;
}

void AcDbSortentsTable::sortIntoDrawOrder(std::vector<AcDbObjectId>& ids) const {
    if (!mPlacesKnown) {
        mPlaces.clear();
        mPlaces.reserve(mOrder.size());
        // emplace keeps the first place of a repeated id, which matches how FullOrder places it.
        for (std::size_t i = 0; i < mOrder.size(); ++i)
            mPlaces.emplace(mOrder[i].slot(), i);
        mPlacesKnown = true;
    }
    // The recorded ones first in their recorded order, then the others in append order.
    const auto rank = [&](AcDbObjectId id) {
        const auto found = mPlaces.find(id.slot());
        // Adding mOrder.size() puts each unrecorded entity behind the recorded ones. With three
        // recorded ids at ranks 0 to 2, an unrecorded entity of append order 5 ranks 8.
        return found != mPlaces.end() ? found->second : mOrder.size() + id.slot()->order;
    };
    std::sort(ids.begin(), ids.end(), [&](AcDbObjectId a, AcDbObjectId b) { return rank(a) < rank(b); });
}

namespace host {

Acad::ErrorStatus OpenSortentsTable(AcDbObjectId blockId, AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                    bool create) {
    table = nullptr;
    const AcDbBlockTableRecord* block = BlockOf(blockId);
    if (block == nullptr)
        return Acad::eInvalidInput;
    if (const AcDbSortentsTable* existing = TableOf(*block))
        return acdbOpenObject(table, existing->objectId(), mode);
    if (!create)
        return Acad::eKeyNotFound;
    // The block is opened for write only when it needs a new extension dictionary, and closed
    // again before the dictionary is opened. The dictionary's id is then read from the block
    // afresh.
    if (block->extensionDictionary().isNull() || block->extensionDictionary().isErased()) {
        AcDbBlockTableRecord* writable = nullptr;
        Acad::ErrorStatus es = acdbOpenObject(writable, blockId, AcDb::kForWrite);
        if (es != Acad::eOk)
            return es;
        es = writable->createExtensionDictionary();
        writable->close();
        if (es != Acad::eOk)
            return es;
    }
    AcDbDictionary* dictionary = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(dictionary, block->extensionDictionary(), AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    auto* made = new AcDbSortentsTable();
    AcDbObjectId id;
    es = dictionary->setAt(kSortentsKey, made, id);
    dictionary->close();
    if (es != Acad::eOk) {
        // The dictionary did not take the table, so it is still owned here and must be deleted.
        delete made;
        return es;
    }
    made->setBlockId(blockId);
    // Closed after its block id is set, so that it can be opened again in the mode the caller
    // asked for.
    made->close();
    return acdbOpenObject(table, id, mode);
}

std::vector<AcDbObjectId> EntitiesInDrawOrder(AcDbObjectId blockId) {
    const AcDbBlockTableRecord* block = ShownBlockOf(blockId);
    if (block == nullptr)
        return {};
    const AcDbSortentsTable* table = TableOf(*block);
    if (table == nullptr)
        return LiveEntities(*block);
    AcDbObjectIdArray ids;
    table->getFullDrawOrder(ids);
    return std::vector<AcDbObjectId>(ids.begin(), ids.end());
}

void SortIntoDrawOrder(AcDbObjectId blockId, std::vector<AcDbObjectId>& ids) {
    // A block id that leads to no block is treated like a block without a table: the ids are
    // sorted by append order.
    const AcDbBlockTableRecord* block = ShownBlockOf(blockId);
    if (const AcDbSortentsTable* table = block != nullptr ? TableOf(*block) : nullptr) {
        table->sortIntoDrawOrder(ids);
        return;
    }
    std::sort(ids.begin(), ids.end(),
              [](AcDbObjectId a, AcDbObjectId b) { return a.slot()->order < b.slot()->order; });
}

} // namespace host
