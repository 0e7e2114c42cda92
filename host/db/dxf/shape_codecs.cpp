// ELLIPSE, POINT, SOLID, VIEWPORT, IMAGE and SPLINE.

#include "host/db/block_table.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/image_groups.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/old_viewport_data.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/point.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/viewport.h"
#include "host/db/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace host::dxf {
namespace {

void WriteNormal(WriteContext& ctx, const AcGeVector3d& normal) {
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        ctx.out.point(210, normal.x, normal.y, normal.z);
}

// A record whose values are out of range is mended into the same ellipse where there is one (a
// normal off square to the major axis is squared, as the minor axis is square to both; a ratio
// above 1 swaps the axes, as other readers do) and kept as read otherwise (a zero axis, a ratio of 0
// or below, which readers take apart, a minor axis too long for a double). Each case is noted.
bool ReadEllipse(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    AcGeVector3d normal = ent::SafeNormal(f.normal());
    AcGeVector3d major = f.point(11).asVector();
    double ratio = f.real(40, 1.0), start = f.real(41), end = f.real(42, kTwoPi);
    const auto keep = [&](const std::string& what) {
        ctx.noteValue(r, "椭圆", what + "：按原样保留，不绘制");
        ctx.keepAsProxy = true;
        return true;
    };
    if (major.isZeroLength())
        return keep("的长轴长度为 0");
    if (ratio <= 0.0)
        return keep("的短轴与长轴之比为 " + FormatDouble(ratio));
    if (const double along = normal.dotProduct(major.normal()); std::abs(along) > 1e-6) {
        const AcGeVector3d square = normal - major.normal() * along;
        if (square.isZeroLength())
            return keep("的法向与长轴平行");
        normal = square.normal();
        ctx.noteValue(r, "椭圆", "的法向与长轴不垂直：已改为与长轴垂直，图形不变");
    }
    if (ratio > 1.0) {
        // The minor axis becomes the major one; a parameter a quarter turn on gives the same point.
        const AcGeVector3d minor = normal.crossProduct(major) * ratio;
        if (!std::isfinite(minor.x) || !std::isfinite(minor.y) || !std::isfinite(minor.z))
            return keep("的短轴与长轴之比大于 1（" + FormatDouble(ratio) + "），短轴长度超出数值范围");
        ctx.noteValue(r, "椭圆",
                      "的短轴与长轴之比大于 1（" + FormatDouble(ratio) + "）：已交换长轴与短轴，图形不变");
        major = minor;
        ratio = 1.0 / ratio;
        if (std::abs(end - start) < kTwoPi - 1e-12) {
            start -= std::numbers::pi / 2.0;
            end -= std::numbers::pi / 2.0;
        }
    }
    if (static_cast<AcDbEllipse&>(e).set(f.point(10), normal, major, ratio, start, end) != Acad::eOk)
        return keep("的数值超出范围");
    return true;
}

void WriteEllipse(WriteContext& ctx, const AcDbEntity& e) {
    const auto& ellipse = static_cast<const AcDbEllipse&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbEllipse");
    const AcGePoint3d c = ellipse.center();
    const AcGeVector3d major = ellipse.majorAxis();
    out.point(10, c.x, c.y, c.z);
    out.point(11, major.x, major.y, major.z);
    WriteNormal(ctx, ellipse.normal());
    out.real(40, ellipse.radiusRatio());
    out.real(41, ellipse.startAngle());
    out.real(42, ellipse.endAngle());
}

bool ReadPoint(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& point = static_cast<AcDbPoint&>(e);
    point.setPosition(f.point(10));
    point.setNormal(ent::SafeNormal(f.normal()));
    point.setThickness(f.real(39));
    point.setEcsRotation(DegreesToRadians(f.real(50)));
    return true;
}

void WritePoint(WriteContext& ctx, const AcDbEntity& e) {
    const auto& point = static_cast<const AcDbPoint&>(e);
    ctx.out.string(100, "AcDbPoint");
    const AcGePoint3d p = point.position();
    ctx.out.point(10, p.x, p.y, p.z);
    if (point.thickness() != 0.0)
        ctx.out.real(39, point.thickness());
    WriteNormal(ctx, point.normal());
    if (point.ecsRotation() != 0.0)
        ctx.out.real(50, RadiansToDegrees(point.ecsRotation()));
}

// Corners are in the solid's plane system; a missing fourth corner repeats the third.
bool ReadSolid(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& solid = static_cast<AcDbSolid&>(e);
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    solid.setNormal(normal);
    solid.setThickness(f.real(39));
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        const int code = 10 + (i == 3 && !f.has(13) ? 2 : i);
        solid.setPointAt(i, ent::ToWorld(normal, f.point(code)));
    }
    return true;
}

