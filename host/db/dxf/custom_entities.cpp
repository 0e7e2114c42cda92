#include "host/db/dxf/custom_entities.h"

#include "host/base/code_page.h"
#include "host/db/dxf/data_store_section.h"
#include "host/db/dxf/field_filers.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/proxy_graphics.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entity.h"
#include "host/db/open.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace host::dxf {
namespace {

std::string Utf8(const ACHAR* text) {
    return text != nullptr ? Utf16ToUtf8(WideToUtf16(text)) : std::string();
}

// Index of the first group after "100 <marker>", or the size when there is none.
std::size_t AfterMarker(const DxfTagList& tags, const std::string& marker) {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == 100 && tags[i].value == marker)
            return i + 1;
    return tags.size();
}

// Classes registered by an application at run time (the host's own classes have no application).
bool IsApplicationClass(const AcRxClass* cls) {
    return cls->appName() != nullptr && cls->appName()[0] != 0;
}

constexpr char kProxyRecord[] = "ACAD_PROXY_ENTITY";
constexpr int kFirstClassNumber = 500;

// The class an ACAD_PROXY_ENTITY record names by number (its group 91), with its DXF name.
const std::pair<const std::string, ClassInfo>* NumberedClass(const ReadContext& ctx, const Record& record) {
    std::int64_t number = 0;
    if (!ParseInt(record.value(91), number))
        return nullptr;
    const auto name = ctx.classNumbers.find(number);
    if (name == ctx.classNumbers.end())
        return nullptr;
    const auto entry = ctx.classes.find(name->second);
    return entry != ctx.classes.end() ? &*entry : nullptr;
}

// Hands the texts and curves of the proxy graphics to the proxy; a damaged stream keeps what comes
// before the damage, with a warning.
void DecodeGraphics(ReadContext& ctx, AcDbProxyEntity& proxy, int line) {
    bool damaged = false;
    const std::string bytes = ProxyGraphicsBytes(proxy.rawTags(), damaged);
    if (bytes.empty() && !damaged)
        return;
    ProxyGraphics graphics = DecodeProxyGraphics(bytes, ctx.codec);
    proxy.setGraphicsTexts(std::move(graphics.texts));
    proxy.setGraphicsShapes(std::move(graphics.shapes));
    if (damaged || !graphics.complete)
        ctx.warnings.push_back("line " + std::to_string(line) + ": the proxy graphics of a " +
                               Utf8(proxy.originalDxfName()) +
                               " are damaged; what comes before the damage is kept");
}

} // namespace

AcDbEntity* MakeProxy(ReadContext& ctx, const Record& record, const std::wstring& dxfName) {
    auto* proxy = new AcDbProxyEntity();
    const ClassInfo* info = nullptr;
    std::wstring name = dxfName;
    if (record.type == kProxyRecord) {
        proxy->setProxyRecord(true);
        if (const auto* entry = NumberedClass(ctx, record)) {
            info = &entry->second;
            name = ctx.wide(entry->first);
        } else if (std::int64_t number = 0;
                   !record.value(91).empty() && !(ParseInt(record.value(91), number) && number == 0)) {
            ctx.noteValue(record, "代理图元", "所指的类不在 CLASSES 段中：按不指任何类保留");
        }
    } else if (const auto known = ctx.classes.find(std::string(record.type)); known != ctx.classes.end()) {
        info = &known->second;
    }
    if (info != nullptr && !name.empty()) {
        proxy->setOriginalClass(info->className.c_str(), name.c_str(), info->appName.c_str());
        proxy->setProxyFlags(info->proxyFlags);
    } else {
        proxy->setOriginalClass(dxfName.c_str(), dxfName.c_str());
    }
    proxy->setRawTags(ctx.rawTags(record));
    DecodeGraphics(ctx, *proxy, record.line);
    KeepSatBody(ctx, record, *proxy);
    return proxy;
}

