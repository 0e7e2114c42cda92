// Deep copies of entities and block definitions between databases.

#include "host/db/deep_clone.h"

#include "host/db/block_table.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/text.h"
#include "host/db/entities/viewport.h"
#include "host/db/sortents_table.h"
#include "host/db/symbol_table.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace host {

namespace {

// The blocks an entity draws: a reference's block, a dimension's block (also of one kept as read).
AcDbObjectId DrawnBlock(const AcDbEntity& entity) {
    if (const auto* reference = AcDbBlockReference::cast(&entity))
        return reference->blockTableRecord();
    if (const auto* dimension = AcDbDimension::cast(&entity))
        return dimension->dimBlockId();
    if (const auto* proxy = AcDbProxyEntity::cast(&entity))
        return proxy->dimBlockId();
    return AcDbObjectId();
}

// The entities an entity owns (attributes, vertices), in order.
std::vector<AcDbObjectIterator::Entry> OwnedEntries(const AcDbEntity& entity) {
    std::unique_ptr<AcDbObjectIterator> it;
    if (const auto* reference = AcDbBlockReference::cast(&entity))
        it.reset(reference->attributeIterator());
    else if (const auto* polyline = AcDb2dPolyline::cast(&entity))
        it.reset(polyline->vertexIterator());
    else if (const auto* polyline3d = AcDb3dPolyline::cast(&entity))
        it.reset(polyline3d->vertexIterator());
    std::vector<AcDbObjectIterator::Entry> entries;
    for (; it && !it->done(); it->step())
        entries.push_back({it->objectId(), it->entity()});
    return entries;
}

// A name for a copy of an anonymous block: its own when free, else the first free one with its
// prefix ("*D7" becomes "*D8" ...).
std::wstring FreeAnonymousName(const AcDbBlockTable& table, const std::wstring& name) {
    AcDbObjectId taken;
    if (table.getAt(name.c_str(), taken) != Acad::eOk)
        return name;
    std::size_t end = 1;
    while (end < name.size() && !(name[end] >= L'0' && name[end] <= L'9'))
        ++end;
    const std::wstring prefix = name.substr(0, end);
    for (unsigned n = 1;; ++n) {
        const std::wstring candidate = prefix + std::to_wstring(n);
        if (table.getAt(candidate.c_str(), taken) != Acad::eOk)
            return candidate;
    }
}

} // namespace

Acad::ErrorStatus DeepClone::copyEntities(const std::vector<AcDbObjectId>& ids, AcDbObjectId destBlockId,
                                          const AcGeMatrix3d* xform) {
    if (AcDbBlockTableRecord::cast(ObjectOf(destBlockId)) == nullptr || destBlockId.database() != &mDest)
        return Acad::eInvalidInput;
    std::vector<Copied> copied;
    for (const AcDbObjectId& id : ids) {
        const auto* source = SourceOf<AcDbEntity>(id);
        if (source == nullptr || id.database() != &mSource || mMap.contains(id))
            continue;
        if (const AcDbObjectId copyId = copyEntity(*source, destBlockId, xform); !copyId.isNull())
            copied.push_back({id, copyId});
    }
    carryDrawOrder(copied, destBlockId);
    return Acad::eOk;
}

AcDbObjectId DeepClone::copyEntity(const AcDbEntity& source, AcDbObjectId destBlockId,
                                   const AcGeMatrix3d* xform) {
    OwnedEntries(source); // attributes made before the reference joined its database join it now
    std::unique_ptr<AcRxObject> raw(source.clone());
    auto* copy = AcDbEntity::cast(raw.get());
    if (copy == nullptr)
        return AcDbObjectId();
    repoint(*copy);
    // A reference whose block cannot be had here (another drawing's space) would draw nothing.
    if (const auto* reference = AcDbBlockReference::cast(copy);
        reference != nullptr && reference->blockTableRecord().isNull())
        return AcDbObjectId();
    if (xform != nullptr && copy->transformBy(*xform) != Acad::eOk)
        return AcDbObjectId();
    auto* block = AcDbBlockTableRecord::cast(ObjectOf(destBlockId));
    AcDbObjectId copyId;
    if (AsWriter(block, [&] { return block->appendAcDbEntity(copyId, copy); }) != Acad::eOk)
        return AcDbObjectId();
    raw.release();
    remember(source.objectId(), copyId);
    mapOwnedEntities(source, *copy);
    copyExtensionDictionary(source, *copy);
    if (AcDbViewport::cast(copy) || AcDbProxyEntity::cast(copy))
        mDeferred.push_back(copyId);
    copy->close();
    return copyId;
}

