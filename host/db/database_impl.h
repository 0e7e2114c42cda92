#pragma once

// The inside of AcDbDatabase, shared by the host/db sources (not part of the public API).

#include "host/db/database.h"
#include "host/db/database_reactor.h"
#include "host/db/handle_map.h"
#include "host/db/pending_extents.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AcDbBlockTableRecord;
class AcDbEntity;
class AcDbSymbolTableRecord;

namespace host {

class UndoRecord;

inline constexpr int kRootCount = 10;

// The header variables a change of the header sets (DatabaseImpl::changeHeader).
struct HeaderValues {
    AcDbObjectId clayer, celtype, textstyle, dimstyle;
    double ltscale = 1.0, celtscale = 1.0, textsize = 2.5;
    bool psltscale = true;
    bool tilemode = true;
    AcDb::MeasurementValue measurement = AcDb::kMetric;
    AcDb::LineWeight celweight = AcDb::kLnWtByLayer;
    Adesk::Int16 insunits = 4, lunits = 2, luprec = 4;
    Adesk::UInt16 codePage = 936;
    AcGePoint3d insbase;
    AcGePoint3d extmin{1e20, 1e20, 1e20}, extmax{-1e20, -1e20, -1e20};
    AcGePoint3d pextmin{1e20, 1e20, 1e20}, pextmax{-1e20, -1e20, -1e20};
    AcGePoint2d limmin{0.0, 0.0}, limmax{420.0, 297.0};
    AcGePoint3d ucsorg, pucsorg;
    AcGeVector3d ucsxdir{1.0, 0.0, 0.0}, ucsydir{0.0, 1.0, 0.0};
    AcGeVector3d pucsxdir{1.0, 0.0, 0.0}, pucsydir{0.0, 1.0, 0.0};

    bool operator==(const HeaderValues&) const = default;
};

struct DatabaseImpl : HeaderValues {
    explicit DatabaseImpl(AcDbDatabase& owner) : self(owner) {}

    // A slot for the handle (the next free one when null); nullptr when the handle is in use by an
    // object. A placeholder slot of that handle is reused. While a file is read (BeginFileHandles),
    // a slot without a handle gets a made one.
    ObjectSlot* newSlot(AcDbHandle handle);
    // Made handles, given while a file is read from the top of the range down, one per place of
    // madeHandles; their objects are not in byHandle until EndFileHandles numbers them. A handle the
    // file gives an object of its own is freed: its made object gets the next.
    void giveMadeHandle(ObjectSlot* slot);
    void freeMadeHandle(AcDbHandle handle);
    // What is kept by an object's handle (recordHandles, seqendGroups, recordGroups) follows it to
    // another.
    void rekeyKeptRecords(Adesk::UInt64 from, Adesk::UInt64 to);
    // The handle seed goes past a handle in use; past the top of the range it cannot go, and handles
    // wrap (handlesWrapped).
    void raiseSeedPast(Adesk::UInt64 handle);
    // The handle for a new object: the seed, or the next handle after it that is free.
    Adesk::UInt64 takeSeed();
    // Whether no object, no handle a link names and no record of the file read uses the handle (0
    // never is free).
    bool handleFree(Adesk::UInt64 handle);
    // Adds a new object; `attached` tells whether the caller enters it in its owner's container.
    Acad::ErrorStatus add(AcDbObject* object, AcDbHandle handle, AcDbObjectId owner, bool attached,
                          AcDbObjectId& id);
    // Adds and attaches a new object with the next handle; the object stays closed.
    AcDbObjectId addOwned(AcDbObject* object, AcDbObjectId owner);

    void notifyAppended(const AcDbObject* object);
    void notifyModified(const AcDbObject* object);
    void notifyErased(const AcDbObject* object, bool erased);
    void notifyOpenedForModify(const AcDbObject* object);
    // Calls `call(reactor)` on each reactor registered when the notification starts, skipping one
    // removed meanwhile (by itself or another): a reactor that removes itself makes nobody miss it.
    template <class Call> void notify(Call call) {
        const std::vector<AcDbDatabaseReactor*> snapshot = reactors;
        for (AcDbDatabaseReactor* reactor : snapshot)
            if (std::find(reactors.begin(), reactors.end(), reactor) != reactors.end())
                call(*reactor);
    }
    // A header variable change: headerSysVarWillChange for each name, the change, then
    // headerSysVarChanged with its success.
    Acad::ErrorStatus changeHeader(std::initializer_list<const ACHAR*> names,
                                   const std::function<Acad::ErrorStatus()>& change);