void WriteSolid(WriteContext& ctx, const AcDbEntity& e) {
    const auto& solid = static_cast<const AcDbSolid&>(e);
    ctx.out.string(100, "AcDbTrace");
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        solid.getPointAt(i, p);
        p = PlanePoint(solid.normal(), p);
        ctx.out.point(10 + i, p.x, p.y, p.z);
    }
    if (solid.thickness() != 0.0)
        ctx.out.real(39, solid.thickness());
    WriteNormal(ctx, solid.normal());
}

// The codes of a viewport's groups the host models (its place, size, view, frozen layers, clip).
bool IsModelledViewportCode(int code) {
    switch (code) {
    case 10:
    case 20:
    case 30:
    case 40:
    case 41:
    case 69:
    case 12:
    case 22:
    case 16:
    case 26:
    case 36:
    case 17:
    case 27:
    case 37:
    case 42:
    case 45:
    case 51:
    case 331:
    case 341:
    case 340:
        return true;
    default:
        return false;
    }
}

bool ReadViewport(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& viewport = static_cast<AcDbViewport&>(e);
    viewport.setCenterPoint(f.point(10));
    viewport.setWidth(std::max(0.0, f.real(40)));
    viewport.setHeight(std::max(0.0, f.real(41)));
    viewport.setViewCenter(AcGePoint2d(f.real(12), f.real(22)));
    if (f.real(45) > 0.0)
        viewport.setViewHeight(f.real(45));
    viewport.setViewTarget(f.point(17));
    const AcGeVector3d direction =
        f.has(16) || f.has(26) || f.has(36) ? f.point(16).asVector() : AcGeVector3d::kZAxis;
    viewport.setViewDirection(direction.length() > 0.0 ? direction : AcGeVector3d::kZAxis);
    viewport.setTwistAngle(DegreesToRadians(f.real(51)));
    if (f.real(42) > 0.0)
        viewport.setLensLength(f.real(42));
    viewport.setNumber(f.integer(69, -1));
    if (f.integer(68, 1) == 0)
        viewport.setOff();
    else
        viewport.setOn();
    AcDbObjectIdArray frozen;
    for (const Tag& t : r.tags) {
        if (t.code == 331 || t.code == 341) {
            if (const AcDbObjectId id = ctx.idOf(t.value);
                !id.isNull() && frozen.length() < static_cast<int>(AcDbViewport::kMaxFrozenLayers))
                frozen.append(id);
        }
    }
    if (!frozen.isEmpty())
        viewport.freezeLayersInViewport(frozen);
    if (const AcDbObjectId clip = ctx.idOf(r.value(340)); !clip.isNull()) {
        viewport.setNonRectClipEntityId(clip);
        if ((f.integer(90) & 0x10000) != 0)
            viewport.setNonRectClipOn();
    }
    // The view's settings the host does not model (snap, grid, clipping planes, UCS, render and
    // shade modes, lighting, status and flags beyond what the host models) are kept as read.
    KeepSubclassGroups(
        ctx, r, "AcDbViewport", [](int code) { return !IsModelledViewportCode(code); }, viewport);
    // A record without its marker (R12's) in the modern form.
    if (std::none_of(r.tags.begin(), r.tags.end(),
                     [](const Tag& t) { return t.code == 100 && t.value == "AcDbViewport"; }))
        ReadOldViewportData(ctx, r, viewport);
    return true;
}

// The id as read; one the drawing gave none is 1 when it is its layout's own viewport
// (host::OverallViewport), so that it is read back as such, and 2 otherwise.
int NumberToWrite(const AcDbViewport& viewport) {
    if (viewport.number() > 0)
        return viewport.number();
    const auto* space = AcDbBlockTableRecord::cast(ObjectOf(viewport.ownerId()));
    const auto* layout = space != nullptr ? AcDbLayout::cast(ObjectOf(space->getLayoutId())) : nullptr;
    return layout != nullptr && !viewport.objectId().isNull() &&
                   OverallViewport(*layout) == viewport.objectId()
               ? 1
               : 2;
}

