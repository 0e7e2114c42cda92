#include "host/plot/frontend/page_recorder.h"

#include "host/db/color_palette.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/text_codes.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/plot/frontend/dashes.h"
#include "host/plot/frontend/text_clips.h"
#include "host/plot/frontend/text_runs.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace host::plot {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kDefaultLineweightMm = 0.25;
// Largest distance on paper between a curve and its chords.
constexpr double kChordToleranceMm = 0.01;
constexpr int kMaxArcSegments = 1024;
double LineweightMm(AcDb::LineWeight weight) {
    return weight >= 0 ? static_cast<int>(weight) / 100.0 : kDefaultLineweightMm;
}

void Perpendiculars(const AcGeVector3d& normal, AcGeVector3d& x, AcGeVector3d& y) {
    AcGeVector3d n = normal.length() > 0 ? normal.normal() : AcGeVector3d::kZAxis;
    // The arbitrary axis rule of drawing files.
    x = (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                               : AcGeVector3d::kZAxis.crossProduct(n);
    x = x.normal();
    y = n.crossProduct(x).normal();
}

} // namespace

PageRecorder::PageRecorder(AcDbDatabase& db, const FrontendOptions& options, Page& page)
    : mDb(db), mOptions(options), mPage(page), mMemory(options.output, options.textAsGeometry),
      mByLayerLinetype(db.byLayerLinetype()), mByBlockLinetype(db.byBlockLinetype()),
      mPaintCounter(options.paint) {}

void PageRecorder::begin(const AcDbEntity& entity, const DrawContext& context) {
    mContext = &context;
    mColor = entity.entityColor();
    mLayer = entity.layerId();
    mLinetype = entity.linetypeId();
    mLineweight = entity.lineWeight();
    mTransparency = entity.transparency();
    mLinetypeScale = entity.linetypeScale();
    mFill = kAcGiFillNever;
    mFont = {};
    mMask = AcDbWipeout::cast(&entity) != nullptr;
}

void PageRecorder::push(PagePrimitive item) {
    // An item whose painting would pass the bound is not added: the page stays one its output can
    // paint whole.
    const std::uint64_t paint = mPaintCounter.next(item, mPage).cost;
    if (paint > mOptions.maxPagePaint - std::min(mPaint, mOptions.maxPagePaint)) {
        mPaintFull = true;
        return;
    }
    if (!roomForItem())
        return;
    const std::string layer = mContext != nullptr ? layerState(effectiveLayer(mLayer, *mContext)).name : "";
    if (mPage.layerRuns.empty() || mPage.layerRuns.back().name != layer) {
        mPage.layerRuns.push_back({mPage.items.size(), layer});
        mMemory.add(mPage.layerRuns.back());
    }
    mPage.items.push_back(std::move(item));
    mMemory.add(mPage.items.back(), mPage.items.size() > 1 ? &mPage.items[mPage.items.size() - 2] : nullptr);
    mPaint += paint;
}

bool PageRecorder::roomForItem() {
    std::vector<PagePrimitive>& items = mPage.items;
    if (items.size() < items.capacity())
        return true;
    // The array grows to twice its length while that fits: the old and the new array are both held
    // while it grows, and the items still to come each take their place in it and what they hold
    // (as much as the items so far took on average). Near the bound it grows once to what fits,
    // and not by less than a sixteenth: growing a little at a time would copy it over and over.
    constexpr std::size_t kFirstCapacity = 64;
    const std::size_t capacity = items.capacity();
    const std::size_t slot = sizeof(PagePrimitive);
    const std::size_t used = footprint();
    const std::size_t bound = mOptions.maxPageBytes;
    if (used >= bound) {
        mArrayFull = true;
        return false;
    }
    const std::size_t held = used - capacity * slot;
    const std::size_t average = items.empty() ? 0 : mMemory.bytes() / items.size();
    const std::size_t whileGrowing = (bound - used) / slot;
    const std::size_t whenFilled = (bound - held + capacity * average) / (slot + average);
    const std::size_t grown = std::min({std::max(2 * capacity, kFirstCapacity), whileGrowing, whenFilled});
    if (grown < capacity + std::max<std::size_t>(capacity / 16, 1)) {
        mArrayFull = true;
        return false;
    }
    items.reserve(grown);
    return true;
}