AcDbEntity* MakeCustomOrProxy(ReadContext& ctx, const Record& record) {
    // A type name that no name can hold (empty, or with a NUL character) cannot be written back.
    if (const std::u16string typeName = ctx.text(record.type);
        typeName.empty() || typeName.find(u'\0') != std::u16string::npos) {
        ++ctx.skippedEntities;
        return nullptr;
    }
    const std::wstring dxfName = ctx.wide(record.type);
    AcRxClass* cls = FindRxClassByDxfName(dxfName.c_str());
    if (cls == nullptr || !IsApplicationClass(cls) || !cls->isDerivedFrom(AcDbEntity::desc()) ||
        cls->constructor() == nullptr)
        return MakeProxy(ctx, record, dxfName);
    AcRxObject* made = cls->create();
    AcDbEntity* entity = AcDbEntity::cast(made);
    if (entity == nullptr) {
        delete made;
        return MakeProxy(ctx, record, dxfName);
    }
    // Its fields may name other objects by handle: they are filed in at the end.
    DxfTagList tags = ctx.rawTags(record);
    const std::size_t begin = AfterMarker(tags, Utf8(cls->name()));
    ctx.finishing.push_back([&ctx, entity, tags = std::move(tags), begin, line = record.line] {
        FieldInFiler filer(tags, begin, tags.size(), [&ctx](AcDbHandle handle) {
            AcDbObjectId id;
            return ctx.db.getAcDbObjectId(id, false, handle) == Acad::eOk ? id : AcDbObjectId::kNull;
        });
        if (entity->dwgInFields(&filer) != Acad::eOk)
            ctx.warnings.push_back("line " + std::to_string(line) + ": the fields of a " +
                                   Utf8(entity->isA()->name()) + " could not be read completely");
    });
    return entity;
}

namespace {

// The DXF name a CLASS record kept from the file gives (group 1).
std::string_view ClassName(const DxfTagList& groups) {
    const auto name = std::find_if(groups.begin(), groups.end(), [](const DxfTag& t) { return t.code == 1; });
    return name != groups.end() ? std::string_view(name->value) : std::string_view();
}

// The place of the first of the file's classes of this DXF name, or -1.
int FileClassPlace(AcDbDatabase& db, std::string_view dxfName) {
    const std::vector<DxfTagList>& classes = FileClasses(db);
    const auto given = std::find_if(classes.begin(), classes.end(), [dxfName](const DxfTagList& groups) {
        return ClassName(groups) == dxfName;
    });
    return given != classes.end() ? static_cast<int>(given - classes.begin()) : -1;
}

// The number its class gets in the CLASSES section written (the file's classes first, in their
// order, then those of proxies the file gave none for), registering the class with the first proxy
// of it; 0 for a proxy of a standard entity type (those have no CLASSES entry).
int RegisterProxyClass(WriteContext& ctx, const AcDbProxyEntity& proxy, const std::string& dxfName) {
    const bool named = proxy.isProxyRecord()
                           ? dxfName != kProxyRecord
                           : std::wstring(proxy.originalClassName()) != proxy.originalDxfName();
    if (!named)
        return 0;
    if (++ctx.proxyClasses[dxfName] == 1) {
        ctx.proxyClassInfo.emplace(dxfName, &proxy);
        int place = FileClassPlace(ctx.db, dxfName);
        if (place < 0) {
            place = static_cast<int>(FileClasses(ctx.db).size() + ctx.proxyClassOrder.size());
            ctx.proxyClassOrder.push_back(dxfName);
        }
        ctx.proxyClassPlaces[dxfName] = place;
    }
    return kFirstClassNumber + ctx.proxyClassPlaces[dxfName];
}

// The groups of the record the common part of an entity's writer does not write: every group but
// the handle, the owner, the 102 groups, the groups every entity has and those of its AcDbEntity
// subclass (all written from the entity and the groups it keeps as read) up to a subclass marker of
// its own (an R12 record, or one with "100 AcDbEntity" alone, has none; in one that has, a 102
// group there that starts no group is left out, as the groups the entity keeps leave it), and every
// group from that marker on. The records that followed it (attributes, vertices) come last, as read.
DxfTagList ProxyOwnGroups(const DxfTagList& tags) {
    const auto subRecords =
        std::find_if(tags.begin(), tags.end(), [](const DxfTag& t) { return t.code == 0; });
    const auto subclass = std::find_if(
        tags.begin(), subRecords, [](const DxfTag& t) { return t.code == 100 && t.value != "AcDbEntity"; });
    DxfTagList own;
    bool handle = false, owner = false, inGroup = false, inEntity = false;
    for (auto t = tags.begin(); t != subclass; ++t) {
        if (t->code == 1001 || (t->code == 101 && t->value == "Embedded Object")) {
            own.insert(own.end(), t, subclass);
            break;
        }
        if (inGroup || (t->code == 102 && t->value.starts_with('{'))) {
            inGroup = !(t->code == 102 && t->value == "}");
            continue;
        }
        // Before a marker of its own, a 102 group that starts none, or a 360 group outside the
        // extension dictionary's group, is no group the entity keeps: written there, it would read
        // back as a group of the AcDbEntity subclass, which keeps neither.
        if ((t->code == 102 || t->code == 360) && subclass != subRecords)
            continue;
        if (t->code == 100)
            inEntity = true;
        const bool written = inEntity || IsCommonEntityCode(t->code) || (t->code == 5 && !handle) ||
                             (t->code == 330 && !owner);
        handle = handle || t->code == 5;
        owner = owner || t->code == 330;
        if (!written)
            own.push_back(*t);
    }
    own.insert(own.end(), subclass, tags.end());
    return own;
}

} // namespace

