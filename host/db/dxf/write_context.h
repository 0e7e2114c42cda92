#pragma once
// State shared by the parts of the DXF writer: the output groups, the text codec of the file
// (UTF-8) and the handles of records that are not database objects (a SEQEND, for instance),
// given out above the database's handle seed, or (once the drawing's handles wrap) from the lowest
// handle nothing of the drawing uses.

#include "host/db/database.h"
#include "host/db/dxf/tag_writer.h"
#include "host/db/dxf/text_codec.h"
#include "host/db/dxf_tag.h"
#include "host/db/object.h"
#include "host/ge/matrix3d.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class AcDbBlockTableRecord;
class AcDbProxyEntity;
class AcRxClass;
class CString;

namespace host::dxf {

struct WriteContext {
    explicit WriteContext(AcDbDatabase& database);

    AcDbDatabase& db;
    TagWriter out;
    TextCodec codec{936, true};
    std::uint64_t nextHandle = 1;
    // Where $HANDSEED goes in the header, written when every handle has been given out.
    std::size_t handseedAt = 0;
    // Custom classes written, with their instance counts, for the CLASSES section.
    std::map<const AcRxClass*, int> customClasses;
    // Proxies written, by DXF name, with their counts and one of them for the class's names.
    std::map<std::string, int> proxyClasses;
    std::map<std::string, const AcDbProxyEntity*> proxyClassInfo;
    // The DXF names of those whose class the file read does not give, in the order of the CLASSES
    // section (after the file's classes, ahead of the custom classes); and the place in that section
    // of each proxy's class, which ACAD_PROXY_ENTITY records name it by.
    std::vector<std::string> proxyClassOrder;
    std::map<std::string, int> proxyClassPlaces;
    // Entities left out because their class has no DXF writer, by class name.
    std::map<std::string, int> unwritable;
    // The data store records of the proxies written, their bodies among them
    // (host/db/dxf/data_store_section.h), with the handles written; the bodies left as SAT text in
    // their entities, the first of them named; the records whose schema the store written lacks.
    struct Body {
        std::string schema;
        DxfTagList groups;
        std::uint64_t handle = 0;
    };
    std::vector<Body> bodies;
    int satBodies = 0;
    std::string firstSatBody;
    int lostBodies = 0;
    // Reals of extended data that are no finite numbers, written as read, and the first of them
    // named with its record; the same for the other reals written as read (of xrecords, and of
    // entities and objects kept as read).
    int keptNumbers = 0;
    std::string firstKeptNumber;
    int keptOwnNumbers = 0;
    std::string firstKeptOwnNumber;
    // Objects the records written own (extension dictionaries, image definition reactors ...), for the
    // OBJECTS section.
    std::vector<AcDbObjectId> ownedObjects;
    // The entities written, for the draw-order tables that name them.
    std::unordered_set<AcDbObjectId> writtenEntities;
    // Blocks written under a name of the file's own: a dimension's block that is not anonymous
    // becomes "*D<n>".
    std::map<AcDbObjectId, std::wstring> blockNames;
    // Blocks whose entities are written placed: a dimension's block away from the origin.
    std::map<AcDbObjectId, AcGeMatrix3d> blockPlacements;
    // Anonymous blocks made for the file only: a table's graphics ("*T<n>").
    struct MadeBlock {
        std::uint64_t handle = 0;
        std::wstring name;
        AcDbObjectId source; // the entity whose pieces the block holds
    };
    std::vector<MadeBlock> madeBlocks;
    // While not 0, an entity is written under this handle instead of its own (a copy written for it),
    // and with this owner when ownerOverride is not 0 (a block made for the file).
    std::uint64_t handleOverride = 0;
    std::uint64_t ownerOverride = 0;
    // While true, an entity's common groups are written without "100 AcDbEntity" (a record kept as
    // read in the form without subclass markers).
    bool withoutEntityMarker = false;

    void text(int code, std::u16string_view value) { out.string(code, EncodeText(value, codec)); }
    void text(int code, const std::u16string& value) { text(code, std::u16string_view(value)); }
    void text(int code, const CString& value);
    void text(int code, const wchar_t* value);
    // A handle of an object, "0" for a null id.
    void handle(int code, AcDbObjectId id) { out.hex(code, id.handle().value()); }
    std::uint64_t newHandle();
    // The $HANDSEED of the file once every record is written: one past the last handle given out, or
    // (once handles wrap) the lowest handle that no group of the file names.
    std::uint64_t handseed() const;
    // The handle a record of `owner` that is not an object had in the file read (first or second
    // place), when no object and no record of this save has it yet; else a new one.
    std::uint64_t recordHandle(AcDbObjectId owner, bool second);
    std::unordered_set<std::uint64_t> recordHandlesUsed;
    // Groups kept as read; text values (UTF-8) are encoded for this file. An object they own (360) is
    // noted for the OBJECTS section.
    void raw(const DxfTagList& tags);
    // The object's extended data, the last groups of its record; a real that is no finite number is
    // written as read when it was read so, and makes the output fail when code gave it.
    void xdata(const AcDbObject& object);
    // Writes a real read that is no finite number as read, noting it.
    void keptNumber(int code, std::string_view asRead);
    // Notes the reals that are no finite numbers among groups written as read (a record kept as
    // read), once the record's type and handle are written.
    void noteKeptNumbers(const DxfTagList& groups);
    // The name a block is written under.
    std::wstring blockName(AcDbObjectId blockId) const;
    // The folder of the file written, when known (WriteDxf): an external reference's relative path
    // is written from there (xrefPath).
    std::wstring targetFolder;
    // The path a block's BLOCK gives: an external reference's as read, or, written into another
    // folder than the one it was read relative to, the path from there to the same file
    // (host::XrefPathFrom); empty for other blocks.
    std::wstring xrefPath(const AcDbBlockTableRecord& block) const;
    // The block made for `source`, or null.
    const MadeBlock* madeBlockOf(AcDbObjectId source) const;
    // The object's extension dictionary group (102 {ACAD_XDICTIONARY / 360 / 102 }), when it has one;
    // the dictionary is noted for the OBJECTS section.
    void extensionDictionary(const AcDbObject& object);
    // Notes the object of this handle (owned by a record kept as read) for the OBJECTS section.
    void noteOwnedObject(std::string_view handleText);
};

} // namespace host::dxf
