#pragma once
// Deep copies of entities from one database into a block of another (wblock and insert). Each copy
// takes along what it refers to and is re-pointed at the copies: layers, linetypes, text and
// dimension styles (a record of the same name already in the destination is used instead), block
// definitions (one copy per definition; an anonymous one always gets its own copy, renamed when its
// name is taken), attributes, vertices, image definitions, extension dictionaries with their
// contents, and the draw order. Not part of the public API.

#include "host/db/database.h"
#include "host/db/dxf_tag.h"
#include "host/db/object.h"
#include "host/ge/matrix3d.h"

#include <string>
#include <unordered_map>
#include <vector>

class AcDbDictionary;
class AcDbEntity;

namespace host {

// The live object of a source id, or null when it is erased or of another class.
template <class T> const T* SourceOf(AcDbObjectId id) {
    return id.isErased() ? nullptr : T::cast(ObjectOf(id));
}

// Runs `change` with the object writable for the host's own copy, whoever has it open.
template <class F> Acad::ErrorStatus AsWriter(AcDbObject* object, F change) {
    const bool wasWriter = object->slot()->writer;
    object->slot()->writer = true;
    const Acad::ErrorStatus es = change();
    object->slot()->writer = wasWriter;
    return es;
}

class DeepClone {
public:
    DeepClone(AcDbDatabase& source, AcDbDatabase& destination) : mSource(source), mDest(destination) {}

    // Appends copies of the source entities (moved by xform when given) to the destination block in
    // the given order; their draw order among themselves follows the source's. Entities that are
    // erased, of another database or cannot be copied are skipped.
    Acad::ErrorStatus copyEntities(const std::vector<AcDbObjectId>& ids, AcDbObjectId destBlockId,
                                   const AcGeMatrix3d* xform);
    // Re-points what may refer to entities copied after it (viewport clip entities, object names in
    // xrecords, handles in raw groups). Run once, after the last copyEntities.
    void finish();
    // Whether copying the entities into the destination block named `targetName` would make it
    // contain itself, through block definitions mapped by name onto the destination's.
    bool wouldNestItself(const std::vector<AcDbObjectId>& ids, const ACHAR* targetName) const;

private:
    struct Copied {
        AcDbObjectId source;
        AcDbObjectId copy;
    };

    // The copy of a source object, or what a reference to it becomes: symbol records and block
    // definitions are copied or mapped by name on demand, anything else not copied is null.
    AcDbObjectId translate(AcDbObjectId sourceId);
    // A raw group value holding a source handle, as the destination handle ("0" when none).
    std::string translateHandle(const std::string& hexHandle);
    std::string translateName(AcDbObjectId sourceTableId, const std::string& name);
    // Re-points the handles and record names in an object's raw groups.
    void translateTags(DxfTagList& tags);

    AcDbObjectId copyEntity(const AcDbEntity& source, AcDbObjectId destBlockId, const AcGeMatrix3d* xform);
    // Re-points the fields of a fresh copy (not yet in the destination) that name source objects.
    void repoint(AcDbEntity& copy);
    void repointOwnedEntities(AcDbEntity& copy);
    // After the copy joined the destination: maps the attributes and vertices it owns and copies
    // their extension dictionaries.
    void mapOwnedEntities(const AcDbEntity& source, const AcDbEntity& copy);
    void carryDrawOrder(const std::vector<Copied>& copied, AcDbObjectId destBlockId);

    AcDbObjectId block(AcDbObjectId sourceId);
    AcDbObjectId imageDefinition(AcDbObjectId sourceId);
    AcDbObjectId layer(AcDbObjectId sourceId);
    AcDbObjectId linetype(AcDbObjectId sourceId);
    AcDbObjectId textStyle(AcDbObjectId sourceId);
    AcDbObjectId dimStyle(AcDbObjectId sourceId);
    template <class Record, class Fill>
    AcDbObjectId record(AcDbObjectId sourceId, AcDbObjectId tableId, Fill fill);

    // Copies the source object's extension dictionary (entries that cannot be copied are left out)
    // to `copy`, which is in the destination and open for write.
    void copyExtensionDictionary(const AcDbObject& source, AcDbObject& copy);
    void copyEntries(const AcDbDictionary& source, AcDbObjectId destDictionaryId);
    void remember(AcDbObjectId source, AcDbObjectId copy);

    AcDbDatabase& mSource;
    AcDbDatabase& mDest;
    std::unordered_map<AcDbObjectId, AcDbObjectId> mMap;
    // Copies whose references are re-pointed by finish().
    std::vector<AcDbObjectId> mDeferred;
};

} // namespace host