// The groups every entity has are written from the entity's current state, the others as read, in
// the form read: a record read without subclass markers is written without them.
void WriteProxy(WriteContext& ctx, const AcDbProxyEntity& proxy, AcDbObjectId ownerId, bool paper,
                WriteCommonFn writeCommon) {
    const DxfTagList& tags = proxy.rawTags();
    const std::string dxfName = Utf8(proxy.originalDxfName());
    const int classNumber = RegisterProxyClass(ctx, proxy, dxfName);
    const auto subRecords =
        std::find_if(tags.begin(), tags.end(), [](const DxfTag& t) { return t.code == 0; });
    ctx.withoutEntityMarker =
        std::none_of(tags.begin(), subRecords, [](const DxfTag& t) { return t.code == 100; });
    writeCommon(ctx, proxy, proxy.isProxyRecord() ? kProxyRecord : dxfName.c_str(), ownerId, paper);
    ctx.withoutEntityMarker = false;
    NoteProxyBody(ctx, proxy,
                  ctx.handleOverride != 0 ? ctx.handleOverride : proxy.objectId().handle().value());
    DxfTagList own = ProxyOwnGroups(tags);
    // A DIMSTYLE record gives its handle as 105, which the reader takes before 5 from the first 105
    // group it finds: the handle is written as 5 here, and no 105 group of the record is written.
    if (dxfName == "DIMSTYLE") {
        const auto end = std::find_if(own.begin(), own.end(), [](const DxfTag& t) { return t.code == 0; });
        own.erase(std::remove_if(own.begin(), end, [](const DxfTag& t) { return t.code == 105; }), end);
    }
    // A proxy record names its class by its number in the CLASSES section written; one whose class
    // the file did not give names none (0, below every class number), so that it cannot come to
    // name a class this save numbers.
    if (proxy.isProxyRecord()) {
        const auto number =
            std::find_if(own.begin(), own.end(), [](const DxfTag& t) { return t.code == 91; });
        if (number != own.end())
            number->value = std::to_string(classNumber);
    }
    ctx.noteKeptNumbers(own);
    ctx.raw(own);
}

