// wblock and insert: deep copies of entities between databases with the records they use.

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <memory>
#include <unordered_map>

namespace {

template <class T> const T* SourceOf(AcDbObjectId id) {
    return id.isErased() ? nullptr : T::cast(host::ObjectOf(id));
}

// Runs `add` with the destination table writable for the host's own copy.
template <class F> Acad::ErrorStatus AsWriter(AcDbObject* object, F add) {
    const bool wasWriter = object->slot()->writer;
    object->slot()->writer = true;
    const Acad::ErrorStatus es = add();
    object->slot()->writer = wasWriter;
    return es;
}

// Copies entities of one database into block records of another, copying each layer, linetype,
// text style and block they use unless the destination has one of that name (then it is used).
class Cloner {
public:
    Cloner(AcDbDatabase& source, AcDbDatabase& destination) : mSource(source), mDest(destination) {}

    // Appends copies of the entities (transformed) to the destination block; entities that cannot be
    // copied are skipped.
    Acad::ErrorStatus copyEntities(const std::vector<AcDbObjectId>& ids, AcDbObjectId destBlockId,
                                   const AcGeMatrix3d* xform) {
        auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(destBlockId));
        if (block == nullptr)
            return Acad::eInvalidInput;
        for (const AcDbObjectId& id : ids) {
            const AcDbEntity* source = SourceOf<AcDbEntity>(id);
            if (source == nullptr || id.database() != &mSource)
                continue;
            AcDbEntity* copy = copyEntity(*source);
            if (copy == nullptr)
                continue;
            if (xform != nullptr)
                copy->transformBy(*xform);
            AcDbObjectId copyId;
            if (AsWriter(block, [&] { return block->appendAcDbEntity(copyId, copy); }) == Acad::eOk)
                copy->close();
            else
                delete copy;
        }
        return Acad::eOk;
    }

    AcDbObjectId block(AcDbObjectId sourceId) {
        if (const auto it = mMap.find(sourceId); it != mMap.end())
            return it->second;
        const auto* source = SourceOf<AcDbBlockTableRecord>(sourceId);
        if (source == nullptr)
            return AcDbObjectId();
        auto* table = AcDbBlockTable::cast(host::ObjectOf(mDest.blockTableId()));
        AcDbObjectId id;
        if (table == nullptr || table->getAt(source->nameText().c_str(), id) == Acad::eOk) {
            mMap[sourceId] = id;
            return id;
        }
        auto* record = new AcDbBlockTableRecord();
        record->setName(source->nameText().c_str());
        record->setOrigin(source->origin());
        const ACHAR* comments = nullptr;
        source->comments(comments);
        record->setComments(comments);
        if (AsWriter(table, [&] { return table->add(id, record); }) != Acad::eOk) {
            delete record;
            return AcDbObjectId();
        }
        record->close();
        mMap[sourceId] = id;
        copyEntities(source->entityIds(), id, nullptr);
        return id;
    }

private:
    AcDbEntity* copyEntity(const AcDbEntity& source) {
        AcRxObject* raw = source.clone();
        AcDbEntity* copy = AcDbEntity::cast(raw);
        if (copy == nullptr) {
            delete raw;
            return nullptr;
        }
        if (const AcDbObjectId layerId = layer(source.layerId()); !layerId.isNull())
            copy->setLayer(layerId);
        if (const AcDbObjectId linetypeId = linetype(source.linetypeId()); !linetypeId.isNull())
            copy->setLinetype(linetypeId);
        if (auto* text = AcDbText::cast(copy))
            text->setTextStyle(textStyle(AcDbText::cast(&source)->textStyle()));
        else if (auto* mtext = AcDbMText::cast(copy))
            mtext->setTextStyle(textStyle(AcDbMText::cast(&source)->textStyle()));
        else if (auto* reference = AcDbBlockReference::cast(copy))
            reference->setBlockTableRecord(block(AcDbBlockReference::cast(&source)->blockTableRecord()));
        return copy;
    }

    template <class Record, class Fill>
    AcDbObjectId record(AcDbObjectId sourceId, AcDbObjectId tableId, Fill fill) {
        if (const auto it = mMap.find(sourceId); it != mMap.end())
            return it->second;
        const auto* source = SourceOf<Record>(sourceId);
        auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
        if (source == nullptr || table == nullptr)
            return AcDbObjectId();
        AcDbObjectId id;
        if (table->getAt(source->nameText().c_str(), id) != Acad::eOk) {
            auto* copy = new Record();
            copy->setName(source->nameText().c_str());
            fill(*source, *copy);
            if (AsWriter(table, [&] { return table->add(id, copy); }) != Acad::eOk) {
                delete copy;
                return AcDbObjectId();
            }
            copy->close();
        }
        mMap[sourceId] = id;
        return id;
    }

