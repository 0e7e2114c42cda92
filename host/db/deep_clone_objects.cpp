// Deep copies: extension dictionaries with their objects, and the references re-pointed once every
// copy exists.

#include "host/db/deep_clone.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/unknown_object.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/viewport.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"

#include <memory>

namespace host {

namespace {

// Item codes of an xrecord that hold object names.
bool IsObjectNameCode(int code) {
    return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
           code == -1 || code == -2;
}

// A new object, outside any database, with the source's fields; a dictionary comes empty (its entries
// are copied once it is in the destination). Null for an object that cannot be copied.
AcDbObject* NewCopyOf(const AcDbObject& source) {
    if (AcDbDictionary::cast(&source) != nullptr)
        return new AcDbDictionary();
    if (const auto* xrecord = AcDbXrecord::cast(&source)) {
        auto* copy = new AcDbXrecord();
        copy->setItems(xrecord->items());
        copy->setXlateReferences(xrecord->isXlateReferences());
        return copy;
    }
    AcRxObject* raw = source.clone();
    AcDbObject* copy = AcDbObject::cast(raw);
    if (copy == nullptr)
        delete raw;
    return copy;
}

} // namespace

void DeepClone::copyExtensionDictionary(const AcDbObject& source, AcDbObject& copy) {
    const auto* dictionary = SourceOf<AcDbDictionary>(source.extensionDictionary());
    if (dictionary == nullptr || dictionary->numEntries() == 0 ||
        copy.createExtensionDictionary() != Acad::eOk)
        return;
    remember(source.extensionDictionary(), copy.extensionDictionary());
    copyEntries(*dictionary, copy.extensionDictionary());
}

void DeepClone::copyEntries(const AcDbDictionary& source, AcDbObjectId destDictionaryId) {
    auto* dest = AcDbDictionary::cast(ObjectOf(destDictionaryId));
    if (dest == nullptr)
        return;
    std::unique_ptr<AcDbDictionaryIterator> it(source.newIterator());
    for (; !it->done(); it->next()) {
        const AcDbObjectId entryId = it->objectId();
        const auto* entry = SourceOf<AcDbObject>(entryId);
        if (entry == nullptr || mMap.contains(entryId))
            continue;
        AcDbObject* copy = NewCopyOf(*entry);
        if (copy == nullptr)
            continue;
        AcDbObjectId id;
        if (AsWriter(dest, [&] { return dest->setAt(it->name(), copy, id); }) != Acad::eOk) {
            delete copy;
            continue;
        }
        remember(entryId, id);
        if (AcDbXrecord::cast(copy) != nullptr || dxf::UnknownObject::cast(copy) != nullptr)
            mDeferred.push_back(id);
        copyExtensionDictionary(*entry, *copy);
        copy->close();
        if (const auto* inner = AcDbDictionary::cast(entry))
            copyEntries(*inner, id);
    }
}

AcDbObjectId DeepClone::translate(AcDbObjectId sourceId) {
    if (const auto it = mMap.find(sourceId); it != mMap.end())
        return it->second;
    const AcDbObject* object = SourceOf<AcDbObject>(sourceId);
    if (object == nullptr || sourceId.database() != &mSource)
        return AcDbObjectId();
    if (AcDbLayerTableRecord::cast(object) != nullptr)
        return layer(sourceId);
    if (AcDbLinetypeTableRecord::cast(object) != nullptr)
        return linetype(sourceId);
    if (AcDbTextStyleTableRecord::cast(object) != nullptr)
        return textStyle(sourceId);
    if (AcDbDimStyleTableRecord::cast(object) != nullptr)
        return dimStyle(sourceId);
    if (AcDbBlockTableRecord::cast(object) != nullptr)
        return block(sourceId);
    return AcDbObjectId();
}

std::string DeepClone::translateHandle(const std::string& hexHandle) {
    AcDbHandle handle;
    AcDbObjectId sourceId;
    if (!AcDbHandle::fromHexText(hexHandle, handle) || handle.isNull() ||
        mSource.getAcDbObjectId(sourceId, false, handle) != Acad::eOk)
        return "0";
    const AcDbObjectId copy = translate(sourceId);
    return copy.isNull() ? "0" : copy.handle().hexText();
}

// The groups from the first subclass marker on are the object's own (those before it, its handle,
// owner and dictionaries, are written from the copy itself); a record without markers has only
// its handle, owner and dictionary groups to skip.
void DeepClone::translateTags(DxfTagList& tags) {
    std::size_t start = 0;
    while (start < tags.size() && !(tags[start].code == 100 && tags[start].value != "AcDbEntity"))
        ++start;
    const bool ownGroupsOnly = start == tags.size();
    std::string subclass;
    for (std::size_t i = ownGroupsOnly ? 0 : start; i < tags.size(); ++i) {
        DxfTag& tag = tags[i];
        const bool header = tag.code == 5 || tag.code == 105 || tag.code == 330 || tag.code == 360;
        if (tag.code == 100)
            subclass = tag.value;
        else if (dxf::KindOfCode(tag.code) == dxf::ValueKind::Handle && !(ownGroupsOnly && header))
            tag.value = translateHandle(tag.value);
        else if (tag.code == 2 && (subclass == "AcDbDimension" || subclass == "AcDbBlockReference"))
            tag.value = translateName(mSource.blockTableId(), tag.value);
        else if (tag.code == 3 && subclass == "AcDbDimension")
            tag.value = translateName(mSource.dimStyleTableId(), tag.value);
    }
}

// Records named in raw groups (a dimension's block and style): the name of the record's copy, or
// the name unchanged when the source has no such record.
std::string DeepClone::translateName(AcDbObjectId sourceTableId, const std::string& name) {
    const auto* table = SourceOf<AcDbSymbolTable>(sourceTableId);
    AcDbObjectId sourceId;
    if (table == nullptr || table->getAt(Utf16ToWide(Utf8ToUtf16(name)).c_str(), sourceId) != Acad::eOk)
        return name;
    const auto* copy = SourceOf<AcDbSymbolTableRecord>(translate(sourceId));
    return copy == nullptr ? name : Utf16ToUtf8(WideToUtf16(copy->nameText()));
}

// A clip entity that was not copied along is dropped with the clipping it made; references that
// name nothing copied become null rather than point into the source.
void DeepClone::finish() {
    for (std::size_t i = 0; i < mDeferred.size(); ++i) {
        AcDbObject* copy = ObjectOf(mDeferred[i]);
        if (copy == nullptr)
            continue;
        AsWriter(copy, [&] {
            if (auto* viewport = AcDbViewport::cast(copy)) {
                const AcDbObjectId clip = translate(viewport->nonRectClipEntityId());
                viewport->setNonRectClipEntityId(clip);
                if (clip.isNull())
                    viewport->setNonRectClipOff();
            } else if (auto* proxy = AcDbProxyEntity::cast(copy)) {
                DxfTagList tags = proxy->rawTags();
                translateTags(tags);
                proxy->setRawTags(std::move(tags));
            } else if (auto* unknown = dxf::UnknownObject::cast(copy)) {
                DxfTagList tags = unknown->tags();
                translateTags(tags);
                unknown->setTags(std::move(tags));
            } else if (auto* xrecord = AcDbXrecord::cast(copy)) {
                std::vector<AcDbXrecord::Item> items = xrecord->items();
                for (AcDbXrecord::Item& item : items)
                    if (IsObjectNameCode(item.code) && item.integer != 0)
                        item.integer =
                            translate(AcDbObjectId().setFromOldId(static_cast<Adesk::IntPtr>(item.integer)))
                                .asOldId();
                xrecord->setItems(std::move(items));
            }
            return Acad::eOk;
        });
    }
}

} // namespace host
