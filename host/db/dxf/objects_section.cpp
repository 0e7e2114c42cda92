#include "host/db/dxf/objects_section.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/object_codecs.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/record_groups.h"
#include "host/db/dxf/unknown_object.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/layout.h"
#include "host/db/named_styles.h"
#include "host/db/open.h"
#include "host/db/resbuf.h"
#include "host/db/sortents_table.h"
#include "host/db/xrecord.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>

namespace host::dxf {
namespace {

bool ReadDictionary(ReadContext& ctx, const Record& r, AcDbObjectId id) {
    std::string_view name;
    bool named = false, defaults = false;
    auto* dictionary = AcDbDictionary::cast(ObjectOf(id));
    auto* withDefault = AcDbDictionaryWithDefault::cast(dictionary);
    for (const Tag& t : r.tags) {
        if (t.code == 100)
            defaults = t.value == "AcDbDictionaryWithDefault";
        if (int hard = 0; t.code == 280 && !defaults) {
            if (!ctx.integer(t, hard))
                return false;
            dictionary->setTreatElementsAsHard(hard != 0);
        } else if (t.code == 3) {
            name = t.value;
            named = true;
        } else if ((t.code == 350 || t.code == 360) && named) {
            ctx.dictionaryEntries.push_back({id, ctx.wide(name), ctx.idOf(t.value)});
            named = false;
        } else if (t.code == 340 && defaults && withDefault != nullptr) {
            withDefault->setDefaultId(ctx.idOf(t.value));
        }
    }
    return true;
}

// Codes whose y and z follow in the groups 10 and 20 higher (10, 110, 210, 1010 ...); the other
// point codes (20..39 ...) hold one coordinate each.
bool IsPointStart(int code) {
    return (code % 100) / 10 == 1;
}

std::vector<char> HexBytes(std::string_view hex) {
    std::vector<char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        std::uint64_t value = 0;
        if (!ParseHex(hex.substr(i, 2), value))
            break;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The value of a real of an xrecord: one that is no finite number ("1e999", "nan", "x") is kept as
// read, with a note, as extended data keeps it.
void ReadXrecordReal(ReadContext& ctx, const Record& r, const Tag& t, AcDbXrecord::Item& item, int axis) {
    double& value = item.values[axis];
    if (ParseDouble(t.value, value))
        return;
    if (!ParseNumberBeyondDoubles(t.value, value))
        value = std::numeric_limits<double>::quiet_NaN();
    item.asRead.resize(3);
    item.asRead[axis] = t.value;
    ctx.noteValue(r, "XRECORD",
                  "的组码 " + std::to_string(t.code) + " 的值“" + std::string(t.value.substr(0, 40)) +
                      "”不是有限的数：按原样保留");
}

bool ReadXrecord(ReadContext& ctx, const Record& r, AcDbXrecord& xrecord) {
    std::size_t i = 0;
    while (i < r.tags.size() && !(r.tags[i].code == 100 && r.tags[i].value == "AcDbXrecord"))
        ++i;
    ++i;
    if (i < r.tags.size() && r.tags[i].code == 280) {
        // The cloning flag, not data: 0 to 5 as read, another value read as the usual 1.
        int style = 0;
        if (!ctx.integer(r.tags[i], style))
            return false;
        if (xrecord.setMergeStyle(static_cast<AcDb::DuplicateRecordCloning>(style)) != Acad::eOk)
            ctx.noteValue(r, "XRECORD",
                          "的复制方式（组码 280）为 " + std::to_string(style) + "：已按 1 读取");
        ++i;
    }
    std::vector<AcDbXrecord::Item> items;
    for (; i < r.tags.size() && r.tags[i].code != 1001; ++i) { // extended data ends the items
        const Tag& t = r.tags[i];
        if (items.size() >= static_cast<std::size_t>(AcDbXrecord::kMaxItems))
            return ctx.fail(t.line, "扩展记录的数据项太多");
        AcDbXrecord::Item item;
        item.code = t.code;
        switch (RbKindOf(t.code)) {
        case RbKind::kText:
            item.text = ctx.wide(t.value);
            break;
        case RbKind::kReal:
            ReadXrecordReal(ctx, r, t, item, 0);
            break;
        case RbKind::kPoint:
            // x here, then y (code + 10) and z (code + 20) when they follow.
            ReadXrecordReal(ctx, r, t, item, 0);
            for (int axis = 1; axis <= 2 && IsPointStart(t.code) && i + 1 < r.tags.size() &&
                               r.tags[i + 1].code == t.code + 10 * axis;
                 ++axis)
                ReadXrecordReal(ctx, r, r.tags[++i], item, axis);
            break;
        case RbKind::kShort:
        case RbKind::kLong:
        case RbKind::kInt64:
            if (!ctx.integer(t, item.integer))
                return false;
            break;
        case RbKind::kName:
            // An object name: the id of the handle (null when the handle is bad or zero).
            item.integer = static_cast<Adesk::Int64>(ctx.idOf(t.value).asOldId());
            break;
        case RbKind::kBinary:
            item.binary = HexBytes(t.value);
            break;
        default:
            continue; // a code an xrecord cannot hold
        }
        items.push_back(std::move(item));
    }
    xrecord.setItems(std::move(items));
    return true;
}

// The page setup groups of AcDbPlotSettings, by code.
struct PlotText {
    int code;
    std::wstring PlotSettingsData::*field;
};
constexpr PlotText kPlotTexts[] = {{1, &PlotSettingsData::pageSetupName},
                                   {2, &PlotSettingsData::plotCfgName},
                                   {4, &PlotSettingsData::canonicalMediaName},
                                   {6, &PlotSettingsData::plotViewName},
                                   {7, &PlotSettingsData::currentStyleSheet}};
struct PlotReal {
    int code;
    double PlotSettingsData::*field;
};
constexpr PlotReal kPlotReals[] = {
    {40, &PlotSettingsData::marginLeft},       {41, &PlotSettingsData::marginBottom},
    {42, &PlotSettingsData::marginRight},      {43, &PlotSettingsData::marginTop},
    {44, &PlotSettingsData::paperWidth},       {45, &PlotSettingsData::paperHeight},
    {46, &PlotSettingsData::originX},          {47, &PlotSettingsData::originY},
    {48, &PlotSettingsData::windowMinX},       {49, &PlotSettingsData::windowMinY},
    {140, &PlotSettingsData::windowMaxX},      {141, &PlotSettingsData::windowMaxY},
    {142, &PlotSettingsData::customNumerator}, {143, &PlotSettingsData::customDenominator}};
struct PlotInteger {
    int code;
    int PlotSettingsData::*field;
    int max; // values above it (or below 0) are refused
};
constexpr PlotInteger kPlotIntegers[] = {{72, &PlotSettingsData::paperUnits, 2},
                                         {73, &PlotSettingsData::rotation, 3},
                                         {74, &PlotSettingsData::plotType, 5},
                                         {75, &PlotSettingsData::stdScaleType, 34},
                                         {76, &PlotSettingsData::shadePlot, 3}};
constexpr int kModelTypeFlag = 1024;
// The device name other programs write for no device.
constexpr std::string_view kNoDevice = "none_device";

bool ReadPlotSettings(ReadContext& ctx, const Record& r, AcDbPlotSettings& settings) {
    PlotSettingsData data = settings.plotSettingsData();
    bool inSettings = false, modelType = settings.modelType();
    for (const Tag& t : r.tags) {
        if (t.code == 100) {
            inSettings = t.value == "AcDbPlotSettings";
            continue;
        }
        if (!inSettings)
            continue;
        for (const PlotText& f : kPlotTexts)
            if (f.code == t.code)
                data.*f.field =
                    f.code == 2 && (t.value.empty() || t.value == kNoDevice) ? L"None" : ctx.wide(t.value);
        for (const PlotReal& f : kPlotReals)
            if (f.code == t.code && !ctx.real(t, data.*f.field))
                return false;
        for (const PlotInteger& f : kPlotIntegers) {
            int value = 0;
            if (f.code != t.code)
                continue;
            if (!ctx.integer(t, value))
                return false;
            if (value >= 0 && value <= f.max)
                data.*f.field = value;
            else
                ctx.warnings.push_back("line " + std::to_string(t.line) + ": plot setting " +
                                       std::to_string(t.code) + " out of range");
        }
        int flags = 0;
        if (t.code == 70) {
            if (!ctx.integer(t, flags))
                return false;
            data.setFlags(flags);
            modelType = (flags & kModelTypeFlag) != 0;
        } else if (t.code == 147 && !ctx.real(t, data.stdScale)) {
            return false;
        }
    }
    settings.setPlotSettingsData(data);
    settings.setModelType(modelType);
    return true;
}

bool ReadLayout(ReadContext& ctx, const Record& r, AcDbLayout& layout, AcDbObjectId id) {
    if (!ReadPlotSettings(ctx, r, layout))
        return false;
    // The groups after "100 AcDbLayout" (the plot settings before it reuse the same codes).
    Record tail;
    tail.type = r.type;
    tail.line = r.line;
    bool inLayout = false;
    for (const Tag& t : r.tags) {
        if (t.code == 100)
            inLayout = t.value == "AcDbLayout";
        else if (inLayout)
            tail.tags.push_back(t);
    }
    Fields f;
    if (!f.gather(ctx, tail))
        return false;
    layout.setLayoutName(ctx.wide(tail.value(1)).c_str());
    layout.setTabOrder(std::max(0, f.integer(71)));
    if (const std::string_view block = tail.value(330); !block.empty())
        ctx.layoutBlocks.emplace_back(id, ctx.idOf(block));
    return true;
}

bool ReadImageDefinition(ReadContext& ctx, const Record& r, AcDbRasterImageDef& definition) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    definition.setSourceFileName(ctx.wide(r.value(1)).c_str());
    definition.setStoredSize(AcGeVector2d(std::max(0.0, f.real(10)), std::max(0.0, f.real(20))));
    return true;
}

// The groups the writer of an object writes from it; the others are kept as read (record_groups.h).
bool DictionaryTaken(std::string_view marker, int code) {
    return marker == "AcDbDictionaryWithDefault" ? code == 340
                                                 : code == 3 || code == 350 || code == 360 || code == 280;
}
bool LayoutTaken(std::string_view marker, int code) {
    if (marker == "AcDbLayout")
        return code == 1 || code == 71 || code == 330;
    if (marker != "AcDbPlotSettings")
        return false;
    const auto among = [code](const auto& fields) {
        return std::any_of(std::begin(fields), std::end(fields),
                           [code](const auto& f) { return f.code == code; });
    };
    return among(kPlotTexts) || among(kPlotReals) || among(kPlotIntegers) || code == 70 || code == 147;
}
bool ImageDefinitionTaken(std::string_view, int code) {
    return code == 1 || code == 10 || code == 20;
}
bool ItemsTaken(std::string_view, int) {
    return true;
}

RecordShape ShapeOf(const AcDbObject& object) {
    if (AcDbDictionary::cast(&object) != nullptr)
        return {"AcDbDictionary", DictionaryTaken};
    if (AcDbLayout::cast(&object) != nullptr)
        return {"AcDbLayout", LayoutTaken};
    if (AcDbRasterImageDef::cast(&object) != nullptr)
        return {"AcDbRasterImageDef", ImageDefinitionTaken};
    // The others are written whole from the object: their 102 groups alone are kept.
    return {"", ItemsTaken};
}

// Writing.
std::string HexText(const std::vector<char>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        text += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
        text += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return text;
}

void WriteXrecord(WriteContext& ctx, const AcDbXrecord& xrecord) {
    WriteObjectHead(ctx, xrecord, "XRECORD", "AcDbXrecord");
    TagWriter& out = ctx.out;
    out.integer(280, xrecord.mergeStyle());
    const auto real = [&](const AcDbXrecord::Item& item, int axis) {
        const int code = item.code + 10 * axis;
        if (static_cast<std::size_t>(axis) < item.asRead.size() && !item.asRead[axis].empty())
            ctx.keptNumber(code, item.asRead[axis]);
        else
            out.exact(code, item.values[axis]);
    };
    for (const AcDbXrecord::Item& item : xrecord.items()) {
        switch (RbKindOf(item.code)) {
        case RbKind::kText:
            ctx.text(item.code, item.text.c_str());
            break;
        case RbKind::kReal:
            real(item, 0);
            break;
        case RbKind::kPoint:
            real(item, 0);
            if (IsPointStart(item.code)) {
                real(item, 1);
                real(item, 2);
            }
            break;
        case RbKind::kShort:
        case RbKind::kLong:
        case RbKind::kInt64:
            out.integer(item.code, item.integer);
            break;
        case RbKind::kName:
            ctx.handle(item.code, AcDbObjectId().setFromOldId(static_cast<Adesk::IntPtr>(item.integer)));
            break;
        case RbKind::kBinary:
            // Binary groups hold at most 127 bytes each.
            for (std::size_t at = 0; at < item.binary.size() || at == 0; at += 127) {
                const auto end =
                    item.binary.begin() + static_cast<std::ptrdiff_t>(std::min(item.binary.size(), at + 127));
                out.string(item.code, HexText(std::vector<char>(
                                          item.binary.begin() + static_cast<std::ptrdiff_t>(at), end)));
                if (item.binary.empty())
                    break;
            }
            break;
        default:
            break;
        }
    }
}

void WritePlotSettings(WriteContext& ctx, const AcDbPlotSettings& settings, KeptGroups& kept) {
    constexpr std::string_view kMarker = "AcDbPlotSettings";
    const PlotSettingsData& data = settings.plotSettingsData();
    TagWriter& out = ctx.out;
    for (const PlotText& f : kPlotTexts) {
        if (f.code == 7)
            continue; // written after the integers, in the usual order
        const std::wstring& value = data.*f.field;
        ctx.text(f.code, f.code == 2 && value.empty() ? L"None" : value.c_str());
    }
    for (const PlotReal& f : kPlotReals)
        out.real(f.code, data.*f.field);
    out.integer(70, data.flags() | (settings.modelType() ? kModelTypeFlag : 0));
    for (const PlotInteger& f : kPlotIntegers) {
        if (f.code == 75)
            ctx.text(7, data.currentStyleSheet.c_str());
        out.integer(f.code, data.*f.field);
    }
    kept.integer(ctx, kMarker, 77, 2);   // shade plot resolution: normal
    kept.integer(ctx, kMarker, 78, 300); // shade plot dots per inch
    out.real(147, data.stdScale);
    kept.real(ctx, kMarker, 148, 0.0);
    kept.real(ctx, kMarker, 149, 0.0);
    kept.writeRest(ctx, kMarker);
}

// A layout read keeps its limits, extents, base point, UCS, last active viewport (331) and the other
// settings the host does not model as read.
void WriteLayout(WriteContext& ctx, const AcDbLayout& layout) {
    constexpr std::string_view kMarker = "AcDbLayout";
    WriteObjectHead(ctx, layout, "LAYOUT", "AcDbPlotSettings");
    KeptGroups kept(ctx.db, layout.objectId().handle().value());
    WritePlotSettings(ctx, layout, kept);
    TagWriter& out = ctx.out;
    out.string(100, kMarker);
    ctx.text(1, layout.layoutNameText().c_str());
    kept.integer(ctx, kMarker, 70, 1);
    out.integer(71, layout.getTabOrder());
    constexpr std::pair<int, double> kSettings[] = {
        {10, 0.0},  {20, 0.0},  {11, 420.0}, {21, 297.0}, {12, 0.0},   {22, 0.0},  {32, 0.0}, {14, 1e20},
        {24, 1e20}, {34, 1e20}, {15, -1e20}, {25, -1e20}, {35, -1e20}, {146, 0.0}, {13, 0.0}, {23, 0.0},
        {33, 0.0},  {16, 1.0},  {26, 0.0},   {36, 0.0},   {17, 0.0},   {27, 1.0},  {37, 0.0}};
    for (const auto& [code, value] : kSettings)
        kept.real(ctx, kMarker, code, value);
    kept.integer(ctx, kMarker, 76, 0);
    ctx.handle(330, layout.getBlockTableRecordId());
    kept.writeRest(ctx, kMarker);
}

// The handle, extension dictionary and owner come from the object; the groups from the first
// subclass marker on are written as read. A record without markers keeps its other groups: its
// 102 groups (reactors, application data) first, as a record with markers gives them, then every
// group but the handle and the owner (its first 330 outside a 102 group) as read, other links
// among them.
void WriteUnknown(WriteContext& ctx, const UnknownObject& object) {
    const DxfTagList& tags = object.tags();
    ctx.out.string(0, object.dxfName());
    ctx.handle(5, object.objectId());
    std::size_t start = 0;
    while (start < tags.size() && tags[start].code != 100)
        ++start;
    const bool markers = start < tags.size();
    // The group the reader took the handle from: a dimension style's first 105 when it is one.
    const bool dimStyle = object.dxfName() == "DIMSTYLE";
    const auto hundredFive =
        std::find_if(tags.begin(), tags.end(), [](const DxfTag& tag) { return tag.code == 105; });
    std::uint64_t given = 0;
    const int handleCode =
        dimStyle && hundredFive != tags.end() && ParseHex(hundredFive->value, given) && given != 0 ? 105 : 5;
    // The 102 groups before the markers but the extension dictionary's, which the object carries.
    DxfTagList head, kept;
    bool inGroup = false, inXdictionary = false, handle = false, owner = false;
    for (std::size_t i = 0; i < start; ++i) {
        const DxfTag& tag = tags[i];
        if (inXdictionary || (tag.code == 102 && tag.value == "{ACAD_XDICTIONARY")) {
            inXdictionary = !(inXdictionary && tag.code == 102);
        } else if (tag.code == 102 || inGroup) {
            inGroup = tag.code == 102 ? tag.value.starts_with('{') : inGroup;
            head.push_back(tag);
        } else if (!markers && !(tag.code == handleCode && !std::exchange(handle, true)) &&
                   !(tag.code == 330 && !std::exchange(owner, true))) {
            kept.push_back(tag);
        }
    }
    ctx.raw(head);
    ctx.extensionDictionary(object);
    ctx.handle(330, object.ownerId());
    if (markers)
        kept.assign(tags.begin() + static_cast<std::ptrdiff_t>(start), tags.end());
    // A DIMSTYLE record gives its handle as 105, which the reader takes before 5: its handle is
    // written as 5 above, and no 105 group of the record is written.
    if (dimStyle)
        std::erase_if(kept, [](const DxfTag& tag) { return tag.code == 105; });
    ctx.noteKeptNumbers(kept);
    ctx.raw(kept);
}

// A definition read keeps its class version, pixel size, loaded flag and resolution unit as read.
void WriteImageDefinition(WriteContext& ctx, const AcDbRasterImageDef& definition) {
    constexpr std::string_view kMarker = "AcDbRasterImageDef";
    WriteObjectHead(ctx, definition, "IMAGEDEF", kMarker.data());
    KeptGroups kept(ctx.db, definition.objectId().handle().value());
    TagWriter& out = ctx.out;
    kept.integer(ctx, kMarker, 90, 0);
    ctx.text(1, definition.sourceFileName());
    const AcGeVector2d size = definition.size();
    out.point2d(10, size.x, size.y);
    kept.real(ctx, kMarker, 11, 1.0);
    kept.real(ctx, kMarker, 21, 1.0);
    kept.integer(ctx, kMarker, 280, definition.isLoaded() ? 1 : 0);
    kept.integer(ctx, kMarker, 281, 0);
    kept.writeRest(ctx, kMarker);
}

// The styles the default drawing makes, as the smallest records other programs accept: the host
// carries their names and descriptions only. A style record is read back as the host's class only
// when these groups reproduce it exactly; any other is kept as read (an unknown object).
struct StyleRecord {
    const char* type;
    const char* marker;
};

StyleRecord StyleRecordOf(const AcDbObject& object) {
    if (AcDbMlineStyle::cast(&object) != nullptr)
        return {"MLINESTYLE", "AcDbMlineStyle"};
    if (AcDbMLeaderStyle::cast(&object) != nullptr)
        return {"MLEADERSTYLE", "AcDbMLeaderStyle"};
    if (AcDbTableStyle::cast(&object) != nullptr)
        return {"TABLESTYLE", "AcDbTableStyle"};
    return {nullptr, nullptr};
}

// The groups after the subclass marker.
void WriteStyleBody(TagWriter& out, const TextCodec& codec, const AcDbObject& style) {
    const auto text = [&](int code, const ACHAR* value) {
        out.string(code, EncodeText(WideToUtf16(value != nullptr ? value : L""), codec));
    };
    if (const auto* mline = AcDbMlineStyle::cast(&style)) {
        text(2, mline->name());
        out.integer(70, 0);
        text(3, mline->description());
        out.integer(62, 256);
        out.real(51, 90.0);
        out.real(52, 90.0);
        out.integer(71, 2);
        for (double offset : {0.5, -0.5}) {
            out.real(49, offset);
            out.integer(62, 256);
            out.string(6, "BYLAYER");
        }
    } else if (const auto* mleader = AcDbMLeaderStyle::cast(&style)) {
        out.integer(179, 2);
        text(3, mleader->description());
    } else if (const auto* table = AcDbTableStyle::cast(&style)) {
        text(3, table->description());
        out.integer(70, 0);
        out.integer(71, 0);
        out.real(40, 1.5);
        out.real(41, 1.5);
        out.integer(280, 0);
        out.integer(281, 0);
    }
}

void WriteStyle(WriteContext& ctx, const AcDbObject& style) {
    const StyleRecord record = StyleRecordOf(style);
    WriteObjectHead(ctx, style, record.type, record.marker);
    WriteStyleBody(ctx.out, ctx.codec, style);
}

// The host's style for a record this host wrote, or null for any other record.
AcDbObject* ReadStyle(ReadContext& ctx, const Record& r) {
    std::unique_ptr<AcDbObject> style;
    if (r.type == "MLINESTYLE")
        style = std::make_unique<AcDbMlineStyle>();
    else if (r.type == "MLEADERSTYLE")
        style = std::make_unique<AcDbMLeaderStyle>();
    else if (r.type == "TABLESTYLE")
        style = std::make_unique<AcDbTableStyle>();
    else
        return nullptr;
    const std::wstring name = ctx.wide(r.value(2)), description = ctx.wide(r.value(3));
    if (auto* mline = AcDbMlineStyle::cast(style.get())) {
        mline->setName(name.c_str());
        mline->setDescription(description.c_str());
    } else if (auto* mleader = AcDbMLeaderStyle::cast(style.get())) {
        mleader->setDescription(description.c_str());
    } else if (auto* table = AcDbTableStyle::cast(style.get())) {
        table->setDescription(description.c_str());
    }
    TagWriter expected, found;
    WriteStyleBody(expected, ctx.codec, *style);
    bool body = false;
    for (const Tag& t : r.tags) {
        if (body)
            found.string(t.code, t.value);
        else
            body = t.code == 100 && t.value == StyleRecordOf(*style).marker;
    }
    return found.text() == expected.text() ? style.release() : nullptr;
}

class ObjectWriter {
public:
    explicit ObjectWriter(WriteContext& ctx) : ctx_(ctx) {}