AcDbObjectId PageRecorder::effectiveLayer(AcDbObjectId layer, const DrawContext& context) const {
    if (!context.insertLayer.isNull() && (layer.isNull() || layer == mDb.layerZero()))
        return context.insertLayer;
    return layer;
}

const LayerState& PageRecorder::layerState(AcDbObjectId layer) {
    const auto found = mLayers.find(layer);
    if (found != mLayers.end())
        return found->second;
    LayerState state;
    AcDbLayerTableRecord* record = nullptr;
    if (!layer.isNull() && acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
        state.plotted = !record->isOff() && !record->isFrozen() &&
                        (record->isPlottable() || mOptions.drawNonPlottingLayers);
        state.color = record->color().entityColor();
        state.linetype = record->linetypeObjectId();
        state.lineweight = record->lineWeight();
        state.transparency = record->transparency();
        CString name;
        if (record->getName(name) == Acad::eOk)
            state.name = name.ToUtf8();
        record->close();
    } else {
        state.color.setColorIndex(7);
    }
    return mLayers.emplace(layer, state).first->second;
}

bool PageRecorder::layerPlotted(AcDbObjectId layer, const DrawContext& context) {
    const AcDbObjectId effective = effectiveLayer(layer, context);
    if (context.frozenInViewport != nullptr && context.frozenInViewport->contains(effective))
        return false;
    return layerState(effective).plotted;
}

AcCmEntityColor PageRecorder::concreteColor(const AcCmEntityColor& color, AcDbObjectId layer,
                                            const DrawContext& context) {
    if (color.isByBlock())
        return context.blockColor;
    if (color.isByLayer())
        return layerState(effectiveLayer(layer, context)).color;
    if (!color.isByACI() && !color.isByColor()) {
        AcCmEntityColor white;
        white.setColorIndex(7);
        return white;
    }
    return color;
}

AcDbObjectId PageRecorder::concreteLinetype(AcDbObjectId linetype, AcDbObjectId layer,
                                            const DrawContext& context) {
    if (linetype == mByBlockLinetype)
        return context.blockLinetype;
    if (linetype.isNull() || linetype == mByLayerLinetype)
        return layerState(effectiveLayer(layer, context)).linetype;
    return linetype;
}

AcDb::LineWeight PageRecorder::concreteLineweight(AcDb::LineWeight weight, AcDbObjectId layer,
                                                  const DrawContext& context) {
    if (weight == AcDb::kLnWtByBlock)
        return context.blockLineweight;
    if (weight == AcDb::kLnWtByLayer)
        return layerState(effectiveLayer(layer, context)).lineweight;
    return weight;
}

AcCmTransparency PageRecorder::concreteTransparency(const AcCmTransparency& transparency, AcDbObjectId layer,
                                                    const DrawContext& context) {
    if (transparency.isByBlock())
        return context.blockTransparency;
    if (transparency.isByLayer())
        return layerState(effectiveLayer(layer, context)).transparency;
    if (!transparency.isByAlpha())
        return AcCmTransparency(AcCmTransparency::kTransparencySolid);
    return transparency;
}

PageAlpha PageRecorder::alpha() {
    if (!mOptions.plotTransparency)
        return kOpaque;
    return concreteTransparency(mTransparency, mLayer, *mContext).alpha();
}

