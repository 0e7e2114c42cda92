// DIMENSION, LEADER, WIPEOUT and ACAD_TABLE.
//
// A dimension and a table are read as the host's classes only when their groups are exactly the ones
// this writer makes for them (names and handles aside): a record of another program carries more than
// the host holds, and is kept as read (a proxy) so that nothing is lost.

#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/image_groups.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/leader_codec.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/table.h"
#include "host/db/open.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace host::dxf {
namespace {

void WriteNormal(TagWriter& out, const AcGeVector3d& normal) {
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        out.point(210, normal.x, normal.y, normal.z);
}

void WritePoint(TagWriter& out, int code, const AcGePoint3d& p) {
    out.point(code, p.x, p.y, p.z);
}

// Whether the record's groups from `marker` on are the ones `expected` holds, leaving out the codes
// in `skipped` (names and handles, which another writer may give differently).
bool SameGroups(const Record& r, std::string_view marker, const TagWriter& expected,
                std::initializer_list<int> skipped) {
    TagWriter found, wanted;
    bool body = false;
    for (const Tag& t : r.tags) {
        body = body || (t.code == 100 && t.value == marker);
        if (body && std::find(skipped.begin(), skipped.end(), t.code) == skipped.end())
            found.string(t.code, t.value);
    }
    // The expected groups, filtered the same way.
    std::string_view text = expected.text();
    while (!text.empty()) {
        const std::size_t codeEnd = text.find('\n');
        const std::size_t valueEnd = text.find('\n', codeEnd + 1);
        if (codeEnd == std::string_view::npos || valueEnd == std::string_view::npos)
            break;
        std::int64_t code = 0;
        ParseInt(text.substr(0, codeEnd), code);
        if (std::find(skipped.begin(), skipped.end(), code) == skipped.end())
            wanted.string(static_cast<int>(code), text.substr(codeEnd + 1, valueEnd - codeEnd - 1));
        text.remove_prefix(valueEnd + 1);
    }
    return found.text() == wanted.text();
}

// Resolves a block by its name now, or once the file's blocks are all read.
template <typename Apply> void WithBlockNamed(ReadContext& ctx, std::string_view name, Apply apply) {
    if (const AcDbObjectId id = ctx.recordByName(RootObject::kBlockTable, name); !id.isNull()) {
        apply(id);
        return;
    }
    ctx.deferred.push_back([&ctx, apply, name = std::string(name)] {
        if (const AcDbObjectId id = ctx.recordByName(RootObject::kBlockTable, name); !id.isNull())
            apply(id);
    });
}

// ---- DIMENSION

// The direction of a rotated dimension's line: across its second extension line (from the second
// extension line's origin to the definition point).
double RotatedAngle(const AcDbDimension& dim) {
    AcGePoint3d onLine, second;
    dim.getDefinitionPoint(0, onLine);
    dim.getDefinitionPoint(2, second);
    const AcGeVector3d across = onLine - second;
    if (across.isZeroLength())
        return 0.0;
    return RadiansToDegrees(ent::AngleInPlane(dim.normal(), across) - std::numbers::pi / 2.0);
}

std::wstring DimStyleName(WriteContext& ctx, AcDbObjectId styleId) {
    if (const auto* style = AcDbSymbolTableRecord::cast(ObjectOf(styleId));
        style != nullptr && !styleId.isErased())
        return style->nameText();
    const auto* styles = AcDbSymbolTable::cast(ObjectOf(RootObjectId(ctx.db, RootObject::kDimStyleTable)));
    for (AcDbObjectId id : styles != nullptr ? styles->recordIds() : std::vector<AcDbObjectId>())
        if (const auto* style = AcDbSymbolTableRecord::cast(ObjectOf(id)); style != nullptr && !id.isErased())
            return style->nameText();
    return L"Standard";
}

void WriteDimensionBody(WriteContext& ctx, const AcDbDimension& dim) {
    TagWriter& out = ctx.out;
    AcGePoint3d p[AcDbDimension::kNumDefinitionPoints];
    for (int i = 0; i < AcDbDimension::kNumDefinitionPoints; ++i)
        dim.getDefinitionPoint(i, p[i]);
    out.string(100, "AcDbDimension");
    ctx.text(2, ctx.blockName(dim.dimBlockId()).c_str());
    WritePoint(out, 10, p[0]);
    WritePoint(out, 11, PlanePoint(dim.normal(), dim.textPosition()));
    out.integer(70, dim.dimensionType());
    out.integer(71, 5); // text attached at its middle
    if (double measured = 0.0; dim.measurement(measured) == Acad::eOk)
        out.real(42, measured);
    if (!dim.dimensionText().IsEmpty())
        ctx.text(1, dim.dimensionText());
    if (dim.textRotation() != 0.0)
        out.real(53, RadiansToDegrees(dim.textRotation()));
    ctx.text(3, DimStyleName(ctx, dim.dimensionStyle()).c_str());
    WriteNormal(out, dim.normal());
    switch (dim.dimensionType() & 15) {
    case 0:
        out.string(100, "AcDbAlignedDimension");
        WritePoint(out, 13, p[1]);
        WritePoint(out, 14, p[2]);
        out.real(50, RotatedAngle(dim));
        out.string(100, "AcDbRotatedDimension");
        break;
    case 1:
        out.string(100, "AcDbAlignedDimension");
        WritePoint(out, 13, p[1]);
        WritePoint(out, 14, p[2]);
        break;
    case 2:
        out.string(100, "AcDb2LineAngularDimension");
        for (int i = 1; i <= 4; ++i)
            WritePoint(out, 12 + i, p[i]);
        break;
    case 3:
    case 4:
        out.string(100, (dim.dimensionType() & 15) == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
        WritePoint(out, 15, p[3]);
        out.real(40, 0.0);
        break;
    case 5:
        out.string(100, "AcDb3PointAngularDimension");
        for (int i = 1; i <= 3; ++i)
            WritePoint(out, 12 + i, p[i]);
        break;
    case 6:
        out.string(100, "AcDbOrdinateDimension");
        WritePoint(out, 13, p[1]);
        WritePoint(out, 14, p[2]);
        break;
    default:
        break;
    }
}

void WriteDimension(WriteContext& ctx, const AcDbEntity& e) {
    WriteDimensionBody(ctx, static_cast<const AcDbDimension&>(e));
}

bool ReadDimension(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& dim = static_cast<AcDbDimension&>(e);
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    dim.setNormal(normal);
    dim.setDimensionType(std::clamp(f.integer(70), 0, 255));
    dim.setDefinitionPoint(0, f.point(10));
    for (int i = 1; i <= 4; ++i)
        dim.setDefinitionPoint(i, f.point(12 + i));
    dim.setTextPosition(ent::ToWorld(normal, f.point(11)));
    if (f.has(42))
        dim.setMeasurement(f.real(42));
    dim.setDimensionText(ctx.wide(r.value(1)).c_str());
    dim.setTextRotation(DegreesToRadians(f.real(53)));
    WriteContext expected(ctx.db);
    WriteDimensionBody(expected, dim);
    if (!SameGroups(r, "AcDbDimension", expected.out, {2, 3})) {
        ctx.keepAsProxy = true;
        return true;
    }
    if (const AcDbObjectId style = ctx.recordByName(RootObject::kDimStyleTable, r.value(3)); !style.isNull())
        dim.setDimensionStyle(style);
    WithBlockNamed(ctx, r.value(2), [&dim](AcDbObjectId block) { dim.setDimBlockId(block); });
    return true;
}

// A dimension kept as read draws the block its group 2 names, its origin at the group 12 (in the
// dimension's plane), as other readers draw it.
void KeepDimension(ReadContext& ctx, const Record& r, AcDbProxyEntity& proxy) {
    Fields f;
    if (!f.gather(ctx, r))
        return;
    const AcGePoint3d position = ent::ToWorld(ent::SafeNormal(f.normal()), f.point(12));
    WithBlockNamed(ctx, r.value(2),
                   [&proxy, position](AcDbObjectId block) { proxy.setDimBlock(block, position); });
}

} // namespace

Record ModernDimension(const Record& r) {
    static constexpr const char* kMarkers[][2] = {
        {"AcDbAlignedDimension", "AcDbRotatedDimension"}, // 0: rotated, horizontal, vertical
        {"AcDbAlignedDimension", nullptr},                // 1
        {"AcDb2LineAngularDimension", nullptr},           // 2
        {"AcDbDiametricDimension", nullptr},              // 3
        {"AcDbRadialDimension", nullptr},                 // 4
        {"AcDb3PointAngularDimension", nullptr},          // 5
        {"AcDbOrdinateDimension", nullptr}};              // 6
    const auto isBody = [](int code) {
        return code == 1 || code == 2 || code == 3 || (code >= 10 && code <= 12) ||
               (code >= 20 && code <= 22) || (code >= 30 && code <= 32) || code == 41 || code == 42 ||
               code == 51 || code == 53 || (code >= 70 && code <= 72) || (code >= 210 && code <= 230);
    };
    const auto isKind = [](int code) {
        return (code >= 13 && code <= 16) || (code >= 23 && code <= 26) || (code >= 33 && code <= 36) ||
               code == 40 || code == 50 || code == 52;
    };
    Record modern;
    modern.type = r.type;
    modern.line = r.line;
    int kind = 0;
    for (const Tag& t : r.tags) {
        std::int64_t value = 0;
        if (t.code == 70 && ParseInt(t.value, value))
            kind = static_cast<int>(value & 0x0F);
    }
    const auto marker = [&](std::string_view name) { modern.tags.push_back({100, name, r.line}); };
    const auto copy = [&](auto wanted) {
        for (const Tag& t : r.tags)
            if (t.code < 1000 && wanted(t.code))
                modern.tags.push_back(t);
    };
    copy([&](int code) { return !isBody(code) && !isKind(code); });
    const auto entityAt = std::find_if(modern.tags.begin(), modern.tags.end(), [](const Tag& t) {
        return t.code != 5 && t.code != 102 && t.code != 330;
    });
    modern.tags.insert(entityAt, {100, "AcDbEntity", r.line});
    marker("AcDbDimension");
    copy(isBody);
    if (kind <= 6) {
        marker(kMarkers[kind][0]);
        copy(isKind);
        if (kMarkers[kind][1] != nullptr)
            marker(kMarkers[kind][1]);
    }
    for (const Tag& t : r.tags)
        if (t.code >= 1000)
            modern.tags.push_back(t);
    return modern;
}

namespace {

// ---- WIPEOUT: an image without a picture, its boundary in the frame's pixel coordinates (one pixel,
// centred on the origin, y down).

void WriteWipeout(WriteContext& ctx, const AcDbEntity& e) {
    const auto& wipeout = static_cast<const AcDbWipeout&>(e);
    TagWriter& out = ctx.out;
    AcGePoint3d origin;
    AcGeVector3d u, v;
    wipeout.getOrientation(origin, u, v);
    out.string(100, "AcDbWipeout");
    // Its class version, display flags, clipping and clip mode as read: the host shows every wipeout
    // clipped by its boundary.
    out.string(90, SubclassValue(wipeout, "AcDbWipeout", 90, "0"));
    WritePoint(out, 10, origin);
    out.point(11, u.x, u.y, u.z);
    out.point(12, v.x, v.y, v.z);
    out.point2d(13, 1.0, 1.0);
    out.string(340, "0");
    out.string(70, SubclassValue(wipeout, "AcDbWipeout", 70, "7")); // shown, shown when not aligned, clipped
    out.string(280, SubclassValue(wipeout, "AcDbWipeout", 280, "1"));
    out.integer(281, wipeout.brightness());
    out.integer(282, wipeout.contrast());
    out.integer(283, wipeout.fade());
    out.string(360, "0");
    const AcGePoint2dArray& clip = wipeout.clipBoundary();
    const bool rectangle = wipeout.clipBoundaryType() == AcDbRasterImage::kRect;
    out.integer(71, rectangle ? 1 : 2);
    // A polygon is written closed.
    out.integer(91, clip.length() + (rectangle || clip.isEmpty() ? 0 : 1));
    for (int i = 0; i < clip.length(); ++i)
        out.point2d(14, clip[i].x - 0.5, 0.5 - clip[i].y);
    if (!rectangle && !clip.isEmpty())
        out.point2d(14, clip[0].x - 0.5, 0.5 - clip[0].y);
    if (const std::string mode = SubclassValue(wipeout, "AcDbWipeout", 290, ""); !mode.empty())
        out.string(290, mode);
}

bool ReadWipeout(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& wipeout = static_cast<AcDbWipeout&>(e);
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    const double width = f.real(13, 1.0) > 0.0 ? f.real(13, 1.0) : 1.0;
    const double height = f.real(23, 1.0) > 0.0 ? f.real(23, 1.0) : 1.0;
    if (!wipeout.setOrientation(f.point(10), f.point(11).asVector() * width,
                                f.point(12).asVector() * height)) {
        ctx.keepAsProxy = true;
        return true;
    }
    ReadPictureAdjustments(f, wipeout);
    // Pixel coordinates of the one-pixel frame to fractions of it, y up.
    AcGePoint2dArray clip;
    if (!ReadClipVertices(ctx, r, clip))
        return false;
    for (int i = 0; i < clip.length(); ++i)
        clip[i] = AcGePoint2d(clip[i].x / width + 0.5, 0.5 - clip[i].y / height);
    const bool rectangle = f.integer(71) == 1;
    if (!rectangle && clip.length() > 1 && clip[0].isEqualTo(clip[clip.length() - 1]))
        clip.removeLast();
    wipeout.setDisplayOpt(AcDbRasterImage::kClip, true);
    if (wipeout.setClipBoundary(rectangle ? AcDbRasterImage::kRect : AcDbRasterImage::kPoly, clip) !=
        Acad::eOk)
        ctx.keepAsProxy = true;
    KeepSubclassGroups(
        ctx, r, "AcDbWipeout",
        [](int code) { return code == 90 || code == 70 || code == 280 || code == 290; }, wipeout);
    return true;
}

// ---- ACAD_TABLE: the table's grid and texts, and an anonymous block "*T<n>" with its graphics (made
// for the file; a table read back makes it anew, so the read block is dropped).

AcDbObjectId StandardTableStyle(WriteContext& ctx) {
    const auto* styles = AcDbDictionary::cast(ObjectOf(ctx.db.tableStyleDictionaryId()));
    AcDbObjectId id;
    if (styles == nullptr || styles->getAt(L"Standard", id) != Acad::eOk)
        return AcDbObjectId::kNull;
    return id;
}

void WriteTableBody(WriteContext& ctx, const AcDbTable& table) {
    TagWriter& out = ctx.out;
    const WriteContext::MadeBlock* block = ctx.madeBlockOf(table.objectId());
    out.string(100, "AcDbBlockReference");
    ctx.text(2, block != nullptr ? block->name.c_str() : L"");
    WritePoint(out, 10, table.position());
    WriteNormal(out, table.normal());
    out.string(100, "AcDbTable");
    out.integer(280, 0);
    if (const AcDbObjectId style = StandardTableStyle(ctx); !style.isNull())
        ctx.handle(342, style);
    out.hex(343, block != nullptr ? block->handle : 0);
    const AcGeVector3d direction = table.direction();
    out.point(11, direction.x, direction.y, direction.z);
    out.integer(90, 22);
    out.integer(91, table.numRows());
    out.integer(92, table.numColumns());
    out.integer(93, 0);
    out.integer(94, 0);
    out.integer(95, 0);
    out.integer(96, 0);
    for (Adesk::UInt32 row = 0; row < table.numRows(); ++row)
        out.real(141, table.rowHeight(row));
    for (Adesk::UInt32 column = 0; column < table.numColumns(); ++column)
        out.real(142, table.columnWidth(column));
    for (Adesk::UInt32 row = 0; row < table.numRows(); ++row)
        for (Adesk::UInt32 column = 0; column < table.numColumns(); ++column) {
            out.integer(171, 1); // a text cell
            out.integer(172, 0);
            out.integer(173, 0);
            out.integer(174, 0);
            out.integer(175, 1);
            out.integer(176, 1);
            out.integer(91, 0);
            out.integer(178, 0);
            out.real(145, 0.0);
            out.real(140, table.textHeight());
            ctx.text(1, table.textString(row, column));
        }
}

void WriteTable(WriteContext& ctx, const AcDbEntity& e) {
    WriteTableBody(ctx, static_cast<const AcDbTable&>(e));
}

bool ReadTable(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& table = static_cast<AcDbTable&>(e);
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    const int rows = std::max(0, f.integer(91)), columns = std::max(0, f.integer(92));
    if (static_cast<std::size_t>(rows) > AcDbTable::kMaxCells ||
        static_cast<std::size_t>(columns) > AcDbTable::kMaxCells ||
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) > AcDbTable::kMaxCells ||
        table.setSize(static_cast<Adesk::UInt32>(rows), static_cast<Adesk::UInt32>(columns)) != Acad::eOk) {
        ctx.keepAsProxy = true;
        return true;
    }
    table.setPosition(f.point(10));
    table.setNormal(ent::SafeNormal(f.normal()));
    if (const AcGeVector3d direction = f.point(11).asVector(); !direction.isZeroLength())
        table.setDirection(direction);
    Adesk::UInt32 row = 0, column = 0, cell = 0;
    bool inCell = false;
    for (const Tag& t : r.tags) {
        double value = 0.0;
        if ((t.code == 141 || t.code == 142) && !ctx.real(t, value))
            return false;
        if (t.code == 141 && row < table.numRows())
            table.setRowHeight(row++, value);
        else if (t.code == 142 && column < table.numColumns())
            table.setColumnWidth(column++, value);
        else if (t.code == 171)
            inCell = true;
        else if (t.code == 140 && inCell && cell == 0 && ctx.real(t, value))
            table.setTextHeight(value);
        else if (t.code == 1 && inCell && columns > 0 && cell < table.numRows() * table.numColumns()) {
            table.setTextString(cell / table.numColumns(), cell % table.numColumns(),
                                ctx.wide(t.value).c_str());
            ++cell;
            inCell = false;
        }
    }
    if (ctx.failed())
        return false;
    WriteContext expected(ctx.db);
    WriteTableBody(expected, table);
    if (!SameGroups(r, "AcDbBlockReference", expected.out, {2, 342, 343})) {
        ctx.keepAsProxy = true;
        return true;
    }
    // The graphics block is made anew at each save.
    WithBlockNamed(ctx, r.value(2), [](AcDbObjectId blockId) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk)
            return;
        if (block->isAnonymous())
            block->erase();
        block->close();
    });
    return true;
}

constexpr EntityCodec kCodecs[] = {
    {"DIMENSION", &ClassOf<AcDbDimension>, &CreateEntity<AcDbDimension>, &ReadDimension, &WriteDimension,
     &KeepDimension},
    {"LEADER", &ClassOf<AcDbLeader>, &CreateEntity<AcDbLeader>, &ReadLeader, &WriteLeader},
    {"WIPEOUT", &ClassOf<AcDbWipeout>, &CreateEntity<AcDbWipeout>, &ReadWipeout, &WriteWipeout},
    {"ACAD_TABLE", &ClassOf<AcDbTable>, &CreateEntity<AcDbTable>, &ReadTable, &WriteTable},
};

} // namespace

std::span<const EntityCodec> AnnotationCodecs() {
    return kCodecs;
}

} // namespace host::dxf