void WriteViewport(WriteContext& ctx, const AcDbEntity& e) {
    const auto& viewport = static_cast<const AcDbViewport&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbViewport");
    // The settings kept as read, else the host's defaults; those left over follow the others.
    DxfTagList kept = SubclassGroups(viewport, "AcDbViewport");
    const auto setting = [&](int code, const char* fallback) {
        const auto found =
            std::find_if(kept.begin(), kept.end(), [code](const DxfTag& t) { return t.code == code; });
        std::string value = found != kept.end() ? found->value : fallback;
        if (found != kept.end())
            kept.erase(found);
        return value;
    };
    const auto write = [&](std::initializer_list<std::pair<int, const char*>> groups) {
        for (const auto& [code, fallback] : groups)
            ctx.raw({{code, setting(code, fallback)}});
    };
    const AcGePoint3d c = viewport.centerPoint();
    out.point(10, c.x, c.y, c.z);
    out.real(40, viewport.width());
    out.real(41, viewport.height());
    // The status as read (its place in the stack of viewports) while it agrees with on or off.
    std::int64_t status = 0;
    ParseInt(setting(68, ""), status);
    out.integer(68,
                static_cast<int>(viewport.isOn() ? (status > 0 ? status : 1) : (status <= 0 ? status : 0)));
    out.integer(69, NumberToWrite(viewport));
    out.point2d(12, viewport.viewCenter().x, viewport.viewCenter().y);
    write({{13, "0"}, {23, "0"}, {14, "10"}, {24, "10"}, {15, "10"}, {25, "10"}});
    const AcGeVector3d d = viewport.viewDirection();
    out.point(16, d.x, d.y, d.z);
    const AcGePoint3d t = viewport.viewTarget();
    out.point(17, t.x, t.y, t.z);
    out.real(42, viewport.lensLength());
    write({{43, "0"}, {44, "0"}});
    out.real(45, viewport.viewHeight());
    write({{50, "0"}});
    out.real(51, RadiansToDegrees(viewport.twistAngle()));
    write({{72, "1000"}});
    AcDbObjectIdArray frozen;
    viewport.getFrozenLayerList(frozen);
    for (int i = 0; i < frozen.length(); ++i)
        ctx.handle(331, frozen[i]);
    std::int64_t flags = 32864;
    ParseInt(setting(90, "32864"), flags);
    out.integer(90, static_cast<int>((flags & ~0x10000) | (viewport.isNonRectClipOn() ? 0x10000 : 0)));
    if (!viewport.nonRectClipEntityId().isNull())
        ctx.handle(340, viewport.nonRectClipEntityId());
    write({{1, ""},
           {281, "0"},
           {71, "1"},
           {74, "0"},
           {110, "0"},
           {120, "0"},
           {130, "0"},
           {111, "1"},
           {121, "0"},
           {131, "0"},
           {112, "0"},
           {122, "1"},
           {132, "0"},
           {79, "0"},
           {146, "0"},
           {170, "0"}});
    ctx.raw(kept);
}

// The edge vectors in the file are one pixel long; the entity keeps the full edges.
bool ReadImage(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& image = static_cast<AcDbRasterImage&>(e);
    const double width = f.real(13, 1.0) > 0.0 ? f.real(13, 1.0) : 1.0;
    const double height = f.real(23, 1.0) > 0.0 ? f.real(23, 1.0) : 1.0;
    image.setOrientation(f.point(10), f.point(11).asVector() * width, f.point(12).asVector() * height);
    if (const AcDbObjectId definition = ctx.idOf(r.value(340)); !definition.isNull())
        image.setImageDefId(definition);
    const int display = f.integer(70, 1);
    image.setDisplayOpt(AcDbRasterImage::kShow, (display & 1) != 0);
    image.setDisplayOpt(AcDbRasterImage::kShowUnAligned, (display & 2) != 0);
    image.setDisplayOpt(AcDbRasterImage::kTransparent, (display & 8) != 0);
    ReadPictureAdjustments(f, image);
    AcGePoint2dArray clip;
    if (!ReadClipVertices(ctx, r, clip))
        return false;
    const int clipType = f.integer(71);
    if ((clipType == 1 || clipType == 2) && clip.length() >= 2) {
        image.setClipBoundary(clipType == 1 ? AcDbRasterImage::kRect : AcDbRasterImage::kPoly, clip);
        image.setDisplayOpt(AcDbRasterImage::kClip, (display & 4) != 0 && f.integer(280) != 0);
    }
    for (const Tag& t : r.tags)
        if (t.code == 290) // clip mode: 1 shows what lies outside the boundary
            image.setClipInverted(t.value.find('1') != std::string_view::npos);
    // The class version and the reactor the definition follows the image by are kept as read.
    KeepSubclassGroups(
        ctx, r, "AcDbRasterImage", [](int code) { return code == 90 || code == 360; }, image);
    return true;
}