    void write(AcDbObjectId id) {
        if (id.isNull() || id.isErased() || !done_.insert(id).second)
            return;
        const AcDbObject* object = ObjectOf(id);
        if (object == nullptr)
            return;
        if (const auto* dictionary = AcDbDictionary::cast(object)) {
            writeDictionary(*dictionary);
        } else if (const auto* xrecord = AcDbXrecord::cast(object)) {
            WriteXrecord(ctx_, *xrecord);
        } else if (const auto* layout = AcDbLayout::cast(object)) {
            WriteLayout(ctx_, *layout);
        } else if (const auto* definition = AcDbRasterImageDef::cast(object)) {
            WriteImageDefinition(ctx_, *definition);
        } else if (const auto* filter = AcDbSpatialFilter::cast(object)) {
            WriteSpatialFilter(ctx_, *filter);
        } else if (const auto* sortents = AcDbSortentsTable::cast(object)) {
            WriteSortentsTable(ctx_, *sortents);
        } else if (const auto* unknown = UnknownObject::cast(object)) {
            WriteUnknown(ctx_, *unknown);
        } else if (StyleRecordOf(*object).type != nullptr) {
            WriteStyle(ctx_, *object);
        }
        if (AcDbDictionary::cast(object) == nullptr && UnknownObject::cast(object) == nullptr)
            ctx_.xdata(*object);
        write(object->extensionDictionary());
    }