PlotPen PageRecorder::pen() {
    const AcCmEntityColor color = concreteColor(mColor, mLayer, *mContext);
    EntityPen entityPen;
    if (color.isByColor()) {
        entityPen.aci = 0;
        entityPen.trueColorRgb = (static_cast<std::uint32_t>(color.red()) << 16) |
                                 (static_cast<std::uint32_t>(color.green()) << 8) | color.blue();
    } else {
        entityPen.aci = std::clamp<int>(color.colorIndex(), 1, 255);
    }
    entityPen.lineweightMm = LineweightMm(concreteLineweight(mLineweight, mLayer, *mContext));
    PlotPen result = mOptions.styleTable != nullptr ? ApplyPlotStyle(*mOptions.styleTable, entityPen)
                                                    : EntityOwnPen(entityPen);
    if (!mOptions.printLineweights)
        result.lineweightMm = 0;
    return result;
}

std::vector<double> PageRecorder::dashPatternMm() {
    const AcDbObjectId linetype = concreteLinetype(mLinetype, mLayer, *mContext);
    if (linetype.isNull() || !mPatterned)
        return {};
    auto found = mPatterns.find(linetype);
    if (found == mPatterns.end()) {
        std::vector<double> pattern;
        AcDbLinetypeTableRecord* record = nullptr;
        if (acdbOpenObject(record, linetype, AcDb::kForRead) == Acad::eOk) {
            for (int i = 0; i < record->numDashes(); ++i)
                pattern.push_back(record->dashLengthAt(i));
            record->close();
        }
        found = mPatterns.emplace(linetype, std::move(pattern)).first;
    }
    const double factor = mDb.ltscale() * mLinetypeScale * mContext->linetypeMmPerUnit;
    std::vector<double> mm;
    for (double d : found->second)
        mm.push_back(d * factor);
    return mm;
}

double PageRecorder::pageScale() const {
    const AcGeVector3d x = mContext->toPlot * AcGeVector3d::kXAxis;
    const AcGeVector3d y = mContext->toPlot * AcGeVector3d::kYAxis;
    return (std::hypot(x.x, x.y) + std::hypot(y.x, y.y)) / 2 * mOptions.mapping.mmPerUnit();
}

PagePoint PageRecorder::toPage(const AcGePoint3d& p) const {
    const AcGePoint3d q = mContext->toPlot * p;
    return mOptions.mapping.map(q.x, q.y);
}

double PageRecorder::deviation() const {
    const double scale = pageScale();
    return scale > 0 ? kChordToleranceMm / scale : 0.0;
}

void PageRecorder::emitLine(std::vector<PagePoint> points, bool closed) {
    if (points.size() < 2 || full())
        return;
    if (closed)
        points.push_back(points.front());
    const PlotPen p = pen();
    const PageAlpha opacity = alpha();
    // Clipped once, and dashed only along what shows.
    for (std::vector<PagePoint>& dash : ApplyDashes(ClipLine(points, mContext->clips), dashPatternMm())) {
        PagePolyline line;
        line.points = std::move(dash);
        line.widthMm = p.lineweightMm;
        line.color = p.rgb;
        line.alpha = opacity;
        push(std::move(line));
    }
}

Adesk::Boolean PageRecorder::polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                      const AcGeVector3d*, Adesk::LongPtr) {
    if (pVertexList == nullptr)
        return false;
    std::vector<PagePoint> points;
    points.reserve(nbPoints);
    for (Adesk::UInt32 i = 0; i < nbPoints; ++i)
        points.push_back(toPage(pVertexList[i]));
    emitLine(std::move(points), false);
    return true;
}

Adesk::Boolean PageRecorder::polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) {
    if (pVertexList == nullptr || nbPoints < 2)
        return false;
    std::vector<PagePoint> points;
    for (Adesk::UInt32 i = 0; i < nbPoints; ++i)
        points.push_back(toPage(pVertexList[i]));
    if (mFill != kAcGiFillAlways) {
        emitLine(std::move(points), true);
        return true;
    }
    std::vector<PagePoint> loop = ClipLoop(points, mContext->clips);
    if (loop.size() < 3 || full())
        return true;
    PageFill fill;
    fill.loops.push_back(std::move(loop));
    fill.color = pen().rgb;
    fill.alpha = mMask ? kOpaque : alpha();
    fill.mask = mMask;
    push(std::move(fill));
    return true;
}

