#include "host/plot/frontend/frontend.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "host/db/entities/viewport.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"
#include "host/db/text_style_table.h"
#include "host/plot/frontend/page_pictures.h"
#include "host/plot/frontend/page_recorder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

namespace host::plot {

namespace {

std::atomic<bool> gWindowCulling{true};

// Draws what the shared walk of a space hands over onto the page, keeping for each level of block
// references what it hands down to the entities inside (DrawContext).
class SpaceWalker : public host::DrawnWalk {
public:
    SpaceWalker(AcDbDatabase& db, const FrontendOptions& options, Page& page)
        : mDb(db), mOptions(options), mRecorder(db, options, page) {}

    // Draws the space from `top`; a paper layout's space draws its viewports (but the overall one)
    // with the model space they show.
    void walkSpace(AcDbObjectId spaceId, const DrawContext& top, bool paperLayout) {
        if (paperLayout)
            mOverall = overallViewport(spaceId);
        mPaperSpace = paperLayout;
        mLevels.push_back(top);
        WalkBlock(spaceId);
        mLevels.pop_back();
        mPaperSpace = false;
    }

    DrawNotes notes;

    // Notes what was left out, or drawn otherwise, once for each text.
    void leftOut(const std::string& text) { AddOnce(notes.leftOut, text); }
    void changed(const std::string& text) { AddOnce(notes.changed, text); }
    const PageRecorder& recorder() const { return mRecorder; }

protected:
    // Esc is the budget's look; the page ends the walk once it is full.
    bool Stopped() override { return mRecorder.full(); }

    bool Shows(const AcDbEntity& entity) override {
        // A viewport is drawn, or not, by Draw: its layer and frame decide there.
        if (AcDbViewport::cast(&entity) != nullptr)
            return true;
        return entity.visibility() == AcDb::kVisible && mRecorder.layerPlotted(entity.layerId(), context());
    }

    void Draw(AcDbEntity& entity) override {
        if (auto* viewport = AcDbViewport::cast(&entity)) {
            if (mPaperSpace && Depth() == 0 && entity.objectId() != mOverall)
                drawViewport(*viewport, context());
            return;
        }
        mRecorder.begin(entity, context());
        if (auto* text = AcDbText::cast(&entity))
            mRecorder.setFont(host::ent::FontOfStyle(text->textStyle()));
        if (auto* mtext = AcDbMText::cast(&entity)) {
            drawMText(*mtext);
            return;
        }
        // A wipeout draws its mask (page_recorder.h); other images show their pictures.
        if (auto* image = AcDbRasterImage::cast(&entity);
            image != nullptr && AcDbWipeout::cast(image) == nullptr) {
            drawImage(*image);
            return;
        }
        DrawCounted(entity, mRecorder);
    }

    // Line types inside scale with the block as it is placed: a reference's scale factors, the
    // placement's of a block an entity draws placed.
    void EnterReference(const AcDbEntity& owner) override {
        const DrawContext& outer = context();
        DrawContext inner = insideContext(owner, outer);
        if (const auto* reference = AcDbBlockReference::cast(&owner)) {
            addBlockClip(*reference, inner, outer);
            const AcGeScale3d scale = reference->scaleFactors();
            inner.linetypeMmPerUnit = outer.linetypeMmPerUnit * (std::abs(scale.sx) + std::abs(scale.sy)) / 2;
        } else if (const std::optional<host::ent::PlacedBlock> placed = host::ent::PlacedBlockOf(owner)) {
            const AcGeMatrix3d& xform = placed->placement;
            inner.linetypeMmPerUnit =
                outer.linetypeMmPerUnit *
                ((xform * AcGeVector3d::kXAxis).length() + (xform * AcGeVector3d::kYAxis).length()) / 2;
        }
        mLevels.push_back(std::move(inner));
    }

    void PlaceCopy(const AcGeMatrix3d& blockToOuter) override {
        mLevels.back().toPlot = mLevels[mLevels.size() - 2].toPlot * blockToOuter;
    }

    void LeaveReference() override { mLevels.pop_back(); }

