/*
 * Carries the records of the ACDSDATA section, such as the SAB data of bodies, between a DXF file
 * and the drawing. On reading, a record that names an object waits in ctx.finishing until the
 * objects exist, then goes to the proxy it names or to the database's store; the others go to the
 * store at once. A proxy whose body came as SAT text gets a record made from that text. On
 * writing, NoteProxyBody gathers the proxies' records in ctx.bodies and must have run for all of
 * them before WriteDataStore, which gives each the schema number and handle valid in the file
 * written.
 */
#include "host/db/dxf/data_store_section.h"

#include "host/db/database.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/sat_to_sab.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/proxy_entity.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace host::dxf {
namespace {

// KeepSatBody files a body under this name and UsualSchemas declares it; WriteDataStore matches
// the two by text.
constexpr char kAsmSchema[] = "AcDb3DSolid_ASM_Data";
constexpr char kIdPart[] = "AcDbDs::ID";
constexpr char kRecord[] = "ACDSRECORD";
constexpr char kSchema[] = "ACDSSCHEMA";
// Two digits a byte make at most 254 characters in a group 310.
constexpr std::size_t kChunkBytes = 127;

// The section's head and schemas as R2013 and later files give them, for a drawing whose bodies came
// as SAT text: a schema each for thumbnails and bodies, whose properties name the four schemas after
// them by number.
constexpr std::pair<int, const char*> kHead[] = {{70, "2"}, {71, "2"}};
// Groups 90 and 1 must stand before the first group 2, where OwnGroup stops looking for a schema's
// number and name.
DxfTagList SchemaGroups(const char* number, const char* name, const char* dataPart) {
    DxfTagList groups = {{90, number}, {1, name},     {2, kIdPart}, {280, "10"},
                         {91, "8"},    {2, dataPart}, {280, "15"},  {91, "0"}};
    // These numbers are those the last four entries of UsualSchemas give in their own group 90;
    // change them together.
    const std::pair<const char*, const char*> properties[] = {{"2", "AcDbDs::TreatedAsObjectData"},
                                                              {"3", "AcDbDs::Legacy"},
                                                              {"4", "AcDs:Indexable"},
                                                              {"5", "AcDbDs::HandleAttribute"}};
    for (const auto& [property, part] : properties) {
        groups.push_back({101, kRecord});
        // Properties 2 and 3 refer to the schema by its number, 4 and 5 to its ID part by name.
        // Comparing one character works while the numbers have one digit.
        if (property[0] < '4')
            groups.push_back({95, number});
        else
            groups.push_back({1, kIdPart});
        groups.push_back({90, property});
        groups.push_back({2, part});
        if (property[0] == '5')
            groups.insert(groups.end(), {{280, "7"}, {282, "1"}});
        else
            groups.insert(groups.end(), {{280, "1"}, {291, "1"}});
    }
    return groups;
}

std::vector<std::pair<std::string, DxfTagList>> UsualSchemas() {
    std::vector<std::pair<std::string, DxfTagList>> schemas;
    schemas.emplace_back(kSchema, SchemaGroups("0", "AcDb_Thumbnail_Schema", "Thumbnail_Data"));
    schemas.emplace_back(kSchema, SchemaGroups("1", kAsmSchema, "ASM_Data"));
    schemas.emplace_back(kSchema, DxfTagList{{90, "2"},
                                             {1, "AcDbDs::TreatedAsObjectDataSchema"},
                                             {2, "AcDbDs::TreatedAsObjectData"},
                                             {280, "1"},
                                             {91, "0"}});
    schemas.emplace_back(
        kSchema,
        DxfTagList{{90, "3"}, {1, "AcDbDs::LegacySchema"}, {2, "AcDbDs::Legacy"}, {280, "1"}, {91, "0"}});
    schemas.emplace_back(
        kSchema,
        DxfTagList{
            {90, "4"}, {1, "AcDbDs::IndexedPropertySchema"}, {2, "AcDs:Indexable"}, {280, "1"}, {91, "0"}});
    schemas.emplace_back(kSchema, DxfTagList{{90, "5"},
                                             {1, "AcDbDs::HandleAttributeSchema"},
                                             {2, "AcDbDs::HandleAttribute"},
                                             {280, "7"},
                                             {91, "1"},
                                             {284, "1"}});
    return schemas;
}

// The place of the first group of `code` among the record's own groups (before its first part), or
// the size.
std::size_t OwnGroup(const DxfTagList& groups, int code) {
    // The parts have groups 90 and 1 of their own: in the schema numbered "1" the first property
    // part holds a 90 of "2", which must not be taken for the schema's number.
    for (std::size_t i = 0; i < groups.size() && groups[i].code != 2 && groups[i].code != 101; ++i)
        if (groups[i].code == code)
            return i;
    return groups.size();
}

std::string OwnValue(const DxfTagList& groups, int code) {
    const std::size_t at = OwnGroup(groups, code);
    return at < groups.size() ? groups[at].value : std::string();
}

// The place of the 320 group of a record's "AcDbDs::ID" part, which names the object it belongs to,
// or the size.
std::size_t NamingGroup(const DxfTagList& groups) {
    // Follows the latest group 2, so a 320 in another part is not taken for the owner's handle.
    bool id = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code == 2)
            id = groups[i].value == kIdPart;
        else if (id && groups[i].code == 320)
            return i;
    }
    return groups.size();
}