void PageRecorder::emitArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                           const AcGeVector3d& start, double sweep, AcGiArcType arcType) {
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(sweep))
        return;
    AcGeVector3d x, y;
    Perpendiculars(normal, x, y);
    if (start.length() > 0) {
        x = start.normal();
        y = (normal.length() > 0 ? normal.normal() : AcGeVector3d::kZAxis).crossProduct(x).normal();
    }
    const double radiusMm = radius * pageScale();
    const double step =
        radiusMm > kChordToleranceMm ? 2 * std::acos(1 - kChordToleranceMm / radiusMm) : kTwoPi / 8;
    const double span = std::min(std::abs(sweep), kTwoPi);
    // A radius so large that no angle keeps the chords within the tolerance (the step rounds to
    // 0) takes the most segments; the count is bounded before it becomes an integer.
    const double wanted = step > 0 ? std::ceil(span / step) : kMaxArcSegments;
    const int count = static_cast<int>(std::clamp(wanted, 4.0, static_cast<double>(kMaxArcSegments)));
    std::vector<PagePoint> points;
    for (int i = 0; i <= count; ++i) {
        const double a = std::copysign(span, sweep) * i / count;
        points.push_back(toPage(center + x * (radius * std::cos(a)) + y * (radius * std::sin(a))));
    }
    if (arcType == kAcGiArcSector)
        points.push_back(toPage(center));
    const bool closed = arcType != kAcGiArcSimple;
    if (closed && mFill == kAcGiFillAlways) {
        std::vector<PagePoint> loop = ClipLoop(points, mContext->clips);
        if (loop.size() >= 3 && !full()) {
            PageFill fill;
            fill.loops.push_back(std::move(loop));
            fill.color = pen().rgb;
            fill.alpha = alpha();
            push(std::move(fill));
        }
        return;
    }
    emitLine(std::move(points), closed);
}

Adesk::Boolean PageRecorder::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
    emitArc(center, radius, normal, AcGeVector3d(), kTwoPi,
            mFill == kAcGiFillAlways ? kAcGiArcChord : kAcGiArcSimple);
    return true;
}

Adesk::Boolean PageRecorder::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                         const AcGeVector3d& startVector, double sweepAngle,
                                         AcGiArcType arcType) {
    emitArc(center, radius, normal, startVector, sweepAngle, arcType);
    return true;
}

Adesk::Boolean PageRecorder::text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                  const AcGeVector3d& direction, double height, double width, double oblique,
                                  const ACHAR* pMsg) {
    if (pMsg == nullptr || full())
        return false;
    // The percent codes, as every text kind reads them: symbols, and the underline and overline
    // toggles splitting the text into pieces placed one after the other.
    const AcGeVector3d along = direction.length() > 0 ? direction.normal() : AcGeVector3d::kXAxis;
    const double widthFactor = width > 0 && std::isfinite(width) ? width : 1.0;
    bool underline = false, overline = false;
    double x = 0;
    for (const host::ent::TextToken& token : host::ent::SingleLineTokens(CString(pMsg).View())) {
        if (token.code == host::ent::TextCode::Underline) {
            underline = !underline;
        } else if (token.code == host::ent::TextCode::Overline) {
            overline = !overline;
        } else if (token.code == host::ent::TextCode::Text) {
            const AcGePoint3d at = position + along * x;
            emitText(at, normal, direction, height, width, oblique, token.text);
            const double advance = host::text::MeasureText(mFont, token.text).advance * height * widthFactor;
            emitDecorations(at, normal, along, height, advance, underline, overline);
            x += advance;
        }
    }
    return true;
}