    // An attribute takes what its reference hands down (colour, line type, clip) but stands where
    // the reference does, with its layer's own meaning.
    void DrawAttribute(AcDbAttribute& attribute, const AcDbBlockReference&) override {
        const DrawContext& outer = mLevels[mLevels.size() - 2];
        DrawContext attributes = mLevels.back();
        attributes.toPlot = outer.toPlot;
        attributes.linetypeMmPerUnit = outer.linetypeMmPerUnit;
        attributes.insertLayer = outer.insertLayer;
        mLevels.push_back(std::move(attributes));
        WalkEntity(attribute);
        mLevels.pop_back();
    }

    // A sheet short of an external reference is not passed off as whole.
    void NotLoaded(const AcDbBlockReference&, const AcDbBlockTableRecord& block) override {
        const ACHAR* path = nullptr;
        block.pathName(path);
        const std::string name = "外部参照“" + CString(block.nameText().c_str()).ToUtf8() + "”";
        const std::string file = "“" + CString(path != nullptr ? path : L"").ToUtf8() + "”";
        switch (block.xrefStatus()) {
        case AcDb::kXrfFileNotFound:
            leftOut(name + "找不到文件" + file + "，其内容未画出");
            break;
        case AcDb::kXrfUnloaded:
            leftOut(name + "已卸载，其内容未画出");
            break;
        default:
            leftOut(name + "（" + file + "）未载入，其内容未画出");
            break;
        }
    }

    void TooDeep(const AcDbEntity& owner) override {
        // Said only when what is left out could have landed in the window.
        AcDbExtents box;
        const std::optional<AcDbExtents> window = sourceWindow(context());
        if (!window || owner.getGeomExtents(box) != Acad::eOk || !box.isValid() ||
            (box.minPoint().x <= window->maxPoint().x && window->minPoint().x <= box.maxPoint().x &&
             box.minPoint().y <= window->maxPoint().y && window->minPoint().y <= box.maxPoint().y))
            leftOut("有块参照嵌套超过 " + std::to_string(host::kMaxBlockNesting) + " 层，更深层的内容未画出");
    }

    std::optional<AcDbExtents> Window() override {
        return mOptions.cullToWindow ? sourceWindow(context()) : std::nullopt;
    }

    // Whether an entity plots depends also on the option to draw non-plotting layers and, inside
    // a viewport, on the layers it freezes: answers under those are kept for this viewport only.
    ShowsRule RuleOfShows() override {
        const std::set<AcDbObjectId>* frozen = context().frozenInViewport;
        if (frozen != nullptr && !frozen->empty())
            return {mViewports, false};
        return {mOptions.drawNonPlottingLayers ? 1u : 0u, true};
    }

private:
    static void AddOnce(std::vector<std::string>& lines, const std::string& text) {
        if (std::find(lines.begin(), lines.end(), text) == lines.end())
            lines.push_back(text);
    }

    const DrawContext& context() const { return mLevels.back(); }

    // The viewport of a paper layout that shows the layout itself (host::OverallViewport); none
    // when the layout was written without it: each of its viewports is drawn.
    static AcDbObjectId overallViewport(AcDbObjectId spaceId) {
        AcDbObjectId overall;
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, spaceId, AcDb::kForRead) != Acad::eOk)
            return overall;
        AcDbLayout* layout = nullptr;
        if (acdbOpenObject(layout, block->getLayoutId(), AcDb::kForRead) == Acad::eOk) {
            overall = host::OverallViewport(*layout);
            layout->close();
        }
        block->close();
        return overall;
    }

