// TEXT, ATTDEF, ATTRIB and MTEXT.

#include "host/base/code_page.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/text_codec.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"
#include "host/db/symbol_table.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host::dxf {
namespace {

constexpr std::size_t kMTextChunk = 250;

// The first value of `code` before an embedded object, whose groups reuse the text's codes.
std::string_view OwnValue(const Record& r, int code, std::string_view fallback = {}) {
    const auto end = r.tags.begin() + static_cast<std::ptrdiff_t>(r.embeddedObjectAt());
    const auto found = std::find_if(r.tags.begin(), end, [code](const Tag& t) { return t.code == code; });
    return found != end ? found->value : fallback;
}

std::wstring Value(ReadContext& ctx, const Record& r, int code) {
    return ctx.wide(OwnValue(r, code));
}

// An attribute's embedded object is kept from the attribute type group (71) that newer writers put
// before it in the attribute's subclass, or from its marker, up to the extended data.
void KeepAttributeEmbeddedObject(const Record& r, std::string_view marker, AcDbText& text) {
    const std::size_t section = r.embeddedObjectAt();
    if (section == r.tags.size())
        return;
    std::size_t from = section;
    const auto subclass = std::find_if(r.tags.begin(), r.tags.begin() + static_cast<std::ptrdiff_t>(section),
                                       [marker](const Tag& t) { return t.code == 100 && t.value == marker; });
    for (auto t = subclass; t != r.tags.begin() + static_cast<std::ptrdiff_t>(section); ++t)
        if (t->code == 71) {
            from = static_cast<std::size_t>(t - r.tags.begin());
            break;
        }
    PackedDxfTags kept;
    for (std::size_t i = from; i < r.tags.size() && r.tags[i].code != 1001; ++i)
        kept.append(r.tags[i].code, r.tags[i].value);
    text.setEmbeddedObject(std::move(kept));
}

// The text generation flags (71: 2 backwards, 4 upside down) of the AcDbText subclass. An attribute
// of a newer version has a 71 of its own in its attribute subclass (its type, before an embedded
// object), which is not one; a file without subclass markers has only the text's.
int GenerationFlags(const Record& r) {
    const std::size_t end = r.embeddedObjectAt();
    std::string_view subclass;
    for (std::size_t i = 0; i < end; ++i) {
        const Tag& t = r.tags[i];
        if (t.code == 100) {
            subclass = t.value;
        } else if (t.code == 71 && (subclass.empty() || subclass == "AcDbText")) {
            std::int64_t flags = 0;
            return ParseInt(t.value, flags) ? static_cast<int>(flags & 6) : 0;
        }
    }
    return 0;
}

void WriteEmbeddedObject(WriteContext& ctx, const PackedDxfTags& groups) {
    TagWriter& out = ctx.out;
    groups.forEach([&out](int code, std::string_view value) { out.string(code, value); });
}

// The attribute subclass's 280 groups, told apart by their place as other readers tell them: one
// before the tag (2) is the subclass's version, kept as read unless 0, the version an absent one
// means (and written first); one after it locks the attribute's position. Also reads the field
// length (73).
template <typename Attribute>
void ReadAttributeSubclass(const Record& r, std::string_view marker, const Fields& f, Attribute& attribute) {
    bool inside = false, tag = false;
    for (const Tag& t : r.tags) {
        const bool set = t.value.find_first_not_of(" 0") != std::string_view::npos;
        if (t.code == 100)
            inside = t.value == marker;
        else if (inside && t.code == 2)
            tag = true;
        else if (inside && t.code == 280 && tag)
            attribute.setLockPositionInBlock(set);
        else if (inside && t.code == 280 && set)
            KeepGroup(attribute, marker, 280, t.value);
    }
    attribute.setFieldLength(static_cast<Adesk::UInt16>(std::clamp(f.integer(73), 0, 0xFFFF)));
}

// The attribute subclass's version (kept as read) first; a version of 0 when only the lock is given,
// as readers take the first 280 for the version.
void WriteAttributeVersion(WriteContext& ctx, const AcDbText& attribute, std::string_view marker,
                           bool locked) {
    const DxfTagList kept = SubclassGroups(attribute, marker);
    if (!kept.empty())
        ctx.raw(kept);
    else if (locked)
        ctx.out.integer(280, 0);
}

// The field length and the vertical mode, the lock after them.
void WriteAttributeTail(WriteContext& ctx, const AcDbText& attribute, Adesk::UInt16 fieldLength,
                        bool locked) {
    if (fieldLength != 0)
        ctx.out.integer(73, fieldLength);
    if (attribute.verticalMode() != AcDb::kTextBase)
        ctx.out.integer(74, attribute.verticalMode());
    if (locked)
        ctx.out.integer(280, 1);
}

void WriteStyleName(WriteContext& ctx, AcDbObjectId style) {
    const auto* record = AcDbSymbolTableRecord::cast(ObjectOf(style));
    ctx.text(7, record != nullptr ? record->nameText().c_str() : L"Standard");
}

// The fields of AcDbText shared by TEXT, ATTDEF and ATTRIB; `verticalCode` is 73 for TEXT and 74
// for the attribute kinds. Positions are stored in the text's plane system. `f` is left with the
// record's fields for the caller's own.
bool ReadTextFields(ReadContext& ctx, const Record& r, AcDbText& text, int verticalCode, Fields& f) {
    if (!f.gather(ctx, r))
        return false;
    const ent::DeferredTextLayout layout(text);
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    text.setNormal(normal);
    text.setTextString(ctx.string(OwnValue(r, 1)));
    text.setThickness(f.real(39));
    text.setHeight(std::max(0.0, f.real(40)));
    text.setWidthFactor(f.real(41, 1.0) > 0.0 ? f.real(41, 1.0) : 1.0);
    text.setRotation(DegreesToRadians(f.real(50)));
    text.setOblique(
        std::clamp(DegreesToRadians(f.real(51)), DegreesToRadians(-85.0), DegreesToRadians(85.0)));
    if (const AcDbObjectId style = ctx.ensureTextStyle(OwnValue(r, 7, "Standard")); !style.isNull())
        text.setTextStyle(style);
    text.setHorizontalMode(static_cast<AcDb::TextHorzMode>(std::clamp(f.integer(72), 0, 5)));
    text.setVerticalMode(static_cast<AcDb::TextVertMode>(std::clamp(f.integer(verticalCode), 0, 3)));
    const int flags = GenerationFlags(r);
    text.mirrorInX((flags & 2) != 0);
    text.mirrorInY((flags & 4) != 0);
    text.setPosition(ent::ToWorld(normal, f.point(10)));
    if (f.has(11))
        text.setAlignmentPoint(ent::ToWorld(normal, f.point(11)));
    return true;
}

// Up to "100 AcDbText" and the first part of its groups; the vertical mode is written by the caller.
void WriteTextFields(WriteContext& ctx, const AcDbText& text) {
    TagWriter& out = ctx.out;
    const AcGeVector3d normal = text.normal();
    out.string(100, "AcDbText");
    if (text.thickness() != 0.0)
        out.real(39, text.thickness());
    const AcGePoint3d p = PlanePoint(normal, text.position());
    out.point(10, p.x, p.y, p.z);
    out.real(40, text.height());
    ctx.text(1, text.textStringConst());
    if (text.rotation() != 0.0)
        out.real(50, RadiansToDegrees(text.rotation()));
    if (text.widthFactor() != 1.0)
        out.real(41, text.widthFactor());
    if (text.oblique() != 0.0)
        out.real(51, RadiansToDegrees(text.oblique()));
    WriteStyleName(ctx, text.textStyle());
    if (const int flags = (text.isMirroredInX() ? 2 : 0) | (text.isMirroredInY() ? 4 : 0); flags != 0)
        out.integer(71, flags);
    if (text.horizontalMode() != AcDb::kTextLeft)
        out.integer(72, text.horizontalMode());
    if (!text.isDefaultAlignment()) {
        const AcGePoint3d a = PlanePoint(normal, text.alignmentPoint());
        out.point(11, a.x, a.y, a.z);
    }
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        out.point(210, normal.x, normal.y, normal.z);
}

bool ReadText(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    return ReadTextFields(ctx, r, static_cast<AcDbText&>(e), 73, f);
}

void WriteText(WriteContext& ctx, const AcDbEntity& e) {
    const auto& text = static_cast<const AcDbText&>(e);
    WriteTextFields(ctx, text);
    ctx.out.string(100, "AcDbText");
    if (text.verticalMode() != AcDb::kTextBase)
        ctx.out.integer(73, text.verticalMode());
}

bool ReadAttributeDefinition(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& def = static_cast<AcDbAttributeDefinition&>(e);
    Fields f;
    if (!ReadTextFields(ctx, r, def, 74, f))
        return false;
    const std::wstring tag = Value(ctx, r, 2);
    def.setTag(tag.empty() ? L"TAG" : tag.c_str());
    def.setPrompt(Value(ctx, r, 3).c_str());
    const int flags = f.integer(70);
    def.setInvisible((flags & 1) != 0);
    def.setConstant((flags & 2) != 0);
    def.setVerifiable((flags & 4) != 0);
    def.setPreset((flags & 8) != 0);
    ReadAttributeSubclass(r, "AcDbAttributeDefinition", f, def);
    KeepAttributeEmbeddedObject(r, "AcDbAttributeDefinition", def);
    return true;
}

void WriteAttributeDefinition(WriteContext& ctx, const AcDbEntity& e) {
    const auto& def = static_cast<const AcDbAttributeDefinition&>(e);
    WriteTextFields(ctx, def);
    ctx.out.string(100, "AcDbAttributeDefinition");
    WriteAttributeVersion(ctx, def, "AcDbAttributeDefinition", def.lockPositionInBlock());
    ctx.text(3, def.promptConst());
    ctx.text(2, def.tagConst());
    ctx.out.integer(70, (def.isInvisible() ? 1 : 0) | (def.isConstant() ? 2 : 0) |
                            (def.isVerifiable() ? 4 : 0) | (def.isPreset() ? 8 : 0));
    WriteAttributeTail(ctx, def, def.fieldLength(), def.lockPositionInBlock());
    WriteEmbeddedObject(ctx, def.embeddedObject());
}

bool ReadAttribute(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& attribute = static_cast<AcDbAttribute&>(e);
    Fields f;
    if (!ReadTextFields(ctx, r, attribute, 74, f))
        return false;
    const std::wstring tag = Value(ctx, r, 2);
    attribute.setTag(tag.empty() ? L"TAG" : tag.c_str());
    const int flags = f.integer(70);
    attribute.setInvisible((flags & 1) != 0);
    attribute.setConstant((flags & 2) != 0);
    attribute.setVerifiable((flags & 4) != 0);
    attribute.setPreset((flags & 8) != 0);
    ReadAttributeSubclass(r, "AcDbAttribute", f, attribute);
    KeepAttributeEmbeddedObject(r, "AcDbAttribute", attribute);
    return true;
}

void WriteAttribute(WriteContext& ctx, const AcDbEntity& e) {
    const auto& attribute = static_cast<const AcDbAttribute&>(e);
    WriteTextFields(ctx, attribute);
    ctx.out.string(100, "AcDbAttribute");
    WriteAttributeVersion(ctx, attribute, "AcDbAttribute", attribute.lockPositionInBlock());
    ctx.text(2, attribute.tagConst());
    ctx.out.integer(70, (attribute.isInvisible() ? 1 : 0) | (attribute.isConstant() ? 2 : 0) |
                            (attribute.isVerifiable() ? 4 : 0) | (attribute.isPreset() ? 8 : 0));
    WriteAttributeTail(ctx, attribute, attribute.fieldLength(), attribute.lockPositionInBlock());
    WriteEmbeddedObject(ctx, attribute.embeddedObject());
}

// The background fill of an MTEXT: its flags, colour, scale and transparency.
bool IsBackgroundCode(int code) {
    return code == 90 || code == 63 || code == 421 || code == 431 || code == 441 || code == 45;
}

// The columns of an MTEXT as files before the embedded object give them: their type, count, flow,
// automatic height, width, gutter and heights.
bool IsColumnCode(int code) {
    return code == 75 || code == 76 || code == 78 || code == 79 || code == 48 || code == 49 || code == 50;
}

bool ReadMText(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    // The text's own groups end at an embedded object, which repeats the insertion point as its 11
    // and the columns' sizes under the text's codes: that section is kept as read, up to the
    // extended data.
    const std::size_t own = r.embeddedObjectAt();
    const std::span<const Tag> groups(r.tags.data(), own);
    const auto value = [&groups](int code, std::string_view fallback = {}) {
        const auto found =
            std::find_if(groups.begin(), groups.end(), [code](const Tag& t) { return t.code == code; });
        return found != groups.end() ? found->value : fallback;
    };
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& mtext = static_cast<AcDbMText&>(e);
    // The contents come in pieces: every 3 in order, then the 1.
    std::string pieces;
    for (const Tag& t : groups)
        if (t.code == 3)
            pieces += t.value;
    std::string_view raw = value(1);
    if (!pieces.empty()) {
        pieces += raw;
        raw = pieces;
    }
    CString contents = ctx.string(raw);
    mtext.setNormal(ent::SafeNormal(f.normal()));
    mtext.setLocation(f.point(10));
    mtext.setContents(std::move(contents));
    if (f.real(40) > 0.0)
        mtext.setTextHeight(f.real(40));
    mtext.setWidth(std::max(0.0, f.real(41)));
    mtext.setAttachment(static_cast<AcDbMText::AttachmentPoint>(std::clamp(f.integer(71, 1), 1, 9)));
    if (f.real(44) > 0.0)
        mtext.setLineSpacingFactor(f.real(44));
    if (const AcDbObjectId style = ctx.ensureTextStyle(value(7, "Standard")); !style.isNull())
        mtext.setTextStyle(style);
    // Columns (from their type, 75, on) give their heights as 50 too: the rotation comes before them.
    const auto columns =
        std::find_if(groups.begin(), groups.end(), [](const Tag& t) { return t.code == 75; });
    const auto rotation = std::find_if(groups.begin(), columns, [](const Tag& t) { return t.code == 50; });
    double degrees = 0.0;
    if (f.has(11))
        mtext.setDirection(f.point(11).asVector());
    else if (rotation != columns && ctx.real(*rotation, degrees))
        mtext.setRotation(DegreesToRadians(degrees)); // degrees, as every angle group of DXF
    if (f.real(46) > 0.0)
        mtext.setHeight(f.real(46));
    mtext.setFlowDirection(static_cast<AcDbMText::FlowDirection>(std::clamp(f.integer(72, 1), 1, 5)));
    mtext.setLineSpacingStyle(static_cast<AcDb::LineSpacingStyle>(std::clamp(f.integer(73, 1), 1, 2)));
    // The background fill, which nothing the host does changes, is kept as read.
    KeepSubclassGroups(ctx, r, "AcDbMText", IsBackgroundCode, mtext);
    PackedDxfTags layout;
    for (auto t = groups.begin(); t != groups.end(); ++t)
        if (t < columns ? t->code == 11 || t->code == 21 || t->code == 31 || t->code == 42 || t->code == 43
                        : IsColumnCode(t->code))
            layout.append(t->code, t->value);
    mtext.setLayoutGroups(std::move(layout));
    PackedDxfTags section;
    for (std::size_t i = own; i < r.tags.size() && r.tags[i].code != 1001; ++i)
        section.append(r.tags[i].code, r.tags[i].value);
    mtext.setEmbeddedObject(std::move(section));
    return true;
}

void WriteMText(WriteContext& ctx, const AcDbEntity& e) {
    const auto& mtext = static_cast<const AcDbMText&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbMText");
    const AcGePoint3d p = mtext.location();
    out.point(10, p.x, p.y, p.z);
    out.real(40, mtext.textHeight());
    out.real(41, mtext.width());
    if (mtext.height() != 0.0)
        out.real(46, mtext.height());
    out.integer(71, mtext.attachment());
    out.integer(72, mtext.flowDirection());
    const std::u16string contents = WideToUtf16(mtext.contentsConst());
    std::size_t start = 0;
    while (contents.size() - start > kMTextChunk) {
        std::size_t length = kMTextChunk;
        // A surrogate pair stays in one piece.
        if (contents[start + length - 1] >= 0xD800 && contents[start + length - 1] <= 0xDBFF)
            --length;
        ctx.out.string(3, EncodeText(contents, start, start + length, ctx.codec));
        start += length;
    }
    ctx.out.string(1, EncodeText(contents, start, contents.size(), ctx.codec));
    WriteStyleName(ctx, mtext.textStyle());
    const AcGeVector3d normal = mtext.normal();
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        out.point(210, normal.x, normal.y, normal.z);
    // The direction vector the text was read with while it keeps its layout, else the rotation in
    // degrees: it reads back unchanged.
    bool direction = false, columns = false;
    mtext.layoutGroups().forEach([&](int code, std::string_view value) {
        columns = columns || code == 75;
        direction = direction || code == 11;
        if (!columns)
            out.string(code, value);
    });
    if (!direction)
        out.real(50, RadiansToDegrees(mtext.rotation()));
    out.integer(73, mtext.lineSpacingStyle());
    out.real(44, mtext.lineSpacingFactor());
    WriteSubclassGroups(ctx, mtext, "AcDbMText");
    columns = false;
    mtext.layoutGroups().forEach([&](int code, std::string_view value) {
        columns = columns || code == 75;
        if (columns)
            out.string(code, value);
    });
    WriteEmbeddedObject(ctx, mtext.embeddedObject());
}

constexpr EntityCodec kCodecs[] = {
    {"TEXT", &ClassOf<AcDbText>, &CreateEntity<AcDbText>, &ReadText, &WriteText},
    {"ATTDEF", &ClassOf<AcDbAttributeDefinition>, &CreateEntity<AcDbAttributeDefinition>,
     &ReadAttributeDefinition, &WriteAttributeDefinition},
    {"ATTRIB", &ClassOf<AcDbAttribute>, &CreateEntity<AcDbAttribute>, &ReadAttribute, &WriteAttribute},
    {"MTEXT", &ClassOf<AcDbMText>, &CreateEntity<AcDbMText>, &ReadMText, &WriteMText},
};

} // namespace

std::span<const EntityCodec> TextCodecs() {
    return kCodecs;
}

} // namespace host::dxf
