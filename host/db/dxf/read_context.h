#pragma once
// State shared by the parts of the DXF reader: the database being filled, the text codec, the
// first error, and the work left for the end (what needs every object to exist).

#include "host/base/cstring.h"
#include "host/db/database.h"
#include "host/db/dxf/record_reader.h"
#include "host/db/dxf/text_codec.h"
#include "host/db/dxf_tag.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class AcDbObject;

namespace host::dxf {

// A class named in the CLASSES section.
struct ClassInfo {
    std::wstring className;
    std::wstring appName;
    int proxyFlags = 0;
};

// A coordinate system named by header variables ($UCSORG, $UCSXDIR, $UCSYDIR).
struct Ucs {
    bool given = false;
    AcGePoint3d origin;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d yAxis = AcGeVector3d::kYAxis;
};

struct ReadContext {
    explicit ReadContext(AcDbDatabase& database) : db(database) {}

    AcDbDatabase& db;
    TextCodec codec;
    std::string error;
    // Work that needs the tables (run before the database is completed).
    std::vector<std::function<void()>> deferred;
    // Block records with the handle of their layout and of their dynamic block definition.
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> blockLayouts;
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> dynamicBlocks;
    // Objects with the handle of their extension dictionary.
    std::vector<std::pair<AcDbObject*, std::string>> pendingXdicts;
    // Work that needs every object of the file (custom classes' fields).
    std::vector<std::function<void()>> finishing;
    std::vector<std::string> warnings;
    // Values out of range listed among the warnings, and noted beyond those (see noteValue).
    int listedValueNotes = 0;
    int unlistedValueNotes = 0;
    std::map<std::string, ClassInfo> classes; // by DXF name, as its first CLASS record gives it
    // The DXF name of each CLASS record by its number (500 + its place in the section), which
    // ACAD_PROXY_ENTITY records name it by; a name given twice has both numbers.
    std::map<std::int64_t, std::string> classNumbers;
    // Set by an entity reader whose record the entity cannot hold: the record becomes a proxy.
    bool keepAsProxy = false;
    int skippedEntities = 0;
    int skippedObjects = 0;
    // Bodies of SAT text left in their entities' groups (dxf/data_store_section.h), the first of them
    // named with what its text holds that does not convert.
    int satBodies = 0;
    std::string firstSatBody;
    // Dictionary entries, attached once their members exist.
    struct DictionaryEntry {
        AcDbObjectId dictionary;
        std::wstring name;
        AcDbObjectId member;
    };
    std::vector<DictionaryEntry> dictionaryEntries;
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> layoutBlocks; // layout, its block
    int tilemode = -1;                                               // $TILEMODE, -1 when absent
    bool r12 = false; // $ACADVER names R12 or an earlier version
    Ucs modelUcs;
    Ucs paperUcs;
    // Layers and line types found by their names as written.
    std::unordered_map<std::string, AcDbObjectId> layersByName;
    std::unordered_map<std::string, AcDbObjectId> linetypesByName;
    // Records found by keptRecordByName, by table and name as written.
    std::map<std::pair<RootObject, std::string>, AcDbObjectId> keptRecords;

    // The code and value of the real whose refusal is the error, when it is a number no finite
    // double holds (ParseNumberBeyondDoubles): a record that gives one is kept as read instead.
    std::optional<std::pair<int, std::string>> numberBeyondDoubles;
    // What reading a record leaves for later (work, notes), taken back when the record is kept as
    // read instead.
    struct Mark {
        std::size_t deferred = 0, finishing = 0, pendingXdicts = 0, warnings = 0;
        int listedValueNotes = 0, unlistedValueNotes = 0;
    };

    bool failed() const { return !error.empty(); }
    // Records the first error (with the line) and returns false, so callers can `return fail(...)`.
    bool fail(int line, const std::string& message);

    std::u16string text(std::string_view raw) const { return DecodeText(raw, codec); }
    // The text up to its first NUL (an escape may make one), where the names and texts kept end.
    std::wstring wide(std::string_view raw) const;
    // The text as an entity keeps it: it ends at a NUL, as the wide route's, and a lone surrogate
    // reads as U+FFFD.
    CString string(std::string_view raw) const;
    // A string value as UTF-8, its escapes decoded (for raw tags).
    std::string utf8(std::string_view raw) const;