void PageRecorder::formattedText(const AcGePoint3d& position, const AcGeVector3d& normal,
                                 const AcGeVector3d& direction, const host::ent::MTextFormat& format,
                                 std::u16string_view text) {
    const host::text::FontSpec font = mFont;
    const AcCmEntityColor color = mColor;
    mFont = format.font;
    if (format.color)
        mColor = *format.color;
    emitText(position, normal, direction, format.height, format.widthFactor, format.oblique, text);
    if (format.underline || format.overline) {
        const double advance =
            host::text::MeasureText(mFont, text).advance * format.height * format.widthFactor;
        emitDecorations(position, normal, direction.length() > 0 ? direction.normal() : AcGeVector3d::kXAxis,
                        format.height, advance, format.underline, format.overline);
    }
    mFont = font;
    mColor = color;
}

void PageRecorder::emitDecorations(const AcGePoint3d& position, const AcGeVector3d& normal,
                                   const AcGeVector3d& along, double height, double advance, bool underline,
                                   bool overline) {
    if (!(advance > 0) || !std::isfinite(advance) || !(height > 0) || full())
        return;
    const AcGeVector3d up =
        (normal.length() > 0 ? normal.normal() : AcGeVector3d::kZAxis).crossProduct(along);
    const PlotPen p = pen();
    const PageAlpha opacity = alpha();
    for (const auto& [drawn, offset] : {std::pair{underline, -host::ent::kUnderlineDepth},
                                        std::pair{overline, host::ent::kOverlineHeight}}) {
        if (!drawn)
            continue;
        const AcGePoint3d start = position + up * (offset * height);
        for (LinePiece& piece : ClipLine({toPage(start), toPage(start + along * advance)}, mContext->clips)) {
            PagePolyline line;
            line.points = std::move(piece.points);
            line.widthMm = p.lineweightMm;
            line.color = p.rgb;
            line.alpha = opacity;
            push(std::move(line));
        }
    }
}

void PageRecorder::emitText(const AcGePoint3d& position, const AcGeVector3d& normal,
                            const AcGeVector3d& direction, double height, double width, double oblique,
                            std::u16string_view text) {
    if (full())
        return;
    const PagePoint at = toPage(position);
    const AcGeVector3d along = direction.length() > 0 ? direction.normal() : AcGeVector3d::kXAxis;
    const AcGeVector3d up =
        (normal.length() > 0 ? normal.normal() : AcGeVector3d::kZAxis).crossProduct(along);
    const PagePoint end = toPage(position + along);
    const PagePoint top = toPage(position + up * height);
    TextPlacement placement;
    placement.baselineStart = at;
    placement.rotation = std::atan2(end.y - at.y, end.x - at.x);
    placement.heightMm = std::hypot(top.x - at.x, top.y - at.y);
    placement.widthFactor = width > 0 && std::isfinite(width) ? width : 1.0;
    placement.oblique = std::isfinite(oblique) ? oblique : 0.0;
    // A text seen from behind its plane (mirrored by its flags, a mirrored block or the view) shows
    // its characters' up clockwise from its baseline on the page.
    placement.mirrored = (end.x - at.x) * (top.y - at.y) - (end.y - at.y) * (top.x - at.x) < 0;
    // Clipped where its ink crosses the window, a viewport or a block's clip, wherever it starts.
    const std::optional<std::vector<ClipRegion>> clips = TextClips(mFont, text, placement, mContext->clips);
    if (!clips)
        return;
    placement.color = pen().rgb;
    const PageAlpha opacity = alpha();
    for (PageText& run : TextRuns(mFont, text, placement)) {
        run.alpha = opacity;
        run.clips = *clips;
        push(std::move(run));
    }
}

Adesk::Boolean PageRecorder::draw(AcGiDrawable* pDrawable) {
    return pDrawable != nullptr && pDrawable->worldDraw(this);
}

void PageRecorder::setColor(Adesk::UInt16 colorIndex) {
    mColor.setColorIndex(static_cast<Adesk::Int16>(std::min<int>(colorIndex, 256)));
}

void PageRecorder::addImage(PageImage image) {
    if (!full())
        push(std::move(image));
}

} // namespace host::plot