void DeepClone::repoint(AcDbEntity& copy) {
    dxf::ForgetHandles(copy);
    if (const AcDbObjectId id = layer(copy.layerId()); !id.isNull())
        copy.setLayer(id);
    if (const AcDbObjectId id = linetype(copy.linetypeId()); !id.isNull())
        copy.setLinetype(id);
    if (auto* text = AcDbText::cast(&copy))
        text->setTextStyle(textStyle(text->textStyle()));
    else if (auto* mtext = AcDbMText::cast(&copy))
        mtext->setTextStyle(textStyle(mtext->textStyle()));
    else if (auto* reference = AcDbBlockReference::cast(&copy))
        reference->setBlockTableRecord(block(reference->blockTableRecord()));
    else if (auto* dimension = AcDbDimension::cast(&copy)) {
        dimension->replaceDimBlockId(block(dimension->dimBlockId()));
        dimension->setDimensionStyle(dimStyle(dimension->dimensionStyle()));
    } else if (auto* proxy = AcDbProxyEntity::cast(&copy);
               proxy != nullptr && !proxy->dimBlockId().isNull()) {
        proxy->replaceDimBlockId(block(proxy->dimBlockId())); // its group 2 follows in finish()
    } else if (auto* leader = AcDbLeader::cast(&copy)) {
        // The original's annotation is not the copy's.
        leader->setDimensionStyle(dimStyle(leader->dimensionStyle()));
        leader->attachAnnotation(AcDbObjectId::kNull);
    } else if (auto* image = AcDbRasterImage::cast(&copy))
        image->setImageDefId(imageDefinition(image->imageDefId()));
    else if (auto* viewport = AcDbViewport::cast(&copy)) {
        AcDbObjectIdArray frozen;
        viewport->getFrozenLayerList(frozen);
        viewport->thawAllLayersInViewport();
        AcDbObjectIdArray copies;
        for (const AcDbObjectId& id : frozen)
            if (const AcDbObjectId layerId = layer(id); !layerId.isNull())
                copies.append(layerId);
        viewport->freezeLayersInViewport(copies);
    }
    if (auto* attribute = AcDbAttribute::cast(&copy); attribute != nullptr && attribute->isMTextAttribute()) {
        const std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
        repoint(*mtext);
        attribute->setMTextAttribute(mtext.get());
    }
    repointOwnedEntities(copy);
}

// The attributes and vertices of a fresh copy are in memory until it joins the destination.
void DeepClone::repointOwnedEntities(AcDbEntity& copy) {
    for (const AcDbObjectIterator::Entry& entry : OwnedEntries(copy))
        if (entry.entity != nullptr)
            repoint(*entry.entity);
}

void DeepClone::mapOwnedEntities(const AcDbEntity& source, const AcDbEntity& copy) {
    std::vector<AcDbObjectIterator::Entry> sources = OwnedEntries(source);
    std::erase_if(sources,
                  [](const AcDbObjectIterator::Entry& e) { return SourceOf<AcDbEntity>(e.id) == nullptr; });
    const std::vector<AcDbObjectIterator::Entry> copies = OwnedEntries(copy);
    if (sources.size() != copies.size())
        return;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        remember(sources[i].id, copies[i].id);
        const AcDbObject* owned = ObjectOf(sources[i].id);
        AcDbObject* ownedCopy = ObjectOf(copies[i].id);
        if (owned != nullptr && ownedCopy != nullptr && !owned->extensionDictionary().isNull())
            AsWriter(ownedCopy, [&] {
                copyExtensionDictionary(*owned, *ownedCopy);
                return Acad::eOk;
            });
    }
}