// 0 stands alike for no naming group, a malformed handle and a handle of 0; callers treat all
// three as naming no object.
std::uint64_t NamedHandle(const DxfTagList& groups) {
    const std::size_t at = NamingGroup(groups);
    std::uint64_t handle = 0;
    return at < groups.size() && ParseHex(groups[at].value, handle) ? handle : 0;
}

AcDbObject* LiveObject(AcDbDatabase& db, std::uint64_t handle) {
    AcDbObjectId id;
    if (handle == 0 || db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || id.isErased())
        return nullptr;
    return ObjectOf(id);
}

// A body's record: its entity, then its SAB data in chunks of hexadecimal digits.
DxfTagList BodyRecord(const std::string& sab) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The 0 in groups 90 and 320 only holds the place: WriteDataStore fills in the schema number
    // and the handle, and counts a body without either group as lost. Group 94 counts bytes, not
    // digits.
    DxfTagList groups = {{90, "0"},
                         {2, kIdPart},
                         {280, "10"},
                         {320, "0"},
                         {2, "ASM_Data"},
                         {280, "15"},
                         {94, std::to_string(sab.size())}};
    // 300 bytes give chunks of 127, 127 and 46 bytes, so lines of 254, 254 and 92 digits; empty
    // data gives no group 310.
    for (std::size_t at = 0; at < sab.size(); at += kChunkBytes) {
        std::string hex;
        for (std::size_t i = at; i < std::min(sab.size(), at + kChunkBytes); ++i) {
            // Without the cast a byte from 0x80 up could be negative and index outside the digits;
            // 0xE9 gives "E9".
            const auto byte = static_cast<unsigned char>(sab[i]);
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0xF];
        }
        groups.push_back({310, std::move(hex)});
    }
    return groups;
}

// The places of the groups of an entity that hold an ACIS body as SAT text: groups 1 and 3 of its
// AcDbModelerGeometry subclass.
template <typename Tags> std::vector<std::size_t> SatGroups(const Tags& tags) {
    std::vector<std::size_t> places;
    bool inside = false;
    // Codes from 1000 up are extended data, where the subclasses have ended. The places come out
    // in rising order, which the binary search in KeepSatBody needs.
    for (std::size_t i = 0; i < tags.size() && tags[i].code < 1000; ++i) {
        if (tags[i].code == 100) {
            if (inside)
                break;
            inside = tags[i].value == "AcDbModelerGeometry";
        } else if (inside && (tags[i].code == 1 || tags[i].code == 3)) {
            places.push_back(i);
        }
    }
    return places;
}

void WriteRecord(WriteContext& ctx, const std::string& type, const DxfTagList& groups) {
    ctx.out.string(0, type);
    ctx.raw(groups);
}

} // namespace

bool ReadDataStore(ReadContext& ctx, RecordReader& records, const Record& section) {
    FileDataStore& store = FileDataStoreOf(ctx.db);
    // The first section with a head sets it. Group 2 is left out because WriteDataStore writes the
    // section's name itself.
    if (store.head.empty())
        for (const DxfTag& t : ctx.rawTags(section))
            if (t.code != 2)
                store.head.push_back(t);
    // The names of the schemas by number, which the records name them by.
    auto schemas = std::make_shared<std::map<std::string, std::string>>();
    // The map of schemas is shared with the callbacks below, which run after this function has
    // returned; by then it also holds schemas that came after the record naming them.
    return ForEachInSection(ctx, records, "ACDSDATA 段没有结束标记 ENDSEC，文件已损坏", [&](const Record& r) {
        DxfTagList groups = ctx.rawTags(r);
        if (r.type == kSchema)
            schemas->emplace(OwnValue(groups, 90), OwnValue(groups, 1));
        // Schemas and records that name no object stay in the store in file order.
        if (r.type != kRecord || NamedHandle(groups) == 0) {
            store.records.emplace_back(std::string(r.type), std::move(groups));
            return true;
        }
        // Given to the proxy it names once every object exists; kept in the store when it names
        // another object.
        ctx.finishing.push_back([&ctx, schemas, place = ctx.notePlace(r), groups = std::move(groups)] {
            const std::uint64_t handle = NamedHandle(groups);
            AcDbObject* object = LiveObject(ctx.db, handle);
            if (object == nullptr) {
                ctx.noteAt(place, "ACDSDATA 段的记录",
                           "所指的对象（句柄 " + FormatHex(handle) + "）不在图形中：未保留");
                return;
            }
            auto* proxy = AcDbProxyEntity::cast(object);
            const auto schema = schemas->find(OwnValue(groups, 90));
            // Without a proxy to hold it or a schema name to file it under, the record keeps its
            // number as read, which stays right because the file's schemas are kept too.
            if (proxy == nullptr || schema == schemas->end()) {
                FileDataStoreOf(ctx.db).records.emplace_back(kRecord, groups);
                return;
            }
            std::vector<AcDbProxyEntity::DataRecord> kept = proxy->dataRecords();
            // The schema is kept by name, since its number may differ in the file written.
            // Appending lets a proxy hold several records, among them one KeepSatBody made.
            kept.push_back({schema->second, groups});
            proxy->setDataRecords(std::move(kept));
        });
        return true;
    });
}