    AcDbDatabase& self;
    std::deque<ObjectSlot> slots;
    HandleMap byHandle;
    Adesk::UInt64 handseed = 1;
    // While a file is read, the slots whose handle the reader made, in the order made (see
    // giveMadeHandle).
    bool readingFile = false;
    std::vector<ObjectSlot*> madeHandles;
    AcDbObjectId roots[kRootCount];
    std::vector<AcDbDatabaseReactor*> reactors;
    std::vector<HeaderVariable> extraHeader;
    std::unordered_map<Adesk::UInt64, std::pair<Adesk::UInt64, Adesk::UInt64>> recordHandles;
    std::unordered_map<Adesk::UInt64, host::PackedDxfTags> seqendGroups;
    std::unordered_map<Adesk::UInt64, host::PackedDxfTags> recordGroups;
    FileDataStore dataStore;
    std::vector<DxfTagList> classes;
    // Once a handle at the top of the range is used, the seed cannot be one past the highest handle:
    // new objects then take the free handles from the bottom up, passing over the handles of records
    // that are no objects (recordHandles', and groupRecordHandles: records kept in an object's groups
    // as read), gathered into recordOnlyHandles when first wanted.
    bool handlesWrapped = false;
    std::vector<Adesk::UInt64> groupRecordHandles;
    std::unordered_set<Adesk::UInt64> recordOnlyHandles;
    bool recordOnlyHandlesGathered = false;
    // Bumped whenever a symbol record's name or erased state changes (tables re-index lazily).
    Adesk::UInt64 nameGeneration = 0;
    std::wstring fileName;
    AcDb::AcDbDwgVersion saveVersion = AcDb::kDHL_CURRENT;
    AcDbObjectId lastEntity;
    // The live entities on each layer (by the layer's slot), over every space and block definition:
    // see LayerHasEntities. The counts of the layers met last are kept at hand: a drawing is read
    // entity by entity, the entities of a few layers in turn.
    std::unordered_map<const ObjectSlot*, std::size_t> layerEntities;
    std::array<std::pair<const ObjectSlot*, std::size_t*>, 8> recentLayerCounts{};
    std::size_t nextRecentLayer = 0;
    // The block table records (by slot) that hold or held an erased entity: see AllEntitiesLive.
    std::unordered_set<const ObjectSlot*> blocksWithErased;
    AcDbObjectId currentPaperLayout;
    // The record of the running command's changes, while one is open (host/db/undo_record.h).
    UndoRecord* undo = nullptr;
    // Every write to an object, append, erase or unerase and header change counts one (ChangeCount).
    Adesk::UInt64 changes = 0;
    // Block definitions' kept measuring (host/db/definition_geometry.h): whether any block has some,
    // how often a text style was opened for write (what texts measure may have changed), and how
    // often kept measuring was dropped (spatial indexes then measure their references again).
    bool definitionGeometry = false;
    Adesk::UInt64 styleChanges = 0;
    Adesk::UInt64 geometryChanges = 0;
    // Layer records changed while something kept depends on layers (host/db/definition_geometry.h).
    Adesk::UInt64 layerChanges = 0;
    // The external references this drawing loaded (host/db/xref_loading.h): the databases read
    // from their files, nested ones too, owned here and gone before this drawing's objects; and what
    // the loading told (a line each).
    std::vector<std::unique_ptr<AcDbDatabase>> xrefContents;
    std::vector<std::string> xrefNotes;
    // A database read from an external reference's file: read-only (host::CheckWrite).
    bool xrefContent = false;
    // The extents updateExt took, until they are measured (host/db/pending_extents.h).
    std::unique_ptr<PendingExtents> pendingExtents;
    // Measures the pending extents into the header's extents.
    void measurePendingExtents();
};

// The implementation of an object's database, or null.
DatabaseImpl* ImplOf(const AcDbObject* object);
// Counts the entity just entered in the block table record, unless the record is erased.
void CountAppended(const AcDbBlockTableRecord& block, const AcDbEntity& entity);
// After the object's erased flag changed: an entity's count follows it, and so do the counts of
// the entities of a block table record.
void CountErasedChange(const AcDbObject* object);
// An entity put back in its slot in place of another (undo): the layer counts follow the layer of
// the one arriving. Called while the one leaving is still in the slot.
void CountReplaced(const AcDbEntity& leaving, const AcDbEntity& arriving);
// Notes the block table record of an erased entity, as AllEntitiesLive reads it.
void NoteErasedEntity(const AcDbObject* entity);
// Keeps the entity's layer count while its layer may change (from construction to destruction).
class LayerChange {
public:
    explicit LayerChange(const AcDbEntity& entity);
    ~LayerChange();
    LayerChange(const LayerChange&) = delete;
    LayerChange& operator=(const LayerChange&) = delete;

private:
    const AcDbEntity& mEntity;
    bool mCounted;
    AcDbObjectId mLayer;
};
// Called when an object changed, was erased or put back: updates its block's spatial index and drops
// what block definitions kept from it.
void EntityChanged(ObjectSlot* slot);
// Builds the default drawing's objects into an empty database.
void BuildDefaultDrawing(AcDbDatabase& db);
// Renames the paper-space blocks after the current paper layout (see AcDbLayoutManager).
void RenamePaperSpaceBlocks(AcDbDatabase& db);

} // namespace host
