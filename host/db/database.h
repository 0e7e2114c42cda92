#pragma once

#include "host/base/adesk.h"
#include "host/base/status.h"
#include "host/db/acdb.h"
#include "host/db/dxf_tag.h"
#include "host/db/object_id.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AcDbBlockTable;
class AcDbDatabaseReactor;
class AcDbDictionary;
class AcDbDimStyleTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbObject;
class AcDbRegAppTable;
class AcDbTextStyleTable;
class AcDbUCSTable;
class AcDbViewTable;
class AcDbViewportTable;

namespace host {
struct DatabaseImpl;
// Reads a DXF file as readDwgFile does, for a copy of the drawing `drawingPath`: its external
// references (host/db/xref_loading.h) are found from the folder of the drawing copied, as they are
// from the drawing's own when read itself (readDwgFile(f) is ReadDrawingFile(db, f, f)).
Acad::ErrorStatus ReadDrawingFile(AcDbDatabase& db, const ACHAR* fileName, const ACHAR* drawingPath);
} // namespace host

// Share modes of readDwgFile's integer form.
#ifndef _SH_DENYRW
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40
#endif

// A drawing: its objects (owned here, reached by id), symbol tables, dictionaries, layouts and header
// variables. On this host drawings are read and written as DXF whatever the file's extension.
//
// A default drawing (buildDefaultDrawing) holds layer "0"; linetypes "ByBlock", "ByLayer" and
// "Continuous"; text and dimension style "Standard"; the "Standard" table, multileader and multiline
// styles; *Model_Space and *Paper_Space with layouts "Model" and "Layout1" (the current one: TILEMODE
// 1 and CTAB "Model"); viewport "*ACTIVE"; application "ACAD"; the named objects dictionary with
// ACAD_LAYOUT, ACAD_GROUP, ACAD_MLINESTYLE, ACAD_MLEADERSTYLE and ACAD_TABLESTYLE. An empty database
// (false) holds nothing until a file is read into it.
class AcDbDatabase {
public:
    enum OpenMode {
        kForReadAndReadShare = 1,
        kForReadAndWriteNoShare = 2,
        kForReadAndAllShare = 3,
        kTryForReadShare = 4
    };

    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    // Tables and dictionaries (open through the ordinary open rules).
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getViewTable(AcDbViewTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getUCSTable(AcDbUCSTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode = AcDb::kForRead) {
        return getBlockTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode = AcDb::kForRead) {
        return getLayerTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode = AcDb::kForRead) {
        return getLinetypeTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead) {
        return getTextStyleTable(table, mode);
    }
    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayoutDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);

    AcDbObjectId blockTableId() const;
    AcDbObjectId layerTableId() const;
    AcDbObjectId linetypeTableId() const;
    AcDbObjectId textStyleTableId() const;
    AcDbObjectId dimStyleTableId() const;
    AcDbObjectId viewportTableId() const;
    AcDbObjectId viewTableId() const;
    AcDbObjectId UCSTableId() const;
    AcDbObjectId regAppTableId() const;
    AcDbObjectId namedObjectsDictionaryId() const;
    // Entries of the named objects dictionary, made when missing (null for an empty database).
    AcDbObjectId layoutDictionaryId();
    AcDbObjectId groupDictionaryId();
    AcDbObjectId mLStyleDictionaryId();
    AcDbObjectId mleaderStyleDictionaryId();
    AcDbObjectId tableStyleDictionaryId();

    AcDbObjectId layerZero() const;
    AcDbObjectId continuousLinetype() const;
    AcDbObjectId byLayerLinetype() const;
    AcDbObjectId byBlockLinetype() const;
    AcDbObjectId modelSpaceId() const;
    // The block of the current layout: *Model_Space when TILEMODE is 1, else the current paper
    // layout's *Paper_Space.
    AcDbObjectId currentSpaceId() const;
    // The current paper layout's block (named *Paper_Space), null when there is no paper layout.
    AcDbObjectId paperSpaceId() const;