void WriteImage(WriteContext& ctx, const AcDbEntity& e) {
    const auto& image = static_cast<const AcDbRasterImage&>(e);
    TagWriter& out = ctx.out;
    AcGePoint3d origin;
    AcGeVector3d u, v;
    image.getOrientation(origin, u, v);
    AcGeVector2d pixels = image.imageSize();
    if (pixels.x <= 0.0 || pixels.y <= 0.0)
        pixels = AcGeVector2d(1.0, 1.0);
    out.string(100, "AcDbRasterImage");
    const DxfTagList kept = SubclassGroups(image, "AcDbRasterImage");
    const auto keptValue = [&kept](int code, const char* fallback) {
        const auto found =
            std::find_if(kept.begin(), kept.end(), [code](const DxfTag& t) { return t.code == code; });
        return found != kept.end() ? found->value : std::string(fallback);
    };
    out.string(90, keptValue(90, "0"));
    out.point(10, origin.x, origin.y, origin.z);
    out.point(11, u.x / pixels.x, u.y / pixels.x, u.z / pixels.x);
    out.point(12, v.x / pixels.y, v.y / pixels.y, v.z / pixels.y);
    out.point2d(13, pixels.x, pixels.y);
    ctx.handle(340, image.imageDefId());
    out.integer(70, (image.isSetDisplayOpt(AcDbRasterImage::kShow) ? 1 : 0) |
                        (image.isSetDisplayOpt(AcDbRasterImage::kShowUnAligned) ? 2 : 0) |
                        (image.isSetDisplayOpt(AcDbRasterImage::kClip) ? 4 : 0) |
                        (image.isSetDisplayOpt(AcDbRasterImage::kTransparent) ? 8 : 0));
    out.integer(280, image.isClipped() ? 1 : 0);
    out.integer(281, image.brightness());
    out.integer(282, image.contrast());
    out.integer(283, image.fade());
    if (const std::string reactor = keptValue(360, ""); !reactor.empty())
        ctx.raw({{360, reactor}});
    const AcGePoint2dArray& clip = image.clipBoundary();
    const bool clipped = image.clipBoundaryType() != AcDbRasterImage::kInvalid && clip.length() >= 2;
    out.integer(71, clipped ? image.clipBoundaryType() : 1);
    if (clipped) {
        out.integer(91, clip.length());
        for (int i = 0; i < clip.length(); ++i)
            out.point2d(14, clip[i].x, clip[i].y);
    } else {
        out.integer(91, 2);
        out.point2d(14, -0.5, -0.5);
        out.point2d(14, pixels.x - 0.5, pixels.y - 0.5);
    }
    out.integer(290, image.isClipInverted() ? 1 : 0);
}

constexpr int kMaxSplinePoints = 1000000;