void KeepSatBody(ReadContext& ctx, const Record& record, AcDbProxyEntity& proxy) {
    std::vector<std::pair<int, std::string_view>> groups;
    for (std::size_t i : SatGroups(record.tags))
        groups.emplace_back(record.tags[i].code, record.tags[i].value);
    if (groups.empty())
        return;
    std::string sab, why;
    // On failure the SAT text stays in the proxy's groups as read. Each such body is counted, but
    // only the first is described.
    if (!SatToSab(DecipherSat(groups), sab, why)) {
        if (ctx.satBodies++ == 0)
            ctx.firstSatBody =
                std::string(record.type.substr(0, 40)) + "（" + ctx.notePlace(record) + "）的" + why;
        return;
    }
    DxfTagList tags;
    // Searched anew, because places in the record's tags need not be places in the proxy's groups.
    const std::vector<std::size_t> sat = SatGroups(proxy.rawTags());
    // Once converted, the text is taken out, so that the body is not written twice and
    // NoteProxyBody does not count it as SAT.
    for (std::size_t i = 0; i < proxy.rawTags().size(); ++i)
        if (!std::binary_search(sat.begin(), sat.end(), i))
            tags.push_back(proxy.rawTags()[i]);
    proxy.setRawTags(std::move(tags));
    proxy.setDataRecords({{kAsmSchema, BodyRecord(sab)}});
}

// The handle is the one the entity is written with, which WriteProxy may override, so it can
// differ from the proxy's own.
void NoteProxyBody(WriteContext& ctx, const AcDbProxyEntity& proxy, std::uint64_t handle) {
    for (const AcDbProxyEntity::DataRecord& record : proxy.dataRecords())
        ctx.bodies.push_back({record.schema, record.groups, handle});
    if (!SatGroups(proxy.rawTags()).empty() && ctx.satBodies++ == 0)
        ctx.firstSatBody = CString(proxy.originalDxfName()).ToUtf8() + "（句柄 " + FormatHex(handle) + "）";
}

void WriteDataStore(WriteContext& ctx) {
    const FileDataStore& store = FileDataStoreOf(ctx.db);
    if (store.records.empty() && ctx.bodies.empty())
        return;
    // The schemas' numbers by name: those of the file read, or the usual ones when it gave none.
    const bool schemasRead = std::any_of(store.records.begin(), store.records.end(),
                                         [](const auto& record) { return record.first == kSchema; });
    // Made only when there are bodies to file and the file read gave no schema; otherwise their
    // numbers could clash with the file's.
    const std::vector<std::pair<std::string, DxfTagList>> made =
        schemasRead || ctx.bodies.empty() ? std::vector<std::pair<std::string, DxfTagList>>()
                                          : UsualSchemas();
    // With two schemas of one name the first counts, as emplace does not replace.
    std::map<std::string, std::string> numbers;
    for (const auto* list : {&made, &store.records})
        for (const auto& [type, groups] : *list)
            if (type == kSchema)
                numbers.emplace(OwnValue(groups, 1), OwnValue(groups, 90));
    TagWriter& out = ctx.out;
    out.string(0, "SECTION");
    out.string(2, "ACDSDATA");
    if (store.head.empty())
        for (const auto& [code, value] : kHead)
            out.string(code, value);
    else
        ctx.raw(store.head);
    for (const auto& [type, groups] : made)
        WriteRecord(ctx, type, groups);
    // Leaves out a record whose object has been erased since the read; one that names no object is
    // always written.
    for (const auto& [type, groups] : store.records)
        if (type != kRecord || NamedHandle(groups) == 0 || LiveObject(ctx.db, NamedHandle(groups)) != nullptr)
            WriteRecord(ctx, type, groups);
    for (WriteContext::Body& body : ctx.bodies) {
        const auto number = numbers.find(body.schema);
        const std::size_t schema = OwnGroup(body.groups, 90);
        const std::size_t named = NamingGroup(body.groups);
        // A body is lost when the file's own schemas do not include its name, as can happen to one
        // converted from SAT, since the usual schemas are then not added.
        if (number == numbers.end() || schema == body.groups.size() || named == body.groups.size()) {
            ++ctx.lostBodies;
            continue;
        }
        // The groups are copies held by the context, so the proxy keeps its own unchanged. With
        // the usual schemas a converted body gets "1" here.
        body.groups[schema].value = number->second;
        body.groups[named].value = FormatHex(body.handle);
        WriteRecord(ctx, kRecord, body.groups);
    }
    out.string(0, "ENDSEC");
}

} // namespace host::dxf