    // Header variables.
    AcDbObjectId clayer() const;
    Acad::ErrorStatus setClayer(AcDbObjectId layerId);
    AcDbObjectId celtype() const;
    Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
    AcDbObjectId textstyle() const;
    Acad::ErrorStatus setTextstyle(AcDbObjectId styleId);
    AcDbObjectId dimstyle() const;
    Acad::ErrorStatus setDimstyle(AcDbObjectId styleId);
    double ltscale() const;
    Acad::ErrorStatus setLtscale(double scale);
    double celtscale() const;
    Acad::ErrorStatus setCeltscale(double scale);
    bool psltscale() const;
    Acad::ErrorStatus setPsltscale(bool value);
    double textsize() const;
    Acad::ErrorStatus setTextsize(double size);
    AcDb::MeasurementValue measurement() const;
    Acad::ErrorStatus setMeasurement(AcDb::MeasurementValue value);
    AcDb::LineWeight celweight() const;
    Acad::ErrorStatus setCelweight(AcDb::LineWeight weight);
    Adesk::Int16 insunits() const;
    Acad::ErrorStatus setInsunits(Adesk::Int16 units);
    AcGePoint3d insbase() const;
    Acad::ErrorStatus setInsbase(const AcGePoint3d& base);
    AcGePoint3d extmin() const;
    AcGePoint3d extmax() const;
    Acad::ErrorStatus setExtmin(const AcGePoint3d& point);
    Acad::ErrorStatus setExtmax(const AcGePoint3d& point);
    AcGePoint3d pextmin() const;
    AcGePoint3d pextmax() const;
    Acad::ErrorStatus setPextmin(const AcGePoint3d& point);
    Acad::ErrorStatus setPextmax(const AcGePoint3d& point);
    AcGePoint2d limmin() const;
    AcGePoint2d limmax() const;
    Acad::ErrorStatus setLimmin(const AcGePoint2d& point);
    Acad::ErrorStatus setLimmax(const AcGePoint2d& point);
    // Recomputes EXTMIN/EXTMAX (model space) and PEXTMIN/PEXTMAX (the current paper space) from the
    // extents of the visible entities as they stand; an empty space gets the empty box (1e20 / -1e20).
    // The entities are measured when the extents are first read (host/db/pending_extents.h).
    Acad::ErrorStatus updateExt(bool doBestFit = false);
    bool tilemode() const;
    // Switches between model (true) and the current paper layout (false); CTAB follows.
    Acad::ErrorStatus setTilemode(bool value);
    AcGePoint3d ucsorg() const;
    AcGeVector3d ucsxdir() const;
    AcGeVector3d ucsydir() const;
    // eInvalidInput unless both directions are unit length and perpendicular.
    Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
    AcGePoint3d pucsorg() const;
    AcGeVector3d pucsxdir() const;
    AcGeVector3d pucsydir() const;
    Acad::ErrorStatus setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                              const AcGeVector3d& yAxis);
    // The next handle the database gives out.
    AcDbHandle handseed() const;
    Adesk::Int16 lunits() const;
    Adesk::Int16 luprec() const;
    Acad::ErrorStatus setLunits(Adesk::Int16 units);
    Acad::ErrorStatus setLuprec(Adesk::Int16 precision);
    Adesk::UInt16 dwgCodePage() const;
    Acad::ErrorStatus setDwgCodePage(Adesk::UInt16 codePage);

    // The handle's object id; with createIfNotFound a placeholder id is made for a handle not yet
    // used (a forward reference while reading), which the object added under that handle fills.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                      Adesk::UInt32 xRefId = 0);
    // Adds an object (owned by the database from then on) with the next handle; eAlreadyInDb when it
    // is in a database already.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
    Adesk::Int32 approxNumObjects() const;

    void addReactor(AcDbDatabaseReactor* reactor) const;
    void removeReactor(AcDbDatabaseReactor* reactor) const;

    // Reads a DXF file. A database with content is emptied first (ids of its objects become
    // invalid), so make it with buildDefaultDrawing false; eFileNotFound, eBadDxfFile and the
    // reader's other failures are returned. Its external references are loaded from their files
    // (host/db/xref_loading.h); what that told is among the read's notes (LastDxfWarnings).
    Acad::ErrorStatus readDwgFile(const ACHAR* fileName, OpenMode openMode = kForReadAndReadShare,
                                  bool allowCPConversion = false, const wchar_t* password = nullptr);
    Acad::ErrorStatus readDwgFile(const ACHAR* fileName, int shareMode, bool allowCPConversion = false,
                                  const wchar_t* password = nullptr);
    // Writes the drawing as DXF, replacing the file; the version is recorded for the writer.
    Acad::ErrorStatus saveAs(const ACHAR* fileName, const void* securityParams = nullptr);
    Acad::ErrorStatus saveAs(const ACHAR* fileName, bool backupAndRename,
                             AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT,
                             const void* securityParams = nullptr);
    // The file last read or saved as ("" for a new drawing).
    Acad::ErrorStatus getFilename(const ACHAR*& fileName) const;
    AcDb::AcDbDwgVersion lastSaveAsVersion() const;

    // A new database whose model space holds deep copies of the entities, moved by -basePoint, with
    // fresh ids. What they refer to comes along, re-pointed at its copy: layers, linetypes, text and
    // dimension styles, block definitions (nested ones once), attributes, vertices, image
    // definitions (in "ACAD_IMAGE_DICT"), dimension blocks, extension dictionaries with their
    // xrecords and clips, a viewport's clip entity when it is copied too (otherwise the viewport loses
    // that clipping), and the entities' relative draw order. The caller owns outputDb.
    Acad::ErrorStatus wblock(AcDbDatabase*& outputDb, const AcDbObjectIdArray& ids,
                             const AcGePoint3d& basePoint);
    // A new database whose model space holds copies of the block's entities; INSBASE is the block's origin.
    Acad::ErrorStatus wblock(AcDbDatabase*& outputDb, AcDbObjectId blockId);
    // Makes the source's model space a block definition named `blockName` here, copied as wblock
    // copies (in the source's draw order). Named records and blocks already here by name are used as
    // they are; an anonymous block ("*D1" ...) is always copied, under a free name when its name is
    // taken; an image definition goes under a free name ("stamp_2") when its name holds another
    // file. A block of that name already here is redefined: its entities are erased and replaced by
    // the copies, so references to it show the new contents. eSelfReference (nothing changed) when
    // the block would come to contain itself through blocks mapped by name. The source is left
    // intact either way.
    Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* sourceDb,
                             bool preserveSourceDatabase = true);

    // Loads a linetype ("*" for all) from a .lin file: a bare name ("acad.lin", "acadiso.lin") is
    // found in the host's data folder, else the path is used as given. eDuplicateRecordName when the
    // linetype is already there, eFileNotFound, eKeyNotFound (not in the file).
    Acad::ErrorStatus loadLineTypeFile(const ACHAR* linetypeName, const ACHAR* fileName);

    // Paper space (true): the viewport entities of the current paper layout, overall one first;
    // model (false): the viewport table records named "*ACTIVE".
    Acad::ErrorStatus getViewportArray(AcDbObjectIdArray& ids, bool paperSpace = true) const;

    host::DatabaseImpl& impl() const { return *mImpl; }