    // Whether the object's owner is in the file: none, a record of the tables, an entity written, or an
    // object written; or a handle the file read named but gave no record (the object is written as
    // read, naming it, and an image that names the object keeps it).
    bool ownerWritten(AcDbObjectId id) const {
        const AcDbObjectId owner = ObjectOf(id)->ownerId();
        const AcDbObject* object = ObjectOf(owner);
        if (owner.isNull())
            return true;
        if (owner.isErased())
            return false;
        if (object == nullptr)
            return true;
        if (AcDbEntity::cast(object) != nullptr)
            return ctx_.writtenEntities.contains(owner);
        return AcDbSymbolTableRecord::cast(object) != nullptr || AcDbSymbolTable::cast(object) != nullptr ||
               done_.contains(owner);
    }

    // Whether write() would produce the object.
    static bool writable(AcDbObjectId id) {
        const AcDbObject* object = ObjectOf(id);
        return object != nullptr && !id.isErased() &&
               (AcDbDictionary::cast(object) || AcDbXrecord::cast(object) || AcDbLayout::cast(object) ||
                AcDbRasterImageDef::cast(object) || AcDbSpatialFilter::cast(object) ||
                (AcDbSortentsTable::cast(object) &&
                 IsWritableSortentsTable(*AcDbSortentsTable::cast(object))) ||
                UnknownObject::cast(object) || AcDbMlineStyle::cast(object) ||
                AcDbMLeaderStyle::cast(object) || AcDbTableStyle::cast(object));
    }

private:
    void writeDictionary(const AcDbDictionary& dictionary) {
        const auto* withDefault = AcDbDictionaryWithDefault::cast(&dictionary);
        WriteObjectHead(ctx_, dictionary, withDefault != nullptr ? "ACDBDICTIONARYWDFLT" : "DICTIONARY",
                        "AcDbDictionary");
        KeptGroups kept(ctx_.db, dictionary.objectId().handle().value());
        if (dictionary.isTreatElementsAsHard())
            ctx_.out.integer(280, 1);
        kept.integer(ctx_, "AcDbDictionary", 281, 1);
        // An inverted clip's filter: its round-trip record is made anew from the filter.
        const AcDbSpatialFilter* inverted = InvertedFilterOwning(dictionary.objectId());
        std::vector<AcDbObjectId> children;
        std::unique_ptr<AcDbDictionaryIterator> it(dictionary.newIterator());
        for (; !it->done(); it->next()) {
            if (!writable(it->objectId()) ||
                (inverted != nullptr && std::wstring_view(it->name()) == L"ACAD_XREC_ROUNDTRIP"))
                continue;
            ctx_.text(3, it->name());
            ctx_.handle(dictionary.isTreatElementsAsHard() ? 360 : 350, it->objectId());
            children.push_back(it->objectId());
        }
        const std::uint64_t roundtrip = inverted != nullptr ? ctx_.newHandle() : 0;
        if (inverted != nullptr) {
            ctx_.out.string(3, kRoundtripRecordName);
            ctx_.out.hex(dictionary.isTreatElementsAsHard() ? 360 : 350, roundtrip);
        }
        kept.writeRest(ctx_, "AcDbDictionary");
        if (withDefault != nullptr) {
            ctx_.out.string(100, "AcDbDictionaryWithDefault");
            ctx_.handle(340, withDefault->defaultId());
            kept.writeRest(ctx_, "AcDbDictionaryWithDefault");
        }
        ctx_.xdata(dictionary);
        for (AcDbObjectId child : children)
            write(child);
        if (inverted != nullptr)
            WriteInvertedClipRecord(ctx_, *inverted, roundtrip, dictionary.objectId().handle().value());
    }

