#include "host/db/dxf/old_viewport_data.h"

#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/viewport.h"

#include <string>
#include <vector>

namespace host::dxf {
namespace {

constexpr std::string_view kMarker = "AcDbViewport";

// The values of "MVIEW" by kind, each in the order given.
struct MviewValues {
    std::vector<AcGeVector3d> points; // target, direction
    // Twist, height, centre x and y, lens length, front and back clip; snap angle, snap base x and
    // y, snap spacing x and y, grid spacing x and y.
    std::vector<std::string_view> reals;
    // Version, view mode, circle zoom, fast zoom, UCS icon, snap, grid, snap style, snap isopair,
    // hide plot.
    std::vector<std::string_view> integers;
    std::vector<std::string_view> frozenLayers;
};

// The values of the "ACAD" extended data that starts with "MVIEW"; false when the record gives none.
bool GatherMview(const Record& r, MviewValues& values) {
    std::size_t from = 0;
    while (from + 1 < r.tags.size() && !(r.tags[from].code == 1001 && r.tags[from].value == "ACAD" &&
                                         r.tags[from + 1].code == 1000 && r.tags[from + 1].value == "MVIEW"))
        ++from;
    if (from + 1 >= r.tags.size())
        return false;
    for (std::size_t i = from + 2; i < r.tags.size() && r.tags[i].code != 1001; ++i) {
        const Tag& t = r.tags[i];
        if (t.code == 1040) {
            values.reals.push_back(t.value);
        } else if (t.code == 1070) {
            values.integers.push_back(t.value);
        } else if (t.code == 1003) {
            values.frozenLayers.push_back(t.value);
        } else if (t.code == 1010 && i + 2 < r.tags.size() && r.tags[i + 1].code == 1020 &&
                   r.tags[i + 2].code == 1030) {
            AcGeVector3d p;
            ParseDouble(t.value, p.x);
            ParseDouble(r.tags[i + 1].value, p.y);
            ParseDouble(r.tags[i + 2].value, p.z);
            values.points.push_back(p);
            i += 2;
        }
    }
    return true;
}

double RealOf(std::string_view text) {
    double value = 0.0;
    ParseDouble(text, value);
    return value;
}

std::int64_t IntegerOf(std::string_view text) {
    std::int64_t value = 0;
    ParseInt(text, value);
    return value;
}

// The flags of the modern form (90) the settings of "MVIEW" give: the view mode (perspective,
// clipping, UCS follow), the UCS icon shown and at the origin, fast zoom, snap, grid, isometric snap
// and its plane, hide plot; 32768, which the modern form always sets.
std::int64_t ModernFlags(const std::vector<std::string_view>& integers) {
    const auto value = [&](std::size_t i) { return i < integers.size() ? IntegerOf(integers[i]) : 0; };
    const std::int64_t ucsIcon = value(4), isopair = value(8);
    return 0x8000 | (value(1) & 0x1F) | ((ucsIcon & 1) != 0 ? 0x20 : 0) | ((ucsIcon & 2) != 0 ? 0x40 : 0) |
           (value(3) != 0 ? 0x80 : 0) | (value(5) != 0 ? 0x100 : 0) | (value(6) != 0 ? 0x200 : 0) |
           (value(7) != 0 ? 0x400 : 0) |
           (isopair == 1   ? 0x1000
            : isopair == 2 ? 0x2000
                           : 0) |
           (value(9) != 0 ? 0x800 : 0);
}

} // namespace

void ReadOldViewportData(ReadContext& ctx, const Record& r, AcDbViewport& viewport) {
    if (r.has(68))
        KeepGroup(viewport, kMarker, 68, r.value(68));
    MviewValues values;
    if (!GatherMview(r, values))
        return;
    if (values.points.size() >= 2) {
        viewport.setViewTarget(AcGePoint3d::kOrigin + values.points[0]);
        if (!values.points[1].isZeroLength())
            viewport.setViewDirection(values.points[1]);
    }
    const std::vector<std::string_view>& reals = values.reals;
    if (reals.size() >= 5) {
        viewport.setTwistAngle(DegreesToRadians(RealOf(reals[0])));
        if (RealOf(reals[1]) > 0.0)
            viewport.setViewHeight(RealOf(reals[1]));
        viewport.setViewCenter(AcGePoint2d(RealOf(reals[2]), RealOf(reals[3])));
        if (RealOf(reals[4]) > 0.0)
            viewport.setLensLength(RealOf(reals[4]));
    }
    // The settings the host does not model, in the groups of the modern form, as read.
    constexpr int kRealCodes[] = {43, 44, 50, 13, 23, 14, 24, 15, 25}; // from the sixth real on
    for (std::size_t i = 0; i < std::size(kRealCodes) && 5 + i < reals.size(); ++i)
        KeepGroup(viewport, kMarker, kRealCodes[i], reals[5 + i]);
    if (values.integers.size() >= 3)
        KeepGroup(viewport, kMarker, 72, values.integers[2]);
    if (values.integers.size() >= 5)
        KeepGroup(viewport, kMarker, 74, values.integers[4]);
    if (values.integers.size() >= 2)
        KeepGroup(viewport, kMarker, 90, std::to_string(ModernFlags(values.integers)));
    AcDbObjectIdArray frozen;
    for (std::string_view name : values.frozenLayers)
        if (const AcDbObjectId layer = ctx.ensureLayer(name);
            !layer.isNull() && frozen.length() < static_cast<int>(AcDbViewport::kMaxFrozenLayers))
            frozen.append(layer);
    if (!frozen.isEmpty())
        viewport.freezeLayersInViewport(frozen);
    // "MVIEW" is dropped from the extended data: the modern form holds it all.
    const DxfTagList& groups = viewport.xDataGroups();
    std::size_t from = 0;
    while (from + 1 < groups.size() && !(groups[from].code == 1001 && groups[from].value == "ACAD" &&
                                         groups[from + 1].code == 1000 && groups[from + 1].value == "MVIEW"))
        ++from;
    if (from + 1 >= groups.size())
        return;
    std::size_t end = from + 1;
    while (end < groups.size() && groups[end].code != 1001)
        ++end;
    DxfTagList kept(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(from));
    kept.insert(kept.end(), groups.begin() + static_cast<std::ptrdiff_t>(end), groups.end());
    viewport.setXDataGroups(std::move(kept));
}

} // namespace host::dxf
