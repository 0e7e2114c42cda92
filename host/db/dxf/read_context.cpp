#include "host/db/dxf/read_context.h"

#include "host/base/code_page.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"
#include "host/db/layer_table.h"
#include "host/db/object.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"
#include "host/db/text_style_table.h"

#include <algorithm>
#include <limits>

namespace host::dxf {

bool ReadContext::fail(int line, const std::string& message) {
    if (error.empty())
        error = "第 " + std::to_string(line) + " 行：" + message;
    return false;
}

void ReadContext::noteValue(const Record& record, std::string_view kind, std::string_view what) {
    noteAt(notePlace(record), kind, what);
}

std::string ReadContext::notePlace(const Record& record) const {
    std::uint64_t handle = 0;
    return ParseHex(record.value(5), handle) ? "句柄 " + FormatHex(handle)
                                             : "第 " + std::to_string(record.line) + " 行";
}

void ReadContext::noteAt(const std::string& place, std::string_view kind, std::string_view what) {
    if (listedValueNotes == kMaxValueNotes) {
        ++unlistedValueNotes;
        return;
    }
    ++listedValueNotes;
    warnings.push_back(std::string(kind) + "（" + place + "）" + std::string(what));
}

namespace {

// The text up to its first NUL, where every name and text the host keeps ends.
std::u16string UpToNul(std::u16string decoded) {
    if (const std::size_t nul = decoded.find(u'\0'); nul != std::u16string::npos)
        decoded.resize(nul);
    return decoded;
}

} // namespace

std::wstring ReadContext::wide(std::string_view raw) const {
    return Utf16ToWide(UpToNul(text(raw)));
}

CString ReadContext::string(std::string_view raw) const {
    std::u16string decoded = UpToNul(text(raw));
    ReplaceLoneSurrogates(decoded);
    return CString(std::move(decoded));
}

std::string ReadContext::utf8(std::string_view raw) const {
    bool plain = raw.find('\\') == std::string_view::npos;
    for (std::size_t i = 0; plain && i < raw.size(); ++i)
        plain = codec.utf8 || static_cast<unsigned char>(raw[i]) < 0x80;
    return plain ? std::string(raw) : Utf16ToUtf8(text(raw));
}

bool ReadContext::real(const Tag& tag, double& value) {
    if (ParseDouble(tag.value, value))
        return true;
    if (double beyond = 0.0; error.empty() && ParseNumberBeyondDoubles(tag.value, beyond))
        numberBeyondDoubles.emplace(tag.code, std::string(tag.value.substr(0, 40)));
    return fail(tag.line, "组码 " + std::to_string(tag.code) + " 的值应为数字，却是“" +
                              std::string(tag.value.substr(0, 40)) + "”");
}

bool ReadContext::integer(const Tag& tag, std::int64_t& value) {
    if (ParseInt(tag.value, value))
        return true;
    return fail(tag.line, "组码 " + std::to_string(tag.code) + " 的值应为整数，却是“" +
                              std::string(tag.value.substr(0, 40)) + "”");
}

bool ReadContext::integer(const Tag& tag, int& value) {
    std::int64_t wide = 0;
    if (!integer(tag, wide))
        return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return fail(tag.line, "组码 " + std::to_string(tag.code) + " 的整数超出范围");
    value = static_cast<int>(wide);
    return true;
}

bool ReadContext::integer16(const Tag& tag, int& value) {
    std::int64_t wide = 0;
    if (!ParseIntClamped(tag.value, wide))
        return integer(tag, wide); // says why
    value = static_cast<int>(
        std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

AcDbObjectId ReadContext::idOf(std::string_view hex) {
    std::uint64_t value = 0;
    if (!ParseHex(hex, value) || value == 0)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, true, AcDbHandle(value)) != Acad::eOk)
        return AcDbObjectId::kNull;
    return id;
}

AcDbObjectId ReadContext::recordByName(RootObject table, std::string_view rawName) {
    const auto* symbols = AcDbSymbolTable::cast(ObjectOf(RootObjectId(db, table)));
    AcDbObjectId id;
    if (symbols == nullptr || rawName.empty() || symbols->getAt(wide(rawName).c_str(), id) != Acad::eOk)
        return AcDbObjectId::kNull;
    return id;
}

AcDbObjectId ReadContext::keptRecordByName(RootObject table, std::string_view rawName) {
    const auto key = std::make_pair(table, std::string(rawName));
    if (const auto kept = keptRecords.find(key); kept != keptRecords.end())
        return kept->second;
    const AcDbObjectId id = recordByName(table, rawName);
    if (!id.isNull())
        keptRecords.emplace(key, id);
    return id;
}

AcDbObjectId ReadContext::ensureLayer(std::string_view rawName) {
    if (rawName.empty())
        return AcDbObjectId::kNull;
    const std::string key(rawName);
    if (const auto kept = layersByName.find(key); kept != layersByName.end())
        return kept->second;
    AcDbObjectId id = recordByName(RootObject::kLayerTable, rawName);
    if (id.isNull()) {
        makeLayer(rawName);
        id = recordByName(RootObject::kLayerTable, rawName);
    }
    if (!id.isNull())
        layersByName.emplace(key, id);
    return id;
}

AcDbObjectId ReadContext::linetypeNamed(std::string_view rawName) {
    if (rawName.empty())
        return AcDbObjectId::kNull;
    std::string key(rawName);
    if (const auto kept = linetypesByName.find(key); kept != linetypesByName.end())
        return kept->second;
    const AcDbObjectId id = recordByName(RootObject::kLinetypeTable, rawName);
    if (!id.isNull())
        linetypesByName.emplace(std::move(key), id);
    return id;
}

void ReadContext::makeLayer(std::string_view rawName) {
    const AcDbObjectId tableId = RootObjectId(db, RootObject::kLayerTable);
    if (tableId.isNull())
        return;
    auto* layer = new AcDbLayerTableRecord();
    if (const AcDbObjectId continuous = recordByName(RootObject::kLinetypeTable, "Continuous");
        !continuous.isNull())
        layer->setLinetypeObjectId(continuous);
    AcDbLayerTable* table = nullptr;
    if (layer->setName(wide(rawName).c_str()) != Acad::eOk ||
        acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
        delete layer;
        return;
    }
    if (table->add(layer) == Acad::eOk)
        layer->close();
    else
        delete layer;
    table->close();
}

AcDbObjectId ReadContext::ensureTextStyle(std::string_view rawName) {
    if (rawName.empty())
        return AcDbObjectId::kNull;
    if (const AcDbObjectId id = keptRecordByName(RootObject::kTextStyleTable, rawName); !id.isNull())
        return id;
    const AcDbObjectId tableId = RootObjectId(db, RootObject::kTextStyleTable);
    AcDbTextStyleTable* table = nullptr;
    if (tableId.isNull() || acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId::kNull;
    auto* style = new AcDbTextStyleTableRecord();
    style->setFileName(L"txt");
    if (style->setName(wide(rawName).c_str()) == Acad::eOk && table->add(style) == Acad::eOk)
        style->close();
    else
        delete style;
    table->close();
    return keptRecordByName(RootObject::kTextStyleTable, rawName);
}

bool ReadContext::add(AcDbObject* object, const Record& record, AcDbObjectId ownerId, AcDbObjectId& id) {
    std::uint64_t value = 0;
    // A dimension style gives its handle as 105 (5 in some files, or beside a 105 that is none); one
    // of R12, whose 5 is its arrow block's name, as 105 or not at all (handles off).
    AcDbHandle handle;
    const bool dimStyle = record.type == "DIMSTYLE";
    if ((dimStyle && ParseHex(record.value(105), value) && value != 0) ||
        (!(dimStyle && r12) && ParseHex(record.value(5), value)))
        handle = AcDbHandle(value);
    Acad::ErrorStatus es = AddObjectWithHandle(db, object, handle, ownerId, id);
    if (es == Acad::eHandleInUse && !handle.isNull())
        es = AddObjectWithHandle(db, object, AcDbHandle(), ownerId, id);
    if (es != Acad::eOk) {
        delete object;
        return fail(record.line, "无法添加 " + std::string(record.type.substr(0, 40)) + " 记录（" +
                                     acadErrorStatusText(es) + "）");
    }
    return true;
}

ReadContext::Mark ReadContext::mark() const {
    return {deferred.size(), finishing.size(), pendingXdicts.size(),
            warnings.size(), listedValueNotes, unlistedValueNotes};
}

bool ReadContext::keepNumberBeyondDoubles(const Mark& mark, const Record& record) {
    if (!failed() || !numberBeyondDoubles)
        return false;
    deferred.resize(mark.deferred);
    finishing.resize(mark.finishing);
    pendingXdicts.resize(mark.pendingXdicts);
    warnings.resize(mark.warnings);
    listedValueNotes = mark.listedValueNotes;
    unlistedValueNotes = mark.unlistedValueNotes;
    error.clear();
    const auto [code, value] = *std::exchange(numberBeyondDoubles, std::nullopt);
    noteValue(record, record.type.substr(0, 40),
              "的组码 " + std::to_string(code) + " 的值“" + value + "”不是有限的数：按原样保留，不绘制");
    return true;
}

DxfTagList ReadContext::rawTags(const Record& record) const {
    DxfTagList tags;
    tags.reserve(record.tags.size());
    for (const Tag& tag : record.tags) {
        if (KindOfCode(tag.code) == ValueKind::String)
            tags.push_back({tag.code, utf8(tag.value)});
        else
            tags.push_back({tag.code, std::string(tag.value)});
    }
    return tags;
}

void ReadContext::noteExtensionDictionary(const Record& record, AcDbObject* object) {
    bool inXdictionary = false;
    for (const Tag& t : record.tags) {
        if (t.code == 100)
            break;
        if (t.code == 102)
            inXdictionary = t.value == "{ACAD_XDICTIONARY";
        else if (t.code == 360 && inXdictionary)
            pendingXdicts.emplace_back(object, std::string(t.value));
    }
}

void ReadContext::keepRecordHandle(const Record& record, AcDbObjectId owner, bool second) {
    std::uint64_t value = 0;
    if (owner.isNull() || !ParseHex(record.value(5), value) || value == 0)
        return;
    auto& kept = FileRecordHandles(db)[owner.handle().value()];
    (second ? kept.second : kept.first) = value;
    SetHandseedPast(db, value);
}

void ReadContext::keepSeqendGroups(const Record& record, AcDbObjectId owner, const std::wstring& ownerLayer) {
    const bool plain = std::all_of(record.tags.begin(), record.tags.end(), [&](const Tag& t) {
        return t.code == 5 || t.code == 67 || t.code == 330 || (t.code == 100 && t.value == "AcDbEntity") ||
               (t.code == 8 && wide(t.value) == ownerLayer);
    });
    if (owner.isNull() || plain)
        return;
    PackedDxfTags kept;
    for (const Tag& t : record.tags)
        if (t.code != 5 && t.code != 67)
            kept.append(t.code,
                        KindOfCode(t.code) == ValueKind::String ? utf8(t.value) : std::string(t.value));
    FileSeqendGroups(db)[owner.handle().value()] = std::move(kept);
}

void ReadContext::readXData(const Record& record, AcDbObject& object) {
    DxfTagList groups;
    bool inXData = false;
    for (const Tag& tag : record.tags) {
        inXData = inXData || tag.code == 1001;
        if (!inXData || tag.code < 1000)
            continue;
        groups.push_back(
            {tag.code, KindOfCode(tag.code) == ValueKind::String ? utf8(tag.value) : std::string(tag.value)});
        if (double value = 0.0; KindOfCode(tag.code) == ValueKind::Double && !ParseDouble(tag.value, value)) {
            groups.back().keptAsRead = true;
            noteValue(record, record.type.substr(0, 40),
                      "的扩展数据组码 " + std::to_string(tag.code) + " 的值“" +
                          std::string(tag.value.substr(0, 40)) + "”不是有限的数：按原样保留");
        }
    }
    object.setXDataGroups(std::move(groups));
}

AcDbObjectId ReadContext::ownerOf(const Record& record) {
    bool inGroup = false;
    for (const Tag& t : record.tags) {
        if (t.code == 100)
            break;
        if (t.code == 102)
            inGroup = !t.value.empty() && t.value.front() == '{';
        else if (t.code == 330 && !inGroup)
            return idOf(t.value);
    }
    return AcDbObjectId::kNull;
}

} // namespace host::dxf