    // The box, in the coordinates the context draws from, of everything that lands inside the
    // box of its clip regions on the page (grown a little); none when nothing clips it or when the
    // way to the page mixes in z or cannot be turned back.
    std::optional<AcDbExtents> sourceWindow(const DrawContext& context) const {
        bool clipped = false;
        double x0 = -1e300, y0 = -1e300, x1 = 1e300, y1 = 1e300;
        for (const std::shared_ptr<const ClipArea>& area : context.clips.areas()) {
            const ClipRegion& region = area->region();
            if (region.inverted || region.polygon.empty())
                continue;
            clipped = true;
            x0 = std::max(x0, area->low().x), y0 = std::max(y0, area->low().y);
            x1 = std::min(x1, area->high().x), y1 = std::min(y1, area->high().y);
        }
        if (!clipped)
            return std::nullopt;
        // Page millimetres: beyond the clip tolerance and any rounding of the way back.
        constexpr double kMarginMm = 0.1;
        x0 -= kMarginMm, y0 -= kMarginMm, x1 += kMarginMm, y1 += kMarginMm;
        if (!(x0 <= x1) || !(y0 <= y1))
            x1 = x0, y1 = y0; // nothing lands inside: an empty window still finds the unbounded
        // Source (x, y) to page: an affine map, when z plays no part.
        const AcGeVector3d z = context.toPlot * AcGeVector3d::kZAxis;
        const AcGeVector3d ux = context.toPlot * AcGeVector3d::kXAxis;
        const AcGeVector3d uy = context.toPlot * AcGeVector3d::kYAxis;
        if (std::hypot(z.x, z.y) > 1e-12 * (std::hypot(ux.x, ux.y) + std::hypot(uy.x, uy.y)))
            return std::nullopt;
        const auto page = [&](double x, double y) {
            const AcGePoint3d q = context.toPlot * AcGePoint3d(x, y, 0);
            const PagePoint p = mOptions.mapping.map(q.x, q.y);
            return AcGePoint2d(p.x, p.y);
        };
        return host::PreimageBox(AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)), page(0, 0),
                                 page(1, 0), page(0, 1));
    }

    void drawMText(const AcDbMText& mtext) {
        const AcGeVector3d normal = mtext.normal();
        const AcGeVector3d x = mtext.direction().normal();
        const AcGeVector3d y = normal.crossProduct(x);
        for (const host::ent::PlacedSpan& placed : MTextSpans(mtext)) {
            if (mRecorder.full() || !Spend(host::LetterWork(placed.span.text.size())))
                break;
            mRecorder.formattedText(mtext.location() + x * placed.x + y * placed.y, normal, x,
                                    placed.span.format, placed.span.text);
        }
    }

    DrawContext insideContext(const AcDbEntity& entity, const DrawContext& context) {
        DrawContext inner = context;
        inner.blockColor = mRecorder.concreteColor(entity.entityColor(), entity.layerId(), context);
        inner.blockLinetype = mRecorder.concreteLinetype(entity.linetypeId(), entity.layerId(), context);
        inner.blockLineweight = mRecorder.concreteLineweight(entity.lineWeight(), entity.layerId(), context);
        inner.blockTransparency =
            mRecorder.concreteTransparency(entity.transparency(), entity.layerId(), context);
        inner.insertLayer = mRecorder.effectiveLayer(entity.layerId(), context);
        return inner;
    }

    void addBlockClip(const AcDbBlockReference& reference, DrawContext& inner, const DrawContext& outer) {
        if (reference.extensionDictionary().isNull())
            return;
        AcDbDictionary* extension = nullptr;
        if (acdbOpenObject(extension, reference.extensionDictionary(), AcDb::kForRead) != Acad::eOk)
            return;
        AcDbObjectId filterDictId;
        AcDbDictionary* filterDict = nullptr;
        if (extension->getAt(L"ACAD_FILTER", filterDictId) == Acad::eOk &&
            acdbOpenObject(filterDict, filterDictId, AcDb::kForRead) == Acad::eOk) {
            AcDbObjectId filterId;
            AcDbSpatialFilter* filter = nullptr;
            if (filterDict->getAt(L"SPATIAL", filterId) == Acad::eOk &&
                acdbOpenObject(filter, filterId, AcDb::kForRead) == Acad::eOk) {
                AcGePoint2dArray points;
                AcGeVector3d normal;
                double elevation = 0, front = 0, back = 0;
                Adesk::Boolean enabled = false;
                AcGeMatrix3d boundaryXform;
                if (filter->getDefinition(points, normal, elevation, front, back, enabled) == Acad::eOk &&
                    enabled && filter->getClipBoundaryXform(boundaryXform) == Acad::eOk) {
                    const AcGePoint2dArray corners = filter->boundary();
                    const AcGeMatrix3d toWorld = outer.toPlot * reference.blockTransform() * boundaryXform;
                    ClipRegion region;
                    region.inverted = filter->isInverted();
                    for (int i = 0; i < corners.length(); ++i) {
                        const AcGePoint3d p =
                            toWorld * host::ent::ToWorld(normal, {corners[i].x, corners[i].y, elevation});
                        region.polygon.push_back(mOptions.mapping.map(p.x, p.y));
                    }
                    inner.clips = inner.clips.with(std::move(region));
                }
                filter->close();
            }
            filterDict->close();
        }
        extension->close();
    }

    void drawViewport(const AcDbViewport& viewport, const DrawContext& context) {
        if (!viewport.isOn() || !(viewport.width() > 0) || !(viewport.height() > 0) ||
            !mRecorder.layerPlotted(viewport.layerId(), context))
            return;
        const double scale = viewport.height() / viewport.viewHeight();
        if (!std::isfinite(scale) || !(scale > 0))
            return;
        if (!viewport.viewDirection().isParallelTo(AcGeVector3d::kZAxis))
            changed("有视口不是沿 Z 轴观察，按平面视图画出");
        const AcGePoint3d c = viewport.centerPoint();
        const AcGePoint2d vc = viewport.viewCenter();
        const AcGeMatrix3d modelToPaper =
            AcGeMatrix3d::translation(AcGeVector3d(c.x - scale * vc.x, c.y - scale * vc.y, 0)) *
            AcGeMatrix3d::scaling(scale) *
            AcGeMatrix3d::rotation(viewport.twistAngle(), AcGeVector3d::kZAxis) *
            AcGeMatrix3d::translation(AcGePoint3d::kOrigin - viewport.viewTarget());
        DrawContext inner;
        inner.toPlot = context.toPlot * modelToPaper;
        inner.linetypeMmPerUnit =
            mDb.psltscale() ? context.linetypeMmPerUnit : context.linetypeMmPerUnit * scale;
        inner.clips = context.clips;
        ClipRegion frame;
        if (viewport.isNonRectClipOn())
            frame.polygon = clipOutline(viewport.nonRectClipEntityId(), context);
        if (frame.polygon.size() < 3) {
            frame.polygon.clear();
            const double hw = viewport.width() / 2, hh = viewport.height() / 2;
            for (const auto& [dx, dy] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
                const AcGePoint3d p = context.toPlot * AcGePoint3d(c.x + dx, c.y + dy, 0);
                frame.polygon.push_back(mOptions.mapping.map(p.x, p.y));
            }
        }
        inner.clips = inner.clips.with(std::move(frame));
        AcDbObjectIdArray frozen;
        viewport.getFrozenLayerList(frozen);
        std::set<AcDbObjectId> frozenSet;
        for (int i = 0; i < frozen.length(); ++i)
            frozenSet.insert(frozen[i]);
        inner.frozenInViewport = &frozenSet;
        ++mViewports;
        // The model space seen through the viewport is a space of its own: its viewports are not
        // drawn.
        mLevels.push_back(std::move(inner));
        mPaperSpace = false;
        WalkBlock(mDb.modelSpaceId());
        mPaperSpace = true;
        mLevels.pop_back();
    }

    // The page outline of a viewport's clip entity (a closed polyline, a circle ...): what the
    // entity draws, whole whatever its line type, joined in drawing order, its drawing counted;
    // empty when it cannot be opened or draws nothing.
    std::vector<PagePoint> clipOutline(AcDbObjectId clipId, const DrawContext& context) {
        std::vector<PagePoint> outline;
        AcDbEntity* clip = nullptr;
        if (acdbOpenObject(clip, clipId, AcDb::kForRead) != Acad::eOk)
            return outline;
        Page traced;
        PageRecorder tracer(mDb, mOptions, traced);
        DrawContext plain;
        plain.toPlot = context.toPlot;
        tracer.begin(*clip, plain);
        tracer.setPatterned(false);
        DrawCounted(*clip, tracer);
        clip->close();
        const auto add = [&](const std::vector<PagePoint>& points) {
            for (const PagePoint& p : points)
                if (outline.empty() || std::hypot(p.x - outline.back().x, p.y - outline.back().y) > 1e-9)
                    outline.push_back(p);
        };
        for (const PagePrimitive& item : traced.items) {
            if (const auto* line = std::get_if<PagePolyline>(&item))
                add(line->points);
            else if (const auto* fill = std::get_if<PageFill>(&item); fill != nullptr && !fill->loops.empty())
                add(fill->loops.front());
        }
        // An outline left untraced as the work budget ended is not told: the walk ends there.
        if (outline.size() < 3 && Spend(0))
            changed("有视口的剪裁边界不围成区域，按视口的矩形剪裁");
        return outline;
    }

    // A picture shows clipped to the regions that cut it and not at all outside them; it is read
    // at the first of its definition's images that shows, when the page has room for it.
    void drawImage(AcDbRasterImage& image) {
        if (!image.isSetDisplayOpt(AcDbRasterImage::kShow))
            return;
        AcGePoint3d origin;
        AcGeVector3d u, v;
        image.getOrientation(origin, u, v);
        const PagePoint o = mRecorder.toPage(origin);
        const PagePoint pu = mRecorder.toPage(origin + u);
        const PagePoint pv = mRecorder.toPage(origin + v);
        std::optional<std::vector<PageClipRegion>> clips =
            PictureClips({o, pu, mRecorder.toPage(origin + u + v), pv}, mRecorder.context().clips);
        if (!clips || mRecorder.full())
            return;
        const PagePictures::Picture& picture =
            mPictures.picture(image.imageDefId(), mRecorder.room(), mRecorder.memory());
        switch (picture.read) {
        case PagePictures::Read::NoDefinition:
            leftOut("有图像缺少其定义，未画出");
            return;
        case PagePictures::Read::Unreadable:
            leftOut("图像文件缺失或无法读取，未画出：" + picture.path);
            return;
        case PagePictures::Read::NoRoom:
            leftOut("页面上的图形所占内存已达上限（" + std::to_string(mOptions.maxPageBytes >> 20) +
                    " MB），有图像未画出");
            return;
        case PagePictures::Read::Decoded:
            break;
        }
        PageImage page;
        page.pixels = picture.pixels;
        page.origin = o;
        page.u = {pu.x - o.x, pu.y - o.y};
        page.v = {pv.x - o.x, pv.y - o.y};
        page.clips = std::move(*clips);
        mRecorder.addImage(std::move(page));
    }

    AcDbDatabase& mDb;
    const FrontendOptions& mOptions;
    PageRecorder mRecorder;
    // What each level of the walk hands down, the innermost last.
    std::vector<DrawContext> mLevels;
    // The paper layout's own level is being walked; its overall viewport.
    bool mPaperSpace = false;
    AcDbObjectId mOverall;
    // Viewports drawn so far.
    std::uint64_t mViewports = 0;
    PagePictures mPictures{mDb};
};

} // namespace