// Control points, knots, weights and fit points as they come; the counts (72..74) are not trusted.
bool ReadSpline(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    auto& spline = static_cast<AcDbSpline&>(e);
    AcGePoint3dArray control, fit;
    AcGeDoubleArray knots, weights;
    for (const Tag& t : r.tags) {
        double v = 0.0;
        if (t.code != 10 && t.code != 20 && t.code != 30 && t.code != 11 && t.code != 21 && t.code != 31 &&
            t.code != 40 && t.code != 41)
            continue;
        if (!ctx.real(t, v))
            return false;
        if (knots.length() + weights.length() + control.length() + fit.length() >= kMaxSplinePoints)
            return ctx.fail(t.line, "样条曲线的数值太多");
        switch (t.code) {
        case 40:
            knots.append(v);
            break;
        case 41:
            weights.append(v);
            break;
        case 10:
            control.append(AcGePoint3d(v, 0.0, 0.0));
            break;
        case 11:
            fit.append(AcGePoint3d(v, 0.0, 0.0));
            break;
        default: {
            AcGePoint3dArray& list = t.code % 10 == 0 ? control : fit;
            if (!list.isEmpty())
                SetAxis(list[list.length() - 1], t.code / 10 - 1, v);
            break;
        }
        }
    }
    const int flags = f.integer(70);
    const int degree = std::clamp(f.integer(71, 3), 1, 25);
    constexpr double kTolerance = AcDbSpline::kDefaultTolerance;
    const AcGeVector3d start = f.point(12).asVector(), end = f.point(13).asVector();
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (!control.isEmpty()) {
        es = spline.setNurbsData(degree, (flags & 4) != 0, (flags & 1) != 0, (flags & 2) != 0, control, knots,
                                 (flags & 4) != 0 ? weights : AcGeDoubleArray(), f.real(43, kTolerance),
                                 f.real(42, kTolerance));
        // Fit points given with the control points are kept beside them.
        if (es == Acad::eOk && (!fit.isEmpty() || f.has(44)))
            es = spline.keepFitData(fit, f.real(44, kTolerance), start, end);
    }
    if (es != Acad::eOk && fit.length() >= 2)
        es = spline.setFitData(fit, degree, f.real(44, kTolerance), start, end);
    if (es != Acad::eOk) {
        ctx.keepAsProxy = true; // data the spline does not accept is kept as read
        return true;
    }
    spline.setOtherFlags(flags);
    if (f.has(210) || f.has(220) || f.has(230))
        spline.setNormal(ent::SafeNormal(f.normal()));
    return true;
}

void WriteSpline(WriteContext& ctx, const AcDbEntity& e) {
    const auto& spline = static_cast<const AcDbSpline&>(e);
    TagWriter& out = ctx.out;
    int degree = 3;
    Adesk::Boolean rational = false, closed = false, periodic = false, tangents = false;
    AcGePoint3dArray control, fit;
    AcGeDoubleArray knots, weights;
    double controlTolerance = 0.0, knotTolerance = 0.0, fitTolerance = 0.0;
    AcGeVector3d startTangent, endTangent;
    spline.getNurbsData(degree, rational, closed, periodic, control, knots, weights, controlTolerance,
                        knotTolerance);
    int fitDegree = degree;
    if (spline.hasFitData())
        spline.getFitData(fit, fitDegree, fitTolerance, tangents, startTangent, endTangent);
    out.string(100, "AcDbSpline");
    WriteNormal(ctx, spline.normal());
    out.integer(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | spline.otherFlags());
    out.integer(71, degree);
    out.integer(72, knots.length());
    out.integer(73, control.length());
    out.integer(74, fit.length());
    out.real(42, knotTolerance);
    out.real(43, controlTolerance);
    if (!fit.isEmpty() || spline.fitTolerance() != AcDbSpline::kDefaultTolerance)
        out.real(44, spline.fitTolerance());
    if (tangents) {
        out.point(12, startTangent.x, startTangent.y, startTangent.z);
        out.point(13, endTangent.x, endTangent.y, endTangent.z);
    }
    for (int i = 0; i < knots.length(); ++i)
        out.real(40, knots[i]);
    if (rational)
        for (int i = 0; i < weights.length(); ++i)
            out.real(41, weights[i]);
    for (int i = 0; i < control.length(); ++i)
        out.point(10, control[i].x, control[i].y, control[i].z);
    for (int i = 0; i < fit.length(); ++i)
        out.point(11, fit[i].x, fit[i].y, fit[i].z);
}

constexpr EntityCodec kCodecs[] = {
    {"ELLIPSE", &ClassOf<AcDbEllipse>, &CreateEntity<AcDbEllipse>, &ReadEllipse, &WriteEllipse},
    {"POINT", &ClassOf<AcDbPoint>, &CreateEntity<AcDbPoint>, &ReadPoint, &WritePoint},
    {"SOLID", &ClassOf<AcDbSolid>, &CreateEntity<AcDbSolid>, &ReadSolid, &WriteSolid},
    {"VIEWPORT", &ClassOf<AcDbViewport>, &CreateEntity<AcDbViewport>, &ReadViewport, &WriteViewport},
    {"IMAGE", &ClassOf<AcDbRasterImage>, &CreateEntity<AcDbRasterImage>, &ReadImage, &WriteImage},
    {"SPLINE", &ClassOf<AcDbSpline>, &CreateEntity<AcDbSpline>, &ReadSpline, &WriteSpline},
};

} // namespace

std::span<const EntityCodec> ShapeCodecs() {
    return kCodecs;
}

} // namespace host::dxf