    // Numbers of a tag; a value that is not a number is an error naming the line and the code.
    bool real(const Tag& tag, double& value);
    bool integer(const Tag& tag, int& value);
    bool integer(const Tag& tag, std::int64_t& value);
    // The value of a 16-bit group: an integer beyond int's range is taken as int's nearer bound, so
    // that a count far too big does not refuse the drawing (it is beyond the group's range either
    // way, which each reader of the group checks).
    bool integer16(const Tag& tag, int& value);
    // Handle text to an id; forward references make a placeholder. Null for "0" or bad text.
    AcDbObjectId idOf(std::string_view hex);

    // A record of a table by its name as written in the file; null when there is none.
    AcDbObjectId recordByName(RootObject table, std::string_view rawName);
    // The same for the names entities give over and over (text styles, blocks): a record found is
    // kept by its name for the entities that follow.
    AcDbObjectId keptRecordByName(RootObject table, std::string_view rawName);

    // The layer of this name, made with the default properties when the layer table lacks it (files
    // whose entities name layers the table does not list); null for an empty name. Kept by name for
    // the entities that follow, which mostly name a few layers over and over.
    AcDbObjectId ensureLayer(std::string_view rawName);
    // The line type of this name; null when there is none (asked again next time: a table read
    // later may still define it). Kept by name like layers.
    AcDbObjectId linetypeNamed(std::string_view rawName);
    // Adds a layer of this name with the default properties.
    void makeLayer(std::string_view rawName);
    // The text style of this name, made with the font "txt" (as "Standard" has) when the style table
    // lacks it (texts naming a style the file does not define); null for an empty name or without a
    // style table.
    AcDbObjectId ensureTextStyle(std::string_view rawName);
    // Adds `object` (owned from then on, deleted on failure) under the handle of `record` (code 5,
    // or 105 for a dimension style that gives one); a missing or already used handle gets a new one.
    bool add(AcDbObject* object, const Record& record, AcDbObjectId ownerId, AcDbObjectId& id);

    // Notes a value of an entity's record that is out of range and what became of it, naming the
    // entity by its handle (by its line when it has none): `kind` "圆" and `what` "的半径为 0：…" give
    // "圆（句柄 2F）的半径为 0：…". The first kMaxValueNotes are listed, the others counted.
    void noteValue(const Record& record, std::string_view kind, std::string_view what);
    static constexpr int kMaxValueNotes = 20;
    // The same, for a note made once the record is gone: the record's name in a note ("句柄 2F" or
    // "第 12 行"), and the note given it.
    std::string notePlace(const Record& record) const;
    void noteAt(const std::string& place, std::string_view kind, std::string_view what);

    Mark mark() const;
    // When the error is a real (of `record` or the records read with it since `mark`) that is a number
    // no finite double holds: takes back what reading them left, forgets the error and notes the value
    // kept as read ("LINE（句柄 2A）的组码 11 的值“1e999”不是有限的数：按原样保留，不绘制"); true then.
    bool keepNumberBeyondDoubles(const Mark& mark, const Record& record);

    // Every group of the record, string values as UTF-8: for objects kept as raw groups.
    DxfTagList rawTags(const Record& record) const;

    // Notes the extension dictionary (102 {ACAD_XDICTIONARY / 360) written before the first subclass
    // marker, attached to `object` once every object exists.
    void noteExtensionDictionary(const Record& record, AcDbObject* object);
    // Keeps the handle (5) of a record that is not an object (BLOCK, ENDBLK, SEQEND) for the object
    // of `owner`, in the first or second place.
    void keepRecordHandle(const Record& record, AcDbObjectId owner, bool second);
    // Keeps the groups of a SEQEND record for the object of `owner` (FileSeqendGroups) when it holds
    // more than its owner and the owner's layer as written (`ownerLayer`).
    void keepSeqendGroups(const Record& record, AcDbObjectId owner, const std::wstring& ownerLayer);
    // The extended data of the record (from its first 1001 group on) given to `object`; a real that
    // is no finite number is kept as read, with a note.
    void readXData(const Record& record, AcDbObject& object);
    // The owner (330) written before the first subclass marker, outside any 102 group.
    AcDbObjectId ownerOf(const Record& record);
};

// Calls `each` with every record of a section up to its ENDSEC. False when `each` returns false, or
// when the section has no ENDSEC (then `missingEnd` is the error, unless the reader failed first).
template <typename Each>
bool ForEachInSection(ReadContext& ctx, RecordReader& records, const char* missingEnd, Each each) {
    Record r;
    while (records.next(r)) {
        if (r.type == "ENDSEC")
            return true;
        if (!each(r))
            return false;
    }
    if (!records.failed())
        ctx.fail(r.line, missingEnd);
    return false;
}

} // namespace host::dxf
