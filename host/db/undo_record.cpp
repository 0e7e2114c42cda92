#include "host/db/undo_record.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/paused_walk.h"
#include "host/db/symbol_table.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"
#include "host/db/xrecord.h"

#include <algorithm>
#include <memory>
#include <vector>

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

// Erases an entry a dictionary put back no longer names, unless its maker keeps it from undo.
void EraseGained(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForWrite, false) != Acad::eOk)
        return;
    if (!object->undoRecordingDisabled())
        object->erase(true);
    object->close();
}

// The objects a dictionary owns and names that its copy does not name: entries it gained after
// the copy was made, which the copy put back in its place leaves to nothing.
std::vector<AcDbObjectId> EntriesOnlyIn(const AcDbObject& live, const AcDbObject& copy) {
    std::vector<AcDbObjectId> only;
    const auto* dictionary = AcDbDictionary::cast(&live);
    const auto* before = AcDbDictionary::cast(&copy);
    if (dictionary == nullptr || before == nullptr)
        return only;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; !it->done(); it->next()) {
        const AcDbObject* entry = ObjectOf(it->objectId());
        if (entry != nullptr && entry->ownerId() == live.objectId() && !before->has(it->objectId()))
            only.push_back(it->objectId());
    }
    return only;
}

// A renamed record or layout is not put back: its container's index knows it by its new name.
bool SameName(const AcDbObject& a, const AcDbObject& b) {
    if (const auto* layout = AcDbLayout::cast(&a)) {
        const auto* other = AcDbLayout::cast(&b);
        return other != nullptr && layout->layoutNameText() == other->layoutNameText();
    }
    const auto* first = AcDbSymbolTableRecord::cast(&a);
    const auto* second = AcDbSymbolTableRecord::cast(&b);
    return first == nullptr || (second != nullptr && first->nameText() == second->nameText());
}

// The kind of a symbol table's record, as a person names it.
const char* RecordKind(const AcDbSymbolTableRecord& record) {
    if (AcDbLayerTableRecord::cast(&record) != nullptr)
        return "图层";
    if (AcDbTextStyleTableRecord::cast(&record) != nullptr)
        return "文字样式";
    if (AcDbLinetypeTableRecord::cast(&record) != nullptr)
        return "线型";
    if (AcDbBlockTableRecord::cast(&record) != nullptr)
        return "块";
    if (AcDbDimStyleTableRecord::cast(&record) != nullptr)
        return "标注样式";
    if (AcDbViewportTableRecord::cast(&record) != nullptr)
        return "视口配置";
    if (AcDbViewTableRecord::cast(&record) != nullptr)
        return "视图";
    if (AcDbUCSTableRecord::cast(&record) != nullptr)
        return "UCS";
    if (AcDbRegAppTableRecord::cast(&record) != nullptr)
        return "应用程序名";
    return "符号表记录";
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
    EndPausedWalk();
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
                    const std::vector<AcDbObjectId> gained = EntriesOnlyIn(*live, *entry.copy);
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
                    for (const AcDbObjectId id : gained)
                        EraseGained(id);
                }
            }
            if (slot->erased != entry.erasedBefore)
                restored = SetErased(slot, entry.erasedBefore) && restored;
        }
        ++(restored ? result.restored : result.notRestored);
        if (!restored)
            result.kept.push_back(DescribeObject(*live));
    }
    m_entries.clear();
    m_bySlot.clear();
    return result;
}

CString DescribeObject(const AcDbObject& object) {
    if (const auto* record = AcDbSymbolTableRecord::cast(&object))
        return CString(RecordKind(*record)) + CString(" ") + CString(record->nameText().c_str());
    if (const auto* layout = AcDbLayout::cast(&object))
        return CString("布局 ") + CString(layout->layoutNameText().c_str());
    const char* kind = AcDbEntity::cast(&object) != nullptr       ? "实体"
                       : AcDbDictionary::cast(&object) != nullptr ? "字典"
                       : AcDbXrecord::cast(&object) != nullptr    ? "扩展记录"
                                                                  : "对象";
    // An entry of a dictionary is named by its key.
    const auto* owner = AcDbDictionary::cast(ObjectOf(object.ownerId()));
    CString key;
    if (owner != nullptr && owner->nameAt(object.objectId(), key) == Acad::eOk && !key.IsEmpty())
        return CString(kind) + CString(" ") + key;
    CString text;
    text.Format(CString("%s %s（句柄 %llX）"), kind, CString(object.isA()->dxfName()),
                static_cast<unsigned long long>(object.objectId().handle().value()));
    return text;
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