    AcDbObjectId linetype(AcDbObjectId sourceId) {
        return record<AcDbLinetypeTableRecord>(
            sourceId, mDest.linetypeTableId(),
            [](const AcDbLinetypeTableRecord& s, AcDbLinetypeTableRecord& d) {
                const ACHAR* comments = nullptr;
                s.comments(comments);
                d.setComments(comments);
                d.setPatternLength(s.patternLength());
                d.setIsScaledToFit(s.isScaledToFit());
                d.setNumDashes(s.numDashes());
                for (int i = 0; i < s.numDashes(); ++i)
                    d.setDashLengthAt(i, s.dashLengthAt(i));
            });
    }

    AcDbObjectId layer(AcDbObjectId sourceId) {
        return record<AcDbLayerTableRecord>(sourceId, mDest.layerTableId(),
                                            [this](const AcDbLayerTableRecord& s, AcDbLayerTableRecord& d) {
                                                d.setColor(s.color());
                                                d.setIsOff(s.isOff());
                                                d.setIsFrozen(s.isFrozen());
                                                d.setIsLocked(s.isLocked());
                                                d.setIsPlottable(s.isPlottable());
                                                d.setLineWeight(s.lineWeight());
                                                d.setLinetypeObjectId(linetype(s.linetypeObjectId()));
                                            });
    }

    AcDbObjectId textStyle(AcDbObjectId sourceId) {
        return record<AcDbTextStyleTableRecord>(
            sourceId, mDest.textStyleTableId(),
            [](const AcDbTextStyleTableRecord& s, AcDbTextStyleTableRecord& d) {
                const ACHAR* name = nullptr;
                s.fileName(name);
                d.setFileName(name);
                s.bigFontFileName(name);
                d.setBigFontFileName(name);
                d.setTextSize(s.textSize());
                d.setXScale(s.xScale());
                d.setObliquingAngle(s.obliquingAngle());
                d.setPriorSize(s.priorSize());
                d.setIsShapeFile(s.isShapeFile());
                d.setIsVertical(s.isVertical());
                d.setFlagBits(s.flagBits());
                CString typeface;
                bool bold = false, italic = false;
                int charset = 0, pitch = 0;
                s.font(typeface, bold, italic, charset, pitch);
                d.setFont(typeface, bold, italic, charset, pitch);
            });
    }

    AcDbDatabase& mSource;
    AcDbDatabase& mDest;
    std::unordered_map<AcDbObjectId, AcDbObjectId> mMap;
};

std::vector<AcDbObjectId> ToVector(const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i)
        out.push_back(ids[i]);
    return out;
}

} // namespace

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& outputDb, const AcDbObjectIdArray& ids,
                                       const AcGePoint3d& basePoint) {
    outputDb = nullptr;
    auto db = std::make_unique<AcDbDatabase>(true, true);
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - basePoint);
    if (const Acad::ErrorStatus es =
            Cloner(*this, *db).copyEntities(ToVector(ids), db->modelSpaceId(), &move);
        es != Acad::eOk)
        return es;
    outputDb = db.release();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& outputDb, AcDbObjectId blockId) {
    outputDb = nullptr;
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    if (block == nullptr || blockId.database() != this)
        return Acad::eInvalidInput;
    auto db = std::make_unique<AcDbDatabase>(true, true);
    if (const Acad::ErrorStatus es =
            Cloner(*this, *db).copyEntities(block->entityIds(), db->modelSpaceId(), nullptr);
        es != Acad::eOk)
        return es;
    db->setInsbase(block->origin());
    outputDb = db.release();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* sourceDb,
                                       bool) {
    blockId.setNull();
    if (sourceDb == nullptr || blockName == nullptr || *blockName == 0)
        return Acad::eInvalidInput;
    if (sourceDb == this)
        return Acad::eSelfReference;
    auto* table = AcDbBlockTable::cast(host::ObjectOf(blockTableId()));
    const auto* sourceModel = AcDbBlockTableRecord::cast(host::ObjectOf(sourceDb->modelSpaceId()));
    if (table == nullptr || sourceModel == nullptr)
        return Acad::eMissingSymbolTable;

    AcDbObjectId id;
    if (table->getAt(blockName, id) == Acad::eOk) {
        // Redefinition: the old contents go, the record (and references to it) stay.
        auto* existing = AcDbBlockTableRecord::cast(host::ObjectOf(id));
        if (existing == nullptr || existing->isLayout())
            return Acad::eIllegalReplacement;
        for (const AcDbObjectId& entityId : existing->entityIds())
            if (AcDbObject* entity = host::ObjectOf(entityId); entity != nullptr && !entityId.isErased()) {
                entityId.slot()->erased = true;
                host::EntityChanged(entityId.slot());
                mImpl->notifyErased(entity, true);
            }
    } else {
        auto* record = new AcDbBlockTableRecord();
        if (record->setName(blockName) != Acad::eOk ||
            AsWriter(table, [&] { return table->add(id, record); }) != Acad::eOk) {
            delete record;
            return Acad::eInvalidBlockName;
        }
        record->close();
    }
    auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(id));
    AsWriter(block, [&] {
        block->setOrigin(sourceDb->insbase());
        return Acad::eOk;
    });
    Cloner(*sourceDb, *this).copyEntities(sourceModel->entityIds(), id, nullptr);
    blockId = id;
    return Acad::eOk;
}
