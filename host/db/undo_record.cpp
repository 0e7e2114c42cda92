#include "host/db/undo_record.h"

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"

#include <algorithm>

namespace host {

struct UndoRecord::Entry {
    ObjectSlot* slot = nullptr;
    bool appended = false;
    bool erasedBefore = false;
    bool modified = false;
    // The object as it was before its first change; null when its class makes no copy.
    std::unique_ptr<AcDbObject> copy;
    AcDbObjectId owner;
    AcDbObjectId extensionDictionary;
};

namespace {

// Containers whose changes are their entries: an entry taken back is erased, which leaves it out.
bool HoldsOnlyEntries(const AcDbObject& object) {
    return AcDbBlockTableRecord::cast(&object) != nullptr || AcDbSymbolTable::cast(&object) != nullptr;
}

bool SetErased(ObjectSlot* slot, bool erased) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, AcDbObjectId(slot), AcDb::kForWrite, true) != Acad::eOk)
        return false;
    const Acad::ErrorStatus es = object->erase(erased);
    object->close();
    return es == Acad::eOk;
}

// The copy keeps what the live object owns (attributes, vertices): those are objects of their own,
// recorded and taken back on their own.
void KeepOwnedObjects(AcDbObject& copy, const AcDbObject& live) {
    if (auto* reference = AcDbBlockReference::cast(&copy))
        reference->takeAttributesOf(*AcDbBlockReference::cast(&live));
    else if (auto* polyline = AcDb2dPolyline::cast(&copy))
        polyline->takeVerticesOf(*AcDb2dPolyline::cast(&live));
    else if (auto* polyline3d = AcDb3dPolyline::cast(&copy))
        polyline3d->takeVerticesOf(*AcDb3dPolyline::cast(&live));
}

bool SameName(const AcDbObject& a, const AcDbObject& b) {
    const auto* first = AcDbSymbolTableRecord::cast(&a);
    const auto* second = AcDbSymbolTableRecord::cast(&b);
    return first == nullptr || (second != nullptr && first->nameText() == second->nameText());
}

} // namespace

UndoRecord::UndoRecord() = default;
UndoRecord::~UndoRecord() = default;

bool UndoRecord::Empty() const {
    return std::none_of(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        const ObjectSlot* slot = entry->slot;
        if (slot->object == nullptr || slot->object->undoRecordingDisabled())
            return false;
        return entry->appended ? !slot->erased : entry->modified || slot->erased != entry->erasedBefore;
    });
}

UndoRecord::Entry& UndoRecord::EntryOf(ObjectSlot* slot, bool erasedBefore) {
    if (const auto found = m_bySlot.find(slot); found != m_bySlot.end())
        return *found->second;
    auto entry = std::make_unique<Entry>();
    entry->slot = slot;
    entry->erasedBefore = erasedBefore;
    Entry& added = *entry;
    m_entries.push_back(std::move(entry));
    m_bySlot.emplace(slot, &added);
    return added;
}

void UndoRecord::NoteAppended(ObjectSlot* slot) {
    EntryOf(slot, true).appended = true;
}

void UndoRecord::NoteErased(const AcDbObject& object, bool erased) {
    if (object.slot() != nullptr && !object.undoRecordingDisabled())
        EntryOf(object.slot(), !erased);
}

void UndoRecord::NoteModify(const AcDbObject& object) {
    ObjectSlot* slot = object.slot();
    if (m_copying || slot == nullptr || HoldsOnlyEntries(object))
        return;
    Entry& entry = EntryOf(slot, slot->erased);
    if (entry.appended || entry.modified)
        return;
    entry.modified = true;
    entry.owner = object.ownerId();
    entry.extensionDictionary = object.extensionDictionary();
    m_copying = true;
    AcRxObject* raw = object.clone();
    m_copying = false;
    auto* copy = AcDbObject::cast(raw);
    if (copy == nullptr || copy->isA() != object.isA()) {
        delete raw;
        return;
    }
    entry.copy.reset(copy);
}

UndoRecord::Result UndoRecord::TakeBack() {
    Result result;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry& entry = **it;
        ObjectSlot* slot = entry.slot;
        AcDbObject* live = slot->object;
        // Markers and the like keep what their makers decided.
        if (live == nullptr || live->undoRecordingDisabled())
            continue;
        bool restored = true;
        if (entry.appended) {
            restored = slot->erased || SetErased(slot, true);
        } else {
            if (entry.modified) {
                const bool free = slot->readers == 0 && !slot->writer;
                restored = free && entry.copy != nullptr && SameName(*live, *entry.copy);
                if (restored) {
                    BeforeChange(*live);
                    AcDbObject* copy = entry.copy.release();
                    KeepOwnedObjects(*copy, *live);
                    copy->setOwnerId(entry.owner);
                    copy->setExtensionDictionaryId(entry.extensionDictionary);
                    const auto* leaving = AcDbEntity::cast(live);
                    const auto* arriving = AcDbEntity::cast(copy);
                    if (leaving != nullptr && arriving != nullptr)
                        CountReplaced(*leaving, *arriving);
                    DatabaseImpl* impl = ImplOf(live);
                    slot->object = copy;
                    copy->setSlot(slot);
                    live->setSlot(nullptr);
                    delete live;
                    EntityChanged(slot);
                    if (impl != nullptr) {
                        ++impl->changes;
                        impl->notifyModified(copy);
                    }
                }
            }
            if (slot->erased != entry.erasedBefore)
                restored = SetErased(slot, entry.erasedBefore) && restored;
        }
        ++(restored ? result.restored : result.notRestored);
    }
    m_entries.clear();
    m_bySlot.clear();
    return result;
}

bool BeginUndoRecord(AcDbDatabase& db, UndoRecord& record) {
    if (db.impl().undo != nullptr)
        return false;
    db.impl().undo = &record;
    return true;
}

void EndUndoRecord(AcDbDatabase& db) {
    db.impl().undo = nullptr;
}

Adesk::UInt64 ChangeCount(const AcDbDatabase& db) {
    return db.impl().changes;
}

} // namespace host
