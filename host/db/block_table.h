#pragma once

#include "host/db/acdb.h"
#include "host/db/entity.h"
#include "host/db/symbol_table.h"
#include "host/ge/extents.h"

#include <memory>
#include <string>
#include <vector>

class AcDbBlockTableRecord;
class AcDbDatabase;
namespace host {
class SpatialIndex;
struct DefinitionGeometry;

// What the host knows of an external reference beyond what its file gives (host/db/xref_loading.h):
// the folder its path was read relative to, the file its loading found and read, and the read-only
// database made from that file (owned by the drawing that loaded it) while it is loaded.
struct XrefLink {
    std::wstring baseFolder;
    std::wstring file;
    AcDbDatabase* content = nullptr;
    AcDb::XrefStatus status = AcDb::kXrfUnresolved;
};
} // namespace host

// Walks a block's entities in append order, live; erased entities are skipped unless asked for.
class AcDbBlockTableRecordIterator {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErased = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id);

private:
    friend class AcDbBlockTableRecord;
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block, bool atBeginning, bool skipDeleted);
    void skipErased(bool forward);

    const AcDbBlockTableRecord* mBlock;
    long long mIndex = 0;
};

// A block definition: the model space, a paper space or a named block. Its entities keep their
// append order (the database order).
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;

    // Takes the entity and answers its id. The record must be open for write and in a database. On
    // any failure (eNullEntityPointer, eAlreadyInDb, eNotOpenForWrite, eNoDatabase) the entity stays
    // with the caller, unchanged. The appended entity is open for write; the caller closes it.
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    AcGePoint3d origin() const { return mOrigin; }
    void setOrigin(const AcGePoint3d& origin);
    Acad::ErrorStatus comments(const ACHAR*& text) const;
    Acad::ErrorStatus setComments(const ACHAR* text);
    Acad::ErrorStatus pathName(const ACHAR*& path) const;
    Acad::ErrorStatus setPathName(const ACHAR* path);
    // A name beginning with "*" other than the model and paper spaces ("*U12", "*D3" ...).
    bool isAnonymous() const;
    bool isLayout() const { return !mLayout.isNull(); }
    AcDbObjectId getLayoutId() const { return mLayout; }
    Acad::ErrorStatus setLayoutId(AcDbObjectId layoutId);
    bool hasAttributeDefinitions() const;
    // An external reference (its BLOCK's flag 4, host::XrefFlagsOf): a block whose entities are the
    // model space of another drawing file, named by pathName(); attached as an overlay (flag 8),
    // which a drawing that attaches this one does not load; unloaded (written without the flags 16
    // and 32 that a loaded one has), which is not loaded.
    bool isFromExternalReference() const;
    bool isFromOverlayReference() const;
    bool isUnloaded() const;
    // Loaded or not, and why not (kXrfNotAnXref for any other block); the database read from its file
    // while loaded, else null.
    AcDb::XrefStatus xrefStatus() const;
    AcDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    const host::XrefLink& xrefLink() const { return mXref; }
    void setXrefLink(host::XrefLink link);
    // The block whose entities this one shows: for a loaded external reference the model space of
    // the database read from its file, else this block. Walks of what a block draws see it
    // (newIterator, spatialIndex, the draw order, its insertion base for the references' transform);
    // entityIds() are the block's own, which saves, copies and undo work on.
    const AcDbBlockTableRecord& shownBlock() const;
    bool isDynamicBlock() const { return mDynamic; }
    void setIsDynamicBlock(bool dynamic);
    // For an anonymous representation ("*U") of a dynamic block: the definition it was made from
    // (null otherwise). Kept through files.
    AcDbObjectId dynamicBlockDefinitionId() const { return mDynamicDefinition; }
    void setDynamicBlockDefinitionId(AcDbObjectId definitionId);

    // Every entity id, erased ones too, in append order.
    const std::vector<AcDbObjectId>& entityIds() const { return mEntities; }
    // The bounding-box index of the entities shown (built on first query, kept up to date lazily).
    host::SpatialIndex& spatialIndex() const;
    // What its references measure of its contents, kept (host/db/block_geometry.h): made on first
    // use; null before.
    host::DefinitionGeometry& definitionGeometry() const;
    host::DefinitionGeometry* keptGeometry() const { return mGeometry.get(); }

protected:
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    friend class AcDbBlockTableRecordIterator;
    std::vector<AcDbObjectId> mEntities;
    std::wstring mComments;
    std::wstring mPathName;
    AcGePoint3d mOrigin;
    AcDbObjectId mLayout;
    AcDbObjectId mDynamicDefinition;
    bool mDynamic = false;
    host::XrefLink mXref;
    mutable std::unique_ptr<host::SpatialIndex> mIndex;
    mutable std::unique_ptr<host::DefinitionGeometry> mGeometry;
};

HOST_SYMBOL_TABLE_TYPES(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);

// Names of the two kinds of space blocks.
#define ACDB_MODEL_SPACE ACRX_T("*Model_Space")
#define ACDB_PAPER_SPACE ACRX_T("*Paper_Space")