bool WindowCulling() {
    return gWindowCulling;
}

void SetWindowCulling(bool on) {
    gWindowCulling = on;
}

std::string WorkBoundNote(std::uint64_t size) {
    return "绘图的工作量已达上限（" + std::to_string(size) + " 个单位），其余内容未画出";
}

std::vector<std::string> DrawNotes::all() const {
    std::vector<std::string> lines = leftOut;
    lines.insert(lines.end(), changed.begin(), changed.end());
    return lines;
}

DrawNotes DrawSpace(AcDbDatabase& db, AcDbObjectId spaceId, bool paperLayout, const FrontendOptions& options,
                    Page& page) {
    host::WorkBudget budget(options.maxPageWork, options.stopRequested);
    SpaceWalker walker(db, options, page);
    walker.SetBudget(budget);
    DrawContext top;
    top.toPlot = options.worldToPlot;
    top.linetypeMmPerUnit = options.mapping.mmPerUnit();
    top.blockColor.setColorIndex(7);
    top.clips = options.windowClip;
    walker.walkSpace(spaceId, top, paperLayout);
    if (page.items.size() >= kMaxPagePrimitives)
        walker.leftOut("页面上的图形已达上限（" + std::to_string(kMaxPagePrimitives) +
                       " 个），其余内容未画出");
    if (walker.recorder().footprintFull())
        walker.leftOut("页面上的图形所占内存已达上限（" + std::to_string(options.maxPageBytes >> 20) +
                       " MB），其余内容未画出");
    if (walker.recorder().paintFull())
        walker.leftOut("页面上的图形要画的像素已达上限（" + std::to_string(options.maxPagePaint) +
                       " 个），其余内容未画出");
    if (const host::WorkBudget* bound = budget.ExhaustedAt())
        walker.leftOut(WorkBoundNote(bound->Size()));
    walker.notes.stopped = budget.Stopped();
    return walker.notes;
}

} // namespace host::plot