// Keeps the copies' relative draw order: each copy ranks by its source's place in the draw order of
// the source's block. A sort-entities table is made only when that differs from the append order.
void DeepClone::carryDrawOrder(const std::vector<Copied>& copied, AcDbObjectId destBlockId) {
    std::unordered_map<AcDbObjectId, std::size_t> rank;
    std::unordered_set<AcDbObjectId> blocks;
    for (const Copied& c : copied)
        if (const AcDbObjectId blockId = SourceOf<AcDbEntity>(c.source)->blockId();
            blocks.insert(blockId).second) {
            const std::vector<AcDbObjectId> order = EntitiesInDrawOrder(blockId);
            for (std::size_t i = 0; i < order.size(); ++i)
                rank[order[i]] = i;
        }
    std::vector<Copied> sorted = copied;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Copied& a, const Copied& b) { return rank[a.source] < rank[b.source]; });
    if (std::equal(sorted.begin(), sorted.end(), copied.begin(),
                   [](const Copied& a, const Copied& b) { return a.copy == b.copy; }))
        return;
    std::unordered_set<AcDbObjectId> copies;
    for (const Copied& c : copied)
        copies.insert(c.copy);
    std::vector<AcDbObjectId> order;
    for (const AcDbObjectId& id : EntitiesInDrawOrder(destBlockId))
        if (!copies.contains(id))
            order.push_back(id);
    for (const Copied& c : sorted)
        order.push_back(c.copy);
    AcDbSortentsTable* table = nullptr;
    if (OpenSortentsTable(destBlockId, table, AcDb::kForWrite, true) != Acad::eOk)
        return;
    table->setRecordedOrder(std::move(order));
    table->close();
}

AcDbObjectId DeepClone::block(AcDbObjectId sourceId) {
    if (const auto it = mMap.find(sourceId); it != mMap.end())
        return it->second;
    const auto* source = SourceOf<AcDbBlockTableRecord>(sourceId);
    auto* table = AcDbBlockTable::cast(ObjectOf(mDest.blockTableId()));
    if (source == nullptr || table == nullptr || sourceId.database() != &mSource)
        return AcDbObjectId();
    std::wstring name = source->nameText();
    AcDbObjectId id;
    if (source->isAnonymous())
        name = FreeAnonymousName(*table, name);
    else if (table->getAt(name.c_str(), id) == Acad::eOk || source->isLayout()) {
        mMap[sourceId] = id; // a space is never copied as a block
        return id;
    }
    auto* record = new AcDbBlockTableRecord();
    record->setName(name.c_str());
    record->setOrigin(source->origin());
    const ACHAR* comments = nullptr;
    source->comments(comments);
    record->setComments(comments);
    record->setIsDynamicBlock(source->isDynamicBlock());
    // An external reference stays one, to the same file: its path is written from wherever the copy
    // is saved (host::XrefPathFrom); what it shows is not copied.
    SetXrefFlags(*record, XrefFlagsOf(*source));
    const ACHAR* path = nullptr;
    source->pathName(path);
    record->setPathName(path);
    if (source->isFromExternalReference())
        record->setXrefLink(
            {source->xrefLink().baseFolder, source->xrefLink().file, nullptr, AcDb::kXrfUnresolved});
    if (AsWriter(table, [&] { return table->add(id, record); }) != Acad::eOk) {
        delete record;
        return AcDbObjectId();
    }
    remember(sourceId, id);
    if (!source->dynamicBlockDefinitionId().isNull())
        record->setDynamicBlockDefinitionId(block(source->dynamicBlockDefinitionId()));
    copyExtensionDictionary(*source, *record);
    record->close();
    copyEntities(source->entityIds(), id, nullptr);
    return id;
}

bool DeepClone::wouldNestItself(const std::vector<AcDbObjectId>& ids, const ACHAR* targetName) const {
    const auto* table = AcDbBlockTable::cast(ObjectOf(mDest.blockTableId()));
    const std::wstring target = FoldName(targetName);
    std::vector<AcDbObjectId> work;
    const auto pushDrawn = [&work](const std::vector<AcDbObjectId>& entities) {
        for (const AcDbObjectId& id : entities)
            if (const auto* entity = SourceOf<AcDbEntity>(id))
                if (const AcDbObjectId drawn = DrawnBlock(*entity); !drawn.isNull())
                    work.push_back(drawn);
    };
    pushDrawn(ids);
    std::unordered_set<AcDbObjectId> seen;
    while (!work.empty()) {
        const AcDbObjectId blockId = work.back();
        work.pop_back();
        const auto* block = SourceOf<AcDbBlockTableRecord>(blockId);
        if (block == nullptr || !seen.insert(blockId).second)
            continue;
        // Anonymous source blocks are always copied; named ones map onto the destination's by name.
        const bool mapsByName = blockId.database() == &mDest || !block->isAnonymous();
        if (mapsByName && FoldName(block->nameText().c_str()) == target)
            return true;
        AcDbObjectId existing;
        if (blockId.database() != &mDest && mapsByName && table != nullptr &&
            table->getAt(block->nameText().c_str(), existing) == Acad::eOk)
            work.push_back(existing);
        else
            pushDrawn(block->entityIds());
    }
    return false;
}

void DeepClone::remember(AcDbObjectId source, AcDbObjectId copy) {
    mMap[source] = copy;
}

} // namespace host