void WriteCustomOrProxy(WriteContext& ctx, const AcDbEntity& entity, AcDbObjectId ownerId, bool paper,
                        WriteCommonFn writeCommon) {
    if (const auto* proxy = AcDbProxyEntity::cast(&entity)) {
        WriteProxy(ctx, *proxy, ownerId, paper, writeCommon);
        return;
    }
    const AcRxClass* cls = entity.isA();
    if (!IsApplicationClass(cls)) {
        ++ctx.unwritable[Utf8(cls->name())];
        return;
    }
    DxfTagList fields;
    FieldOutFiler filer(fields);
    if (entity.dwgOutFields(&filer) != Acad::eOk || fields.empty())
        return;
    const std::string dxfName = Utf8(cls->dxfName());
    writeCommon(ctx, entity, dxfName.c_str(), ownerId, paper);
    ctx.out.string(100, Utf8(cls->name()));
    // The filer formats every real it is given; one that is not finite cannot be read back.
    for (const DxfTag& field : fields)
        if (double value = 0.0;
            KindOfCode(field.code) == ValueKind::Double && !ParseDouble(field.value, value))
            ctx.out.unreadable(field.code, field.value);
    ctx.raw(fields);
    ctx.xdata(entity);
    ++ctx.customClasses[cls];
}

void WriteClasses(WriteContext& ctx) {
    TagWriter& out = ctx.out;
    out.string(0, "SECTION");
    out.string(2, "CLASSES");
    // The instances this save writes of each class it counts (proxies and custom entities).
    std::map<std::string, int, std::less<>> counted(ctx.proxyClasses.begin(), ctx.proxyClasses.end());
    for (const auto& [cls, count] : ctx.customClasses)
        counted[Utf8(cls->dxfName())] += count;
    for (DxfTagList groups : FileClasses(ctx.db)) {
        if (const auto count = counted.find(ClassName(groups)); count != counted.end())
            for (DxfTag& group : groups)
                if (group.code == 91)
                    group.value = std::to_string(count->second);
        out.string(0, "CLASS");
        ctx.raw(groups);
    }
    for (const std::string& dxfName : ctx.proxyClassOrder) {
        const AcDbProxyEntity* proxy = ctx.proxyClassInfo.at(dxfName);
        out.string(0, "CLASS");
        ctx.text(1, proxy->originalDxfName());
        ctx.text(2, proxy->originalClassName());
        ctx.text(3, proxy->isA()->appName());
        out.integer(90, proxy->proxyFlags());
        out.integer(91, ctx.proxyClasses.at(dxfName));
        out.integer(280, 1);
        out.integer(281, 1);
    }
    for (const auto& [cls, count] : ctx.customClasses) {
        if (FileClassPlace(ctx.db, Utf8(cls->dxfName())) >= 0)
            continue;
        out.string(0, "CLASS");
        ctx.text(1, cls->dxfName());
        ctx.text(2, cls->name());
        ctx.text(3, cls->appName());
        out.integer(90, cls->proxyFlags());
        out.integer(91, count);
        out.integer(280, 0);
        out.integer(281, 1);
    }
    out.string(0, "ENDSEC");
}

bool ReadClasses(ReadContext& ctx, RecordReader& records) {
    Record r;
    int number = kFirstClassNumber;
    while (records.next(r)) {
        if (r.type == "ENDSEC")
            return true;
        if (r.type != "CLASS")
            continue;
        ClassInfo info;
        const int place = number++;
        if (r.value(1).empty())
            continue;
        FileClasses(ctx.db).push_back(ctx.rawTags(r));
        ctx.classNumbers[place] = std::string(r.value(1));
        info.className = ctx.wide(r.value(2));
        info.appName = ctx.wide(r.value(3));
        if (const std::string_view flags = r.value(90); !flags.empty()) {
            std::int64_t value = 0;
            if (ParseInt(flags, value) && value >= 0 && value <= 0xFFFF)
                info.proxyFlags = static_cast<int>(value);
        }
        if (info.className.empty())
            info.className = ctx.wide(r.value(1));
        ctx.classes.try_emplace(std::string(r.value(1)), std::move(info));
    }
    if (!records.failed())
        ctx.fail(r.line, "CLASSES 段没有结束标记 ENDSEC，文件已损坏");
    return false;
}

} // namespace host::dxf
