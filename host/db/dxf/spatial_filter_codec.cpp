// SPATIAL_FILTER: the clip of a block reference, inverted clips included.

#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/object_codecs.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"

#include <algorithm>
#include <vector>

namespace host::dxf {
namespace {

constexpr const char* kInvertedSection = "ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const char* kCompareSection = "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
constexpr const ACHAR* kRoundtripName = L"ACAD_XREC_ROUNDTRIP";

// The points of an xrecord section: the 10 groups after "102 <section>" up to the next 102.
AcGePoint2dArray SectionPoints(const AcDbXrecord& xrecord, const char* section) {
    const std::wstring marker(section, section + std::char_traits<char>::length(section));
    AcGePoint2dArray points;
    bool inside = false;
    for (const AcDbXrecord::Item& item : xrecord.items()) {
        if (item.code == 102)
            inside = item.text == marker;
        else if (inside && item.code == 10 && points.length() < AcDbSpatialFilter::kMaxBoundaryPoints)
            points.append(AcGePoint2d(item.values[0], item.values[1]));
    }
    return points;
}

// An inverted clip written the platform's way: the boundary that hides comes from the round-trip
// xrecord, the filter becomes inverted, and the xrecord (with the extension dictionary, when that
// is left empty) goes, since the writer makes it again from the filter.
void ApplyInvertedClip(AcDbSpatialFilter& filter) {
    const auto* dictionary = AcDbDictionary::cast(ObjectOf(filter.extensionDictionary()));
    AcDbObjectId recordId;
    if (dictionary == nullptr || dictionary->getAt(kRoundtripName, recordId) != Acad::eOk)
        return;
    const auto* xrecord = AcDbXrecord::cast(ObjectOf(recordId));
    const AcGePoint2dArray hole =
        xrecord != nullptr ? SectionPoints(*xrecord, kInvertedSection) : AcGePoint2dArray();
    AcDbSpatialFilter* opened = nullptr;
    if (hole.length() < 2 || acdbOpenObject(opened, filter.objectId(), AcDb::kForWrite) != Acad::eOk)
        return;
    AcGePoint2dArray points;
    AcGeVector3d normal;
    double elevation = 0.0, front = 0.0, back = 0.0;
    Adesk::Boolean enabled = true;
    opened->getDefinition(points, normal, elevation, front, back, enabled);
    if (opened->setDefinition(hole, normal, elevation, front, back, enabled) == Acad::eOk)
        opened->setInverted(true);
    opened->close();
    if (!filter.isInverted())
        return;
    AcDbDictionary* writable = nullptr;
    if (acdbOpenObject(writable, filter.extensionDictionary(), AcDb::kForWrite) != Acad::eOk)
        return;
    writable->remove(kRoundtripName);
    const bool empty = writable->numEntries() == 0;
    writable->close();
    AcDbXrecord* removed = nullptr;
    if (acdbOpenObject(removed, recordId, AcDb::kForWrite) == Acad::eOk) {
        removed->erase();
        removed->close();
    }
    if (empty && acdbOpenObject(opened, filter.objectId(), AcDb::kForWrite) == Acad::eOk) {
        opened->releaseExtensionDictionary();
        opened->close();
    }
}

// The box of the clipped reference's block contents in the clip frame, joined with the boundary and
// grown by a tenth on each side: the outer frame of an inverted clip. Without a reference, the
// boundary's own box grown so.
AcGePoint2dArray OuterFrame(const AcDbSpatialFilter& filter, const AcGePoint2dArray& hole) {
    AcDbExtents box;
    for (int i = 0; i < hole.length(); ++i)
        box.addPoint(AcGePoint3d(hole[i].x, hole[i].y, 0.0));
    // filter -> "ACAD_FILTER" dictionary -> extension dictionary -> reference
    const AcDbObject* filters = ObjectOf(filter.ownerId());
    const AcDbObject* xdict = filters != nullptr ? ObjectOf(filters->ownerId()) : nullptr;
    const auto* ref = xdict != nullptr ? AcDbBlockReference::cast(ObjectOf(xdict->ownerId())) : nullptr;
    const auto* block =
        ref != nullptr ? AcDbBlockTableRecord::cast(ObjectOf(ref->blockTableRecord())) : nullptr;
    if (block != nullptr) {
        AcGeMatrix3d toFrame;
        filter.getClipBoundaryXform(toFrame);
        toFrame = toFrame.inverse();
        for (AcDbObjectId id : block->entityIds()) {
            const auto* entity = AcDbEntity::cast(ObjectOf(id));
            AcDbExtents part;
            if (entity != nullptr && !id.isErased() && entity->getGeomExtents(part) == Acad::eOk) {
                part.transformBy(toFrame);
                box.addExt(part);
            }
        }
    }
    const AcGePoint3d low = box.minPoint(), high = box.maxPoint();
    const double dx = std::max(high.x - low.x, 1.0) / 10.0, dy = std::max(high.y - low.y, 1.0) / 10.0;
    AcGePoint2dArray frame;
    frame.append(AcGePoint2d(low.x - dx, low.y - dy));
    frame.append(AcGePoint2d(high.x + dx, high.y + dy));
    return frame;
}

void WriteFilterBody(WriteContext& ctx, const AcDbSpatialFilter& filter, const AcGePoint2dArray& points) {
    TagWriter& out = ctx.out;
    out.string(100, "AcDbSpatialFilter");
    AcGePoint2dArray ignored;
    AcGeVector3d normal;
    double elevation = 0.0, front = 0.0, back = 0.0;
    Adesk::Boolean enabled = true;
    filter.getDefinition(ignored, normal, elevation, front, back, enabled);
    out.integer(70, points.length());
    for (int i = 0; i < points.length(); ++i)
        out.point2d(10, points[i].x, points[i].y);
    out.point(210, normal.x, normal.y, normal.z);
    out.point(11, 0.0, 0.0, elevation);
    out.integer(71, enabled ? 1 : 0);
    out.integer(72, front != 0.0 ? 1 : 0);
    if (front != 0.0)
        out.exact(40, front);
    out.integer(73, back != 0.0 ? 1 : 0);
    if (back != 0.0)
        out.exact(41, back);
    AcGeMatrix3d inverseBlock, boundary;
    filter.getOriginalInverseBlockXform(inverseBlock);
    filter.getClipBoundaryXform(boundary);
    for (const AcGeMatrix3d* m : {&inverseBlock, &boundary})
        for (unsigned row = 0; row < 3; ++row)
            for (unsigned column = 0; column < 4; ++column)
                out.exact(40, (*m)(row, column));
}

void WriteSection(TagWriter& out, const char* section, const AcGePoint2dArray& points) {
    out.string(102, section);
    for (int i = 0; i < points.length(); ++i)
        out.point(10, points[i].x, points[i].y, 0.0);
}

void AppendClosed(AcGePoint2dArray& to, const AcGePoint2dArray& ring) {
    for (int i = 0; i < ring.length(); ++i)
        to.append(ring[i]);
    if (ring.length() > 0)
        to.append(ring[0]);
}

AcGePoint2dArray Corners(const AcGePoint2dArray& rectangle) {
    const AcGePoint2d& a = rectangle[0];
    const AcGePoint2d& b = rectangle[1];
    AcGePoint2dArray corners;
    for (const AcGePoint2d& p : {a, AcGePoint2d(b.x, a.y), b, AcGePoint2d(a.x, b.y)})
        corners.append(p);
    return corners;
}

} // namespace

// The groups are read in order: code 40 is the front clip distance after 72 = 1, then the entries
// of two 3x4 matrices (rows of the inverse block transform, then of the boundary transform).
bool ReadSpatialFilter(ReadContext& ctx, const Record& r, AcDbSpatialFilter& filter) {
    AcGePoint2dArray points;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    AcGePoint3d origin;
    int enabled = 1, frontOn = 0, backOn = 0;
    double front = 0.0, back = 0.0, x = 0.0;
    std::vector<double> matrices;
    bool afterFront = false;
    for (const Tag& t : r.tags) {
        double v = 0.0;
        int i = 0;
        switch (t.code) {
        case 10:
        case 20:
        case 11:
        case 21:
        case 31:
        case 41:
        case 210:
        case 220:
        case 230:
            if (!ctx.real(t, v))
                return false;
            if (t.code == 10)
                x = v;
            else if (t.code == 20 && points.length() < AcDbSpatialFilter::kMaxBoundaryPoints)
                points.append(AcGePoint2d(x, v));
            else if (t.code == 41)
                back = v;
            else if (t.code >= 210)
                SetAxis(normal, (t.code - 210) / 10, v);
            else
                SetAxis(origin, (t.code - 11) / 10, v);
            break;
        case 40:
            if (!ctx.real(t, v))
                return false;
            if (frontOn != 0 && !afterFront) {
                front = v;
                afterFront = true;
            } else if (matrices.size() < 24) {
                matrices.push_back(v);
            }
            break;
        case 71:
        case 72:
        case 73:
            if (!ctx.integer(t, i))
                return false;
            (t.code == 71 ? enabled : t.code == 72 ? frontOn : backOn) = i;
            break;
        default:
            break;
        }
    }
    if (filter.setDefinition(points, normal.length() > 0.0 ? normal : AcGeVector3d::kZAxis, origin.z,
                             frontOn != 0 ? front : 0.0, backOn != 0 ? back : 0.0, enabled != 0) != Acad::eOk)
        ctx.warnings.push_back("line " + std::to_string(r.line) +
                               ": a spatial filter without a usable boundary");
    if (matrices.size() == 24) {
        AcGeMatrix3d inverseBlock, boundary;
        for (unsigned row = 0; row < 3; ++row)
            for (unsigned column = 0; column < 4; ++column) {
                inverseBlock(row, column) = matrices[row * 4 + column];
                boundary(row, column) = matrices[12 + row * 4 + column];
            }
        filter.setOriginalInverseBlockXform(inverseBlock);
        filter.setClipBoundaryXform(boundary);
    }
    // The extension dictionary is linked only at the end of the file.
    ctx.finishing.push_back([&filter] { ApplyInvertedClip(filter); });
    return true;
}

void WriteSpatialFilter(WriteContext& ctx, const AcDbSpatialFilter& filter) {
    if (!filter.isInverted()) {
        WriteObjectHead(ctx, filter, "SPATIAL_FILTER", "AcDbFilter");
        AcGePoint2dArray points;
        AcGeVector3d normal;
        double elevation = 0.0, front = 0.0, back = 0.0;
        Adesk::Boolean enabled = true;
        filter.getDefinition(points, normal, elevation, front, back, enabled);
        WriteFilterBody(ctx, filter, points);
        return;
    }
    const AcGePoint2dArray hole = filter.boundary();
    const AcGePoint2dArray outer = OuterFrame(filter, hole);
    const AcDbObjectId xdict = filter.extensionDictionary();
    if (!xdict.isNull() && !xdict.isErased()) {
        // The dictionary, written after the filter, carries the round-trip xrecord.
        WriteObjectHead(ctx, filter, "SPATIAL_FILTER", "AcDbFilter");
        WriteFilterBody(ctx, filter, outer);
        return;
    }
    TagWriter& out = ctx.out;
    const std::uint64_t dictionaryHandle = ctx.newHandle(), recordHandle = ctx.newHandle();
    out.string(0, "SPATIAL_FILTER");
    ctx.handle(5, filter.objectId());
    out.string(102, "{ACAD_XDICTIONARY");
    out.hex(360, dictionaryHandle);
    out.string(102, "}");
    ctx.handle(330, filter.ownerId());
    out.string(100, "AcDbFilter");
    WriteFilterBody(ctx, filter, outer);
    out.string(0, "DICTIONARY");
    out.hex(5, dictionaryHandle);
    ctx.handle(330, filter.objectId());
    out.string(100, "AcDbDictionary");
    out.integer(280, 1);
    out.integer(281, 1);
    out.string(3, kRoundtripRecordName);
    out.hex(350, recordHandle);
    WriteInvertedClipRecord(ctx, filter, recordHandle, dictionaryHandle);
}

const AcDbSpatialFilter* InvertedFilterOwning(AcDbObjectId dictionaryId) {
    const AcDbObject* dictionary = ObjectOf(dictionaryId);
    const auto* filter =
        dictionary != nullptr ? AcDbSpatialFilter::cast(ObjectOf(dictionary->ownerId())) : nullptr;
    return filter != nullptr && filter->isInverted() && filter->extensionDictionary() == dictionaryId
               ? filter
               : nullptr;
}

void WriteInvertedClipRecord(WriteContext& ctx, const AcDbSpatialFilter& filter, std::uint64_t handle,
                             std::uint64_t ownerHandle) {
    TagWriter& out = ctx.out;
    out.string(0, "XRECORD");
    out.hex(5, handle);
    out.hex(330, ownerHandle);
    out.string(100, "AcDbXrecord");
    out.integer(280, 1);
    const AcGePoint2dArray hole = filter.boundary();
    WriteSection(out, kInvertedSection, hole);
    // The outer frame and the hidden area together, each closed.
    AcGePoint2dArray both;
    AppendClosed(both, Corners(OuterFrame(filter, hole)));
    AppendClosed(both, hole);
    WriteSection(out, kCompareSection, both);
}

} // namespace host::dxf