    WriteContext& ctx_;
    std::set<AcDbObjectId> done_;
};

} // namespace

bool ReadObjects(ReadContext& ctx, RecordReader& records) {
    return ForEachInSection(ctx, records, "OBJECTS 段没有结束标记 ENDSEC，文件已损坏", [&](const Record& r) {
        AcDbObject* object = nullptr;
        if (r.type == "DICTIONARY")
            object = new AcDbDictionary();
        else if (r.type == "ACDBDICTIONARYWDFLT")
            object = new AcDbDictionaryWithDefault();
        else if (r.type == "XRECORD")
            object = new AcDbXrecord();
        else if (r.type == "LAYOUT")
            object = new AcDbLayout();
        else if (r.type == "IMAGEDEF")
            object = new AcDbRasterImageDef();
        else if (r.type == "SPATIAL_FILTER")
            object = new AcDbSpatialFilter();
        else if (r.type == "SORTENTSTABLE")
            object = new AcDbSortentsTable();
        else if (AcDbObject* style = ReadStyle(ctx, r))
            object = style;
        else if (!r.type.empty()) {
            auto* unknown = new UnknownObject();
            unknown->setDxfName(std::string(r.type));
            unknown->setTags(ctx.rawTags(r));
            object = unknown;
        } else {
            ++ctx.skippedObjects;
            return true;
        }
        auto* xrecord = AcDbXrecord::cast(object);
        auto* definition = AcDbRasterImageDef::cast(object);
        auto* filter = AcDbSpatialFilter::cast(object);
        auto* sortents = AcDbSortentsTable::cast(object);
        if ((xrecord != nullptr && !ReadXrecord(ctx, r, *xrecord)) ||
            (definition != nullptr && !ReadImageDefinition(ctx, r, *definition)) ||
            (filter != nullptr && !ReadSpatialFilter(ctx, r, *filter)) ||
            (sortents != nullptr && !ReadSortentsTable(ctx, r, *sortents))) {
            delete object;
            return false;
        }
        if (UnknownObject::cast(object) == nullptr)
            ctx.readXData(r, *object);
        AcDbObjectId id;
        if (!ctx.add(object, r, ctx.ownerOf(r), id))
            return false;
        ctx.noteExtensionDictionary(r, object);
        if (UnknownObject::cast(object) == nullptr &&
            !KeepRecordGroups(ctx, r, id.handle().value(), ShapeOf(*object)))
            return false;
        if (AcDbDictionary::cast(object) != nullptr) {
            if (RootObjectId(ctx.db, RootObject::kNamedObjectsDictionary).isNull())
                SetRootObject(ctx.db, RootObject::kNamedObjectsDictionary, id);
            if (!ReadDictionary(ctx, r, id))
                return false;
        } else if (auto* layout = AcDbLayout::cast(object);
                   layout != nullptr && !ReadLayout(ctx, r, *layout, id)) {
            return false;
        }
        return true;
    });
}

void LinkObjects(ReadContext& ctx) {
    for (const auto& entry : ctx.dictionaryEntries) {
        AcDbObject* member = ObjectOf(entry.member);
        AcDbDictionary* dictionary = nullptr;
        if (member == nullptr || (!member->ownerId().isNull() && member->ownerId() != entry.dictionary) ||
            acdbOpenObject(dictionary, entry.dictionary, AcDb::kForWrite) != Acad::eOk)
            continue;
        AcDbObjectId id;
        dictionary->setAt(entry.name.c_str(), member, id);
        dictionary->close();
    }
    for (const auto& [object, handle] : ctx.pendingXdicts) {
        const AcDbObjectId id = ctx.idOf(handle);
        if (AcDbDictionary::cast(ObjectOf(id)) != nullptr)
            object->setExtensionDictionaryId(id);
    }
    for (const auto& [layoutId, blockId] : ctx.layoutBlocks) {
        auto* layout = AcDbLayout::cast(ObjectOf(layoutId));
        auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
        if (layout == nullptr || block == nullptr)
            continue;
        layout->setBlockTableRecordId(blockId);
        block->setLayoutId(layoutId);
    }
    for (const auto& [blockId, definitionId] : ctx.dynamicBlocks) {
        auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
        auto* definition = AcDbBlockTableRecord::cast(ObjectOf(definitionId));
        if (block == nullptr || definition == nullptr)
            continue;
        block->setDynamicBlockDefinitionId(definitionId);
        definition->setIsDynamicBlock(true);
    }
}

void WriteObjects(WriteContext& ctx) {
    ctx.out.string(0, "SECTION");
    ctx.out.string(2, "OBJECTS");
    ObjectWriter writer(ctx);
    writer.write(RootObjectId(ctx.db, RootObject::kNamedObjectsDictionary));
    // Writing an object can note more objects the records own: the list grows while it is walked.
    for (std::size_t i = 0; i < ctx.ownedObjects.size(); ++i)
        writer.write(ctx.ownedObjects[i]);
    // Objects no record written names (a dictionary its owner no longer names as its extension
    // dictionary, for instance) come last, by handle, while their owner is in the file.
    for (AcDbObjectId id : ObjectsInHandleOrder(ctx.db, &ObjectWriter::writable))
        if (writer.ownerWritten(id))
            writer.write(id);
    ctx.out.string(0, "ENDSEC");
}

void WriteObjectHead(WriteContext& ctx, const AcDbObject& object, const char* type, const char* marker) {
    TagWriter& out = ctx.out;
    out.string(0, type);
    ctx.handle(5, object.objectId());
    KeptGroups(ctx.db, object.objectId().handle().value()).writeHead(ctx);
    ctx.extensionDictionary(object);
    ctx.handle(330, object.ownerId());
    out.string(100, marker);
}

} // namespace host::dxf