private:
    friend Acad::ErrorStatus host::ReadDrawingFile(AcDbDatabase& db, const ACHAR* fileName,
                                                   const ACHAR* drawingPath);
    std::unique_ptr<host::DatabaseImpl> mImpl;
};

// Hooks for building a database from a file and writing it back. A reader makes an empty database
// (AcDbDatabase(false, true)), then for each record in file order:
//  - makes the object (by class: host::FindRxClassByDxfName(...)->create()) and adds it with its
//    file handle and owner through AddObjectWithHandle (forward references: getAcDbObjectId with
//    createIfNotFound);
//  - attaches it to its container in file order with the ordinary calls: AcDbSymbolTable::add,
//    AcDbDictionary::setAt, AcDbBlockTableRecord::appendAcDbEntity (each accepts an object already
//    added to the same database and not yet attached);
//  - sets the tables and the named objects dictionary with SetRootObject;
// then sets the header variables it knows through the setters above, keeps the others in
// HeaderVariables (written back unchanged, in order), sets HANDSEED and calls CompleteDatabase.
namespace host {
enum class RootObject {
    kBlockTable,
    kLayerTable,
    kLinetypeTable,
    kTextStyleTable,
    kDimStyleTable,
    kViewportTable,
    kViewTable,
    kUcsTable,
    kRegAppTable,
    kNamedObjectsDictionary
};

// A header variable as read from a file: its name ("$ANGBASE") and its group codes with their values.
struct HeaderVariable {
    std::string name;
    std::vector<std::pair<int, std::string>> values;
};

// The data store a file holds (its ACDSDATA section) as read: the groups of the section's head, and
// its records (each its type and groups) but those a proxy keeps with itself (the body of a solid,
// region or surface, AcDbProxyEntity::dataRecords).
struct FileDataStore {
    DxfTagList head;
    std::vector<std::pair<std::string, DxfTagList>> records;
};

// Adds `object` under `handle` (the next free handle when null) with `ownerId` as owner, without
// attaching it to the owner's container. eHandleInUse when another object has the handle,
// eAlreadyInDb when the object is in a database.
Acad::ErrorStatus AddObjectWithHandle(AcDbDatabase& db, AcDbObject* object, AcDbHandle handle,
                                      AcDbObjectId ownerId, AcDbObjectId& id);
Acad::ErrorStatus SetRootObject(AcDbDatabase& db, RootObject which, AcDbObjectId id);
AcDbObjectId RootObjectId(const AcDbDatabase& db, RootObject which);
// Makes what every drawing needs and the file lacked (tables, layer "0", the three linetypes,
// "Standard" styles, model and paper spaces with layouts, "*ACTIVE", the named dictionaries), fixes
// the current layout and header references to records that do not exist.
Acad::ErrorStatus CompleteDatabase(AcDbDatabase& db);
// The part of CompleteDatabase that entities read from a file need before they are added: the
// symbol tables with their default records (layer "0", the three linetypes, the "Standard" text and
// dimension styles, "ACAD", "*ACTIVE"), made where missing; the file's own records are kept.
Acad::ErrorStatus EnsureDefaultRecords(AcDbDatabase& db);
// Raises the handle seed (never below a handle in use).
void SetHandseed(AcDbDatabase& db, AcDbHandle seed);
// Raises the handle seed past a handle a file gives a record that is no object (a BLOCK, ENDBLK or
// SEQEND, whose handle FileRecordHandles keeps).
void SetHandseedPast(AcDbDatabase& db, Adesk::UInt64 handle);
// The same for a record kept in an object's groups as read (the attributes of a reference kept as
// read): no new object takes its handle, also once handles wrap.
void KeepGroupRecordHandle(AcDbDatabase& db, Adesk::UInt64 handle);
// Whether a drawing uses a handle at the top of the range (FFFFFFFFFFFFFFFF), so that handles cannot
// be given out from one past the highest: new objects then take the lowest handles that no object,
// no handle a link names and no record of the file read uses.
bool HandlesWrapped(const AcDbDatabase& db);
// The first handle from `from` on that no object, no handle a link names and (once handles wrap) no
// record of the file read uses; never 0.
Adesk::UInt64 FreeHandleFrom(AcDbDatabase& db, Adesk::UInt64 from);
// While a file is read: every object added without a handle of the file's (the records the reader
// makes, records without a handle or with one taken) gets a handle of its own far above any the
// file is likely to use, and gives it up when the file names that handle. EndFileHandles numbers
// those objects from the handle seed on (one past the file's highest handle, or its $HANDSEED),
// in the order they were made: no object the reader made takes a handle the file uses.
void BeginFileHandles(AcDbDatabase& db);
void EndFileHandles(AcDbDatabase& db);
// Header variables read from a file that the database has no setter for, in file order.
std::vector<HeaderVariable>& HeaderVariables(AcDbDatabase& db);
const std::vector<HeaderVariable>& HeaderVariables(const AcDbDatabase& db);
// Handles of records a file holds for an object that are not objects themselves (the BLOCK and
// ENDBLK of a block record, the SEQEND after a reference's attributes or a polyline's vertices), by
// the object's handle: kept from the file read, so that the next save writes them again.
std::unordered_map<Adesk::UInt64, std::pair<Adesk::UInt64, Adesk::UInt64>>&
FileRecordHandles(AcDbDatabase& db);
// The data store of the file read, written again by the next save.
FileDataStore& FileDataStoreOf(AcDbDatabase& db);
// The CLASS records of the file read that name a class, in the file's order, each with its groups
// as read (texts in UTF-8): written again by the next save.
std::vector<DxfTagList>& FileClasses(AcDbDatabase& db);
// The groups of the SEQEND record a file holds after a reference's attributes or a polyline's
// vertices, by the owner's handle, as read (but its type, handle and space) when it holds more than
// its owner and its owner's layer: written again by the next save.
std::unordered_map<Adesk::UInt64, host::PackedDxfTags>& FileSeqendGroups(AcDbDatabase& db);
// The groups of a table record, BLOCK or ENDBLK record or object that the host does not model, by
// the record's handle, as read (host/db/dxf/record_groups.h): written again by the next save.
std::unordered_map<Adesk::UInt64, host::PackedDxfTags>& FileRecordGroups(AcDbDatabase& db);
// Every object (erased ones too) in handle order; with `keep`, those it keeps.
std::vector<AcDbObjectId> ObjectsInHandleOrder(const AcDbDatabase& db, bool (*keep)(AcDbObjectId) = nullptr);
// The object of an id without the open rules, for readers and writers of whole databases; null for
// a null id or a placeholder.
AcDbObject* ObjectOf(AcDbObjectId id);
// Records the file name (done by readDwgFile and saveAs).
void SetFilename(AcDbDatabase& db, const std::wstring& fileName);
// The last entity appended to model or paper space, or null.
AcDbObjectId LastEntity(const AcDbDatabase& db);
// For a process about to end: the database is never destroyed, its memory goes back with the
// process instead of object by object (tearing a big drawing down takes a good part of the time
// it took to read). Nothing may use it afterwards; it sends no goodbye to its reactors.
void KeepUntilExit(std::unique_ptr<AcDbDatabase> db);
} // namespace host
