// HATCH: polyline boundary paths, and edge paths of lines, arcs, elliptic arcs and splines (turned
// into vertices and bulges of the same shape for the model, hatch_edges.h, and kept as read for the
// file); the pattern's line families as the file defines them. A hatch the host cannot draw (an edge
// of no known kind, a spline that makes no curve, a pattern neither defined nor known) is kept as
// read, with a note.

#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/hatch_edges.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/plane.h"

#include <algorithm>

namespace host::dxf {
namespace {

constexpr int kPolylinePath = 2;

// Walks the groups of the AcDbHatch subclass in order.
class Cursor {
public:
    // From after "100 AcDbHatch"; a record without it (as R12 writers give it) is all data.
    Cursor(ReadContext& ctx, const Record& r) : ctx_(ctx), tags_(r.tags) {
        while (at_ < tags_.size() && !(tags_[at_].code == 100 && tags_[at_].value == "AcDbHatch"))
            ++at_;
        at_ = at_ < tags_.size() ? at_ + 1 : 0;
    }
    bool more() const { return at_ < tags_.size(); }
    std::size_t at() const { return at_; }
    int code() const { return more() ? tags_[at_].code : -1; }
    // The code of the group after this one.
    int next() const { return at_ + 1 < tags_.size() ? tags_[at_ + 1].code : -1; }
    std::string_view value() const { return more() ? tags_[at_].value : std::string_view(); }
    void skip() { ++at_; }
    bool real(double& value) { return more() && ctx_.real(tags_[at_++], value); }
    bool integer(int& value) { return more() && ctx_.integer(tags_[at_++], value); }
    // The value of `code` when it is next, else `fallback`; false on a malformed number.
    bool optionalReal(int code, double& value) { return this->code() != code || real(value); }
    bool optionalInteger(int code, int& value) { return this->code() != code || integer(value); }

private:
    ReadContext& ctx_;
    const std::vector<Tag>& tags_;
    std::size_t at_ = 0;
};

// A spline edge's groups (94 degree, 73 rational, 74 periodic, 95 and 96 the counts, 40 knots, 10/20
// control points each with its weight 42, 97 fit points 11/21, 12/22 and 13/23 the end tangents) as
// its points; a 97 not followed by fit points is the path's count of source objects, left to it.
// False on a malformed number; `points` empty when the groups make no curve.
bool ReadSplineEdge(Cursor& c, std::vector<AcGePoint2d>& points) {
    int degree = 3, rational = 0, periodic = 0, knotCount = 0, controlCount = 0;
    if (!c.optionalInteger(94, degree) || !c.optionalInteger(73, rational) ||
        !c.optionalInteger(74, periodic) || !c.optionalInteger(95, knotCount) ||
        !c.optionalInteger(96, controlCount))
        return false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> controls, fits;
    while (c.code() == 40 && knots.size() < static_cast<std::size_t>(AcDbHatch::kMaxLoopVertices)) {
        double k = 0.0;
        if (!c.real(k))
            return false;
        knots.push_back(k);
    }
    while (c.code() == 10 && controls.size() < static_cast<std::size_t>(AcDbHatch::kMaxLoopVertices)) {
        double x = 0.0, y = 0.0;
        if (!c.real(x) || !c.optionalReal(20, y))
            return false;
        controls.emplace_back(x, y);
        if (c.code() == 42) {
            double w = 1.0;
            if (!c.real(w))
                return false;
            weights.push_back(w);
        }
    }
    if (c.code() == 97 && c.next() == 11) {
        int fitCount = 0;
        if (!c.integer(fitCount))
            return false;
        while (c.code() == 11 && fits.size() < static_cast<std::size_t>(AcDbHatch::kMaxLoopVertices)) {
            double x = 0.0, y = 0.0;
            if (!c.real(x) || !c.optionalReal(21, y))
                return false;
            fits.emplace_back(x, y);
        }
    }
    AcGeVector2d tangents[2];
    for (int i = 0; i < 2; ++i)
        if (c.code() == 12 + i && (!c.real(tangents[i].x) || !c.optionalReal(22 + i, tangents[i].y)))
            return false;
    if (rational == 0 || weights.size() != controls.size())
        weights.clear();
    if (const auto drawn = SplineEdgePoints(degree, controls, knots, weights, fits, tangents[0], tangents[1]))
        points = *drawn;
    return true;
}

// One boundary path: false on a malformed number; `fault` says what of the path no loop can hold.
bool ReadPath(Cursor& c, int flags, AcGePoint2dArray& vertices, AcGeDoubleArray& bulges, std::string& fault) {
    int count = 0;
    if ((flags & kPolylinePath) != 0) {
        int hasBulge = 0, closed = 0;
        if (!c.optionalInteger(72, hasBulge) || !c.optionalInteger(73, closed) ||
            !c.optionalInteger(93, count))
            return false;
        while (c.code() == 10 && vertices.length() < AcDbHatch::kMaxLoopVertices) {
            double x = 0.0, y = 0.0, bulge = 0.0;
            if (!c.real(x) || !c.optionalReal(20, y) || !c.optionalReal(42, bulge))
                return false;
            vertices.append(AcGePoint2d(x, y));
            bulges.append(bulge);
        }
        return true;
    }
    if (!c.optionalInteger(93, count))
        return false;
    EdgeLoop loop;
    while (c.code() == 72) {
        int type = 0;
        if (!c.integer(type))
            return false;
        if (type == 1) {
            double x = 0, y = 0, x2 = 0, y2 = 0;
            if (!c.optionalReal(10, x) || !c.optionalReal(20, y) || !c.optionalReal(11, x2) ||
                !c.optionalReal(21, y2))
                return false;
            loop.line(AcGePoint2d(x, y), AcGePoint2d(x2, y2));
        } else if (type == 2) {
            double x = 0, y = 0, radius = 0, start = 0, end = 0;
            int ccw = 1;
            if (!c.optionalReal(10, x) || !c.optionalReal(20, y) || !c.optionalReal(40, radius) ||
                !c.optionalReal(50, start) || !c.optionalReal(51, end) || !c.optionalInteger(73, ccw))
                return false;
            loop.arc(AcGePoint2d(x, y), radius, start, end, ccw != 0);
        } else if (type == 3) {
            double x = 0, y = 0, mx = 0, my = 0, ratio = 1, start = 0, end = 360;
            int ccw = 1;
            if (!c.optionalReal(10, x) || !c.optionalReal(20, y) || !c.optionalReal(11, mx) ||
                !c.optionalReal(21, my) || !c.optionalReal(40, ratio) || !c.optionalReal(50, start) ||
                !c.optionalReal(51, end) || !c.optionalInteger(73, ccw))
                return false;
            if (!(ratio > 0.0)) {
                fault = "有短轴与长轴之比为 " + FormatDouble(ratio) + " 的椭圆弧边";
                return true;
            }
            loop.ellipticArc(AcGePoint2d(x, y), AcGeVector2d(mx, my), ratio, start, end, ccw != 0);
        } else if (type == 4) {
            std::vector<AcGePoint2d> points;
            if (!ReadSplineEdge(c, points))
                return false;
            if (points.empty()) {
                fault = "有样条曲线边的次数、节点与控制点不相符，也没有两个以上的拟合点";
                return true;
            }
            loop.points(points);
        } else {
            fault = "有未知种类的边（组码 72 的值为 " + std::to_string(type) + "）";
            return true;
        }
    }
    loop.finish(vertices, bulges);
    return true;
}

// The pattern's line families (53 angle, 43/44 base, 45/46 step, 79 dashes of 49).
bool ReadPatternLines(Cursor& c, int count, std::vector<AcDbHatch::PatternDefinition>& definitions) {
    for (int i = 0; i < count && c.code() == 53; ++i) {
        AcDbHatch::PatternDefinition d;
        double degrees = 0.0, bx = 0.0, by = 0.0, ox = 0.0, oy = 0.0;
        int dashes = 0;
        if (!c.real(degrees) || !c.optionalReal(43, bx) || !c.optionalReal(44, by) ||
            !c.optionalReal(45, ox) || !c.optionalReal(46, oy) || !c.optionalInteger(79, dashes))
            return false;
        d.angle = DegreesToRadians(degrees);
        d.base.set(bx, by);
        d.offset.set(ox, oy);
        for (int k = 0; k < std::min(dashes, AcDbHatch::kMaxDashes) && c.code() == 49; ++k) {
            double dash = 0.0;
            if (!c.real(dash))
                return false;
            d.dashes.push_back(dash);
        }
        definitions.push_back(std::move(d));
    }
    return true;
}

bool ReadHatch(ReadContext& ctx, const Record& r, AcDbEntity& e) {
    auto& hatch = static_cast<AcDbHatch&>(e);
    Cursor c(ctx, r);
    double elevation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::wstring name = L"SOLID";
    int associative = 0;
    // What makes the hatch one the host cannot draw; it is then kept as read, with a note.
    std::string fault;
    // Up to the paths: elevation point, normal, name, flags.
    while (c.more() && c.code() != 91) {
        double v = 0.0;
        switch (c.code()) {
        case 30:
            if (!c.real(elevation))
                return false;
            break;
        case 210:
        case 220:
        case 230: {
            const int axis = (c.code() - 210) / 10;
            if (!c.real(v))
                return false;
            SetAxis(normal, axis, v);
            break;
        }
        case 2:
            name = ctx.wide(c.value());
            c.skip();
            break;
        case 71:
            if (!c.integer(associative))
                return false;
            break;
        default:
            c.skip();
        }
    }
    int loops = 0;
    if (!c.optionalInteger(91, loops))
        return false;
    hatch.setNormal(ent::SafeNormal(normal));
    hatch.setElevation(elevation);
    const std::size_t pathsFrom = c.at();
    while (c.code() == 92 && hatch.numLoops() < AcDbHatch::kMaxLoops) {
        int flags = 0;
        if (!c.integer(flags))
            return false;
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
        const std::string path = "的第 " + std::to_string(hatch.numLoops() + 1) + " 条边界";
        if (!ReadPath(c, flags, vertices, bulges, fault))
            return false;
        if (!fault.empty()) {
            fault = path + fault;
            break;
        }
        // Source objects (97, 330) and what a path may carry beyond, up to the next path, the
        // style or the extended data, which no path holds.
        while (c.more() && c.code() != 92 && c.code() != 75 && c.code() != 1001)
            c.skip();
        if (hatch.appendLoop(flags | kPolylinePath, vertices, bulges) != Acad::eOk) {
            fault = path + (vertices.length() < 2 ? "围不成区域（不足两个点）" : "的点超出数值范围或太多");
            break;
        }
    }
    PackedDxfTags sourcePaths;
    const bool supported = fault.empty();
    if (supported) {
        std::size_t bytes = 0;
        for (std::size_t i = pathsFrom; i < c.at(); ++i)
            bytes += PackedDxfTags::size(r.tags[i].code, r.tags[i].value);
        sourcePaths.reserve(bytes);
        for (std::size_t i = pathsFrom; i < c.at(); ++i)
            sourcePaths.append(r.tags[i].code, r.tags[i].value);
    }
    int style = 0, patternType = 1, lineCount = 0, isDouble = 0;
    PackedDxfTags kept; // what nothing the host does changes: the pixel size and a gradient
    double angle = 0.0, scale = 1.0;
    std::vector<AcDbHatch::PatternDefinition> definitions;
    while (supported && c.more() && c.code() != 1001) {
        bool ok = true;
        switch (c.code()) {
        case 75:
            ok = c.integer(style);
            break;
        case 77:
            ok = c.integer(isDouble);
            break;
        case 98: // the seed points, kept with the paths
            sourcePaths.append(98, c.value());
            for (c.skip(); c.code() == 10 || c.code() == 20; c.skip())
                sourcePaths.append(c.code(), c.value());
            break;
        case 47: // the pixel size, kept as read
            kept.append(47, c.value());
            c.skip();
            break;
        case 450: // a gradient, to the end of the subclass: kept as read
            for (; c.more() && c.code() != 1001; c.skip())
                kept.append(c.code(), KindOfCode(c.code()) == ValueKind::String ? ctx.utf8(c.value())
                                                                                : std::string(c.value()));
            break;
        case 76:
            ok = c.integer(patternType);
            break;
        case 52:
            ok = c.real(angle);
            break;
        case 41:
            ok = c.real(scale);
            break;
        case 78:
            ok =
                c.integer(lineCount) &&
                ReadPatternLines(c, std::clamp(lineCount, 0, AcDbHatch::kMaxPatternDefinitions), definitions);
            break;
        default:
            c.skip();
        }
        if (!ok)
            return false;
    }
    const auto type = static_cast<AcDbHatch::HatchPatternType>(std::clamp(patternType, 0, 2));
    // A pattern the file defines is taken as defined; one without its lines must be known here.
    if (supported && definitions.empty() && hatch.setPattern(type, name.c_str()) != Acad::eOk)
        fault = "的图案“" + CString(name.c_str()).ToUtf8() + "”文件中没有定义，也不是已知的图案";
    if (!fault.empty()) {
        ctx.noteValue(r, "图案填充", fault + "：按原样保留，不绘制");
        ctx.keepAsProxy = true;
        return true;
    }
    hatch.setHatchStyle(static_cast<AcDbHatch::HatchStyle>(std::clamp(style, 0, 2)));
    hatch.setPatternDouble(isDouble != 0);
    hatch.setAssociative(associative != 0);
    KeepGroups(hatch, "AcDbHatch", kept);
    hatch.setPatternAngle(DegreesToRadians(angle));
    if (scale > 0.0)
        hatch.setPatternScale(scale);
    if (!definitions.empty())
        hatch.setPatternDefinitions(type, name.c_str(), std::move(definitions));
    hatch.setSourcePaths(std::move(sourcePaths));
    return true;
}

void WriteHatch(WriteContext& ctx, const AcDbEntity& e) {
    const auto& hatch = static_cast<const AcDbHatch&>(e);
    TagWriter& out = ctx.out;
    out.string(100, "AcDbHatch");
    out.point(10, 0.0, 0.0, hatch.elevation());
    const AcGeVector3d n = hatch.normal();
    out.point(210, n.x, n.y, n.z);
    ctx.text(2, hatch.patternName());
    const bool solid = hatch.isSolidFill();
    out.integer(70, solid ? 1 : 0);
    // The objects an associative hatch follows are named in its paths as read.
    out.integer(71, hatch.associative() && !hatch.sourcePaths().empty() ? 1 : 0);
    out.integer(91, hatch.numLoops());
    bool seeds = false;
    hatch.sourcePaths().forEach([&](int code, std::string_view value) {
        seeds = seeds || code == 98;
        if (!seeds)
            out.string(code, value);
    });
    for (int i = 0; hatch.sourcePaths().empty() && i < hatch.numLoops(); ++i) {
        Adesk::Int32 type = 0;
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
        hatch.getLoopAt(i, type, vertices, bulges);
        bool hasBulge = false;
        for (int b = 0; b < bulges.length(); ++b)
            hasBulge = hasBulge || bulges[b] != 0.0;
        out.integer(92, type | kPolylinePath);
        out.integer(72, hasBulge ? 1 : 0);
        out.integer(73, 1);
        out.integer(93, vertices.length());
        for (int v = 0; v < vertices.length(); ++v) {
            out.point2d(10, vertices[v].x, vertices[v].y);
            if (hasBulge)
                out.real(42, v < bulges.length() ? bulges[v] : 0.0);
        }
        out.integer(97, 0);
    }
    out.integer(75, hatch.hatchStyle());
    out.integer(76, hatch.patternType());
    if (!solid) {
        out.real(52, RadiansToDegrees(hatch.patternAngle()));
        out.real(41, hatch.patternScale());
        out.integer(77, hatch.patternDouble() ? 1 : 0);
        out.integer(78, hatch.numPatternDefinitions());
        for (int i = 0; i < hatch.numPatternDefinitions(); ++i) {
            double angle = 0, bx = 0, by = 0, ox = 0, oy = 0;
            AcGeDoubleArray dashes;
            hatch.getPatternDefinitionAt(i, angle, bx, by, ox, oy, dashes);
            out.real(53, RadiansToDegrees(angle));
            out.real(43, bx);
            out.real(44, by);
            out.real(45, ox);
            out.real(46, oy);
            out.integer(79, dashes.length());
            for (int k = 0; k < dashes.length(); ++k)
                out.real(49, dashes[k]);
        }
    }
    const DxfTagList kept = SubclassGroups(hatch, "AcDbHatch");
    const auto gradient =
        std::find_if(kept.begin(), kept.end(), [](const DxfTag& t) { return t.code == 450; });
    ctx.raw(DxfTagList(kept.begin(), gradient));
    seeds = false;
    hatch.sourcePaths().forEach([&](int code, std::string_view value) {
        seeds = seeds || code == 98;
        if (seeds)
            out.string(code, value);
    });
    if (!seeds)
        out.integer(98, 0);
    ctx.raw(DxfTagList(gradient, kept.end()));
}

constexpr EntityCodec kCodecs[] = {
    {"HATCH", &ClassOf<AcDbHatch>, &CreateEntity<AcDbHatch>, &ReadHatch, &WriteHatch},
};

} // namespace

std::span<const EntityCodec> HatchCodecs() {
    return kCodecs;
}

} // namespace host::dxf
