#include "host/plot/frontend/frontend.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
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
#include "host/plot/frontend/drawn_reach.h"
#include "host/plot/frontend/image_file.h"
#include "host/plot/frontend/page_recorder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>

namespace host::plot {

namespace {

std::atomic<bool> gWindowCulling{true};

class SpaceWalker {
public:
    SpaceWalker(AcDbDatabase& db, const FrontendOptions& options, Page& page)
        : mDb(db), mOptions(options), mRecorder(db, options, page) {}

    void walk(AcDbObjectId blockId, const DrawContext& context, bool paperLayout) {
        // A block that holds a reference to a block being walked already is drawn once around
        // the cycle.
        const host::BlockPathStep step(blockId);
        AcDbBlockTableRecord* block = nullptr;
        if (!step.entered() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
            return;
        AcDbObjectId overall;
        if (paperLayout) {
            AcDbLayout* layout = nullptr;
            if (acdbOpenObject(layout, block->getLayoutId(), AcDb::kForRead) == Acad::eOk) {
                const AcDbObjectIdArray viewports = layout->getViewportArray();
                if (viewports.length() > 0)
                    overall = viewports[0];
                layout->close();
            }
        }
        // The space's draw order (its sort-entities table, else append order) decides what
        // covers what on the page.
        std::vector<AcDbObjectId> ids;
        if (const std::optional<AcDbExtents> window =
                mOptions.cullToWindow ? sourceWindow(context) : std::nullopt) {
            block->spatialIndex().candidates(*window, &DrawnOverhang, ids);
            host::SortIntoDrawOrder(blockId, ids);
        } else {
            ids = host::EntitiesInDrawOrder(blockId);
        }
        block->close();
        for (const AcDbObjectId& id : ids) {
            if (mRecorder.full())
                break;
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (auto* viewport = AcDbViewport::cast(entity)) {
                if (paperLayout && entity->objectId() != overall)
                    drawViewport(*viewport, context);
            } else {
                drawEntity(*entity, context);
            }
            entity->close();
        }
    }

    DrawNotes notes;

    // Notes what was left out, or drawn otherwise, once for each text.
    void leftOut(const std::string& text) { AddOnce(notes.leftOut, text); }
    void changed(const std::string& text) { AddOnce(notes.changed, text); }

private:
    static void AddOnce(std::vector<std::string>& lines, const std::string& text) {
        if (std::find(lines.begin(), lines.end(), text) == lines.end())
            lines.push_back(text);
    }

    // The box, in the coordinates the context draws from, of everything that lands inside the
    // box of its clip regions on the page (grown a little); none when nothing clips it or when the
    // way to the page mixes in z or cannot be turned back.
    std::optional<AcDbExtents> sourceWindow(const DrawContext& context) const {
        bool clipped = false;
        double x0 = -1e300, y0 = -1e300, x1 = 1e300, y1 = 1e300;
        for (const ClipRegion& region : context.clips) {
            if (region.inverted || region.polygon.empty())
                continue;
            clipped = true;
            double rx0 = 1e300, ry0 = 1e300, rx1 = -1e300, ry1 = -1e300;
            for (const PagePoint& p : region.polygon) {
                rx0 = std::min(rx0, p.x), ry0 = std::min(ry0, p.y);
                rx1 = std::max(rx1, p.x), ry1 = std::max(ry1, p.y);
            }
            x0 = std::max(x0, rx0), y0 = std::max(y0, ry0);
            x1 = std::min(x1, rx1), y1 = std::min(y1, ry1);
        }
        if (!clipped)
            return std::nullopt;
        // Page millimetres: beyond the clip tolerance and any rounding of the way back.
        constexpr double kMarginMm = 0.1;
        x0 -= kMarginMm, y0 -= kMarginMm, x1 += kMarginMm, y1 += kMarginMm;
        if (!(x0 <= x1) || !(y0 <= y1))
            x1 = x0, y1 = y0; // nothing lands inside: an empty window still finds the unbounded
        // Source (x, y) to page: an affine map c + a x + b y, when z plays no part.
        const AcGeVector3d z = context.toPlot * AcGeVector3d::kZAxis;
        const AcGeVector3d ux = context.toPlot * AcGeVector3d::kXAxis;
        const AcGeVector3d uy = context.toPlot * AcGeVector3d::kYAxis;
        if (std::hypot(z.x, z.y) > 1e-12 * (std::hypot(ux.x, ux.y) + std::hypot(uy.x, uy.y)))
            return std::nullopt;
        const auto page = [&](double x, double y) {
            const AcGePoint3d q = context.toPlot * AcGePoint3d(x, y, 0);
            return mOptions.mapping.map(q.x, q.y);
        };
        const PagePoint c = page(0, 0), pa = page(1, 0), pb = page(0, 1);
        const double ax = pa.x - c.x, ay = pa.y - c.y, bx = pb.x - c.x, by = pb.y - c.y;
        const double det = ax * by - ay * bx;
        if (!std::isfinite(det) || std::abs(det) < 1e-300)
            return std::nullopt;
        AcDbExtents window;
        for (const auto& [px, py] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
            const double dx = px - c.x, dy = py - c.y;
            window.addPoint(AcGePoint3d((dx * by - dy * bx) / det, (ax * dy - ay * dx) / det, 0));
        }
        if (!std::isfinite(window.minPoint().x) || !std::isfinite(window.minPoint().y) ||
            !std::isfinite(window.maxPoint().x) || !std::isfinite(window.maxPoint().y))
            return std::nullopt;
        return window;
    }

    void drawEntity(AcDbEntity& entity, const DrawContext& context) {
        if (entity.visibility() != AcDb::kVisible || !mRecorder.layerPlotted(entity.layerId(), context))
            return;
        if (context.depth > 0 && entity.isKindOf(AcDbAttributeDefinition::desc()))
            return;
        if (auto* reference = AcDbBlockReference::cast(&entity)) {
            drawReference(*reference, context);
            return;
        }
        mRecorder.begin(entity, context);
        if (auto* text = AcDbText::cast(&entity))
            mRecorder.setFont(host::ent::FontOfStyle(text->textStyle()));
        if (auto* mtext = AcDbMText::cast(&entity)) {
            drawMText(*mtext);
            return;
        }
        if (auto* image = AcDbRasterImage::cast(&entity)) {
            drawImage(*image);
            return;
        }
        entity.worldDraw(&mRecorder);
    }

    void drawMText(const AcDbMText& mtext) {
        const host::ent::MTextFormat base = host::ent::MTextBaseFormat(mtext);
        const AcGeVector3d normal = mtext.normal();
        const AcGeVector3d x = mtext.direction().normal();
        const AcGeVector3d y = normal.crossProduct(x);
        for (const host::ent::PlacedSpan& placed : host::ent::LayOutMText(mtext, base)) {
            if (mRecorder.full())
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
        inner.depth = context.depth + 1;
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
                    inner.clips.push_back(std::move(region));
                }
                filter->close();
            }
            filterDict->close();
        }
        extension->close();
    }

    void drawReference(AcDbBlockReference& reference, const DrawContext& context) {
        if (context.depth >= kMaxBlockNesting) {
            // Said only when what is left out could have landed in the window.
            AcDbExtents box;
            const std::optional<AcDbExtents> window = sourceWindow(context);
            if (!window || reference.getGeomExtents(box) != Acad::eOk || !box.isValid() ||
                (box.minPoint().x <= window->maxPoint().x && window->minPoint().x <= box.maxPoint().x &&
                 box.minPoint().y <= window->maxPoint().y && window->minPoint().y <= box.maxPoint().y))
                leftOut("有块参照嵌套超过 " + std::to_string(kMaxBlockNesting) + " 层，更深层的内容未画出");
            return;
        }
        DrawContext inner = insideContext(reference, context);
        addBlockClip(reference, inner, context);
        DrawContext attributes = inner;
        const AcGeScale3d scale = reference.scaleFactors();
        inner.linetypeMmPerUnit = context.linetypeMmPerUnit * (std::abs(scale.sx) + std::abs(scale.sy)) / 2;
        if (const auto* array = AcDbMInsertBlock::cast(&reference)) {
            drawArray(*array, inner, context);
        } else {
            inner.toPlot = context.toPlot * reference.blockTransform();
            walk(reference.blockTableRecord(), inner, false);
        }

        attributes.depth = context.depth;
        attributes.insertLayer = context.insertLayer;
        AcDbObjectIterator* it = reference.attributeIterator();
        for (; !it->done(); it->step()) {
            AcDbAttribute* attribute = nullptr;
            if (it->entity() != nullptr) {
                attribute = AcDbAttribute::cast(it->entity());
                if (attribute != nullptr && !attribute->isInvisible())
                    drawEntity(*attribute, attributes);
            } else if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) == Acad::eOk) {
                if (!attribute->isInvisible())
                    drawEntity(*attribute, attributes);
                attribute->close();
            }
        }
        delete it;
    }

    // An array (MINSERT) draws its block once per column and row, under each copy's transform, and
    // makes no entity for a copy. The copies are translations of the first: when the window is
    // known, each row walks only the columns whose copies can reach it.
    void drawArray(const AcDbMInsertBlock& array, DrawContext& inner, const DrawContext& context) {
        const int columns = array.columns();
        const int rows = array.rows();
        const std::optional<AcDbExtents> window =
            mOptions.cullToWindow ? sourceWindow(context) : std::nullopt;
        bool empty = false;
        std::optional<AcDbExtents> first = firstCopyReach(array, empty);
        if (empty)
            return;
        if (!window)
            first.reset();
        const AcGeVector3d along = array.copyOffset(1, 0);
        const AcGeVector3d across = array.copyOffset(0, 1);
        for (int row = 0; row < rows; ++row) {
            int from = 0, to = columns - 1;
            if (first) {
                const AcGeVector3d shift = across * row;
                for (const int axis : {0, 1})
                    NarrowColumns(first->minPoint()[axis] + shift[axis],
                                  first->maxPoint()[axis] + shift[axis], along[axis],
                                  window->minPoint()[axis], window->maxPoint()[axis], from, to);
            }
            for (int column = from; column <= to; ++column) {
                if (mRecorder.full())
                    return;
                inner.toPlot = context.toPlot * array.copyTransform(column, row);
                walk(array.blockTableRecord(), inner, false);
            }
        }
    }

    // What the first copy of an array draws, in the coordinates the array is placed in; none when
    // that cannot be bounded (`empty` set when the block holds nothing).
    static std::optional<AcDbExtents> firstCopyReach(const AcDbMInsertBlock& array, bool& empty) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, array.blockTableRecord(), AcDb::kForRead) != Acad::eOk)
            return std::nullopt;
        const AcDbExtents inside = block->spatialIndex().reach(&DrawnOverhang, empty);
        block->close();
        if (empty || !inside.isValid())
            return std::nullopt;
        const AcGeMatrix3d xform = array.copyTransform(0, 0);
        const AcGeVector3d z = xform * AcGeVector3d::kZAxis;
        if (std::abs(z.x) > 1e-12 || std::abs(z.y) > 1e-12)
            return std::nullopt;
        AcDbExtents placed;
        for (const double x : {inside.minPoint().x, inside.maxPoint().x})
            for (const double y : {inside.minPoint().y, inside.maxPoint().y})
                placed.addPoint(xform * AcGePoint3d(x, y, 0));
        return placed;
    }

    // Narrows [from, to] to the columns c whose span [low, high] + c * step on one axis meets
    // [windowLow, windowHigh], with a column to spare on each side for rounding.
    static void NarrowColumns(double low, double high, double step, double windowLow, double windowHigh,
                              int& from, int& to) {
        if (step == 0.0) {
            if (high < windowLow || low > windowHigh)
                to = from - 1;
            return;
        }
        double first = (windowLow - high) / step;
        double last = (windowHigh - low) / step;
        if (step < 0.0)
            std::swap(first, last);
        if (!(first <= last)) {
            to = from - 1;
            return;
        }
        first = std::floor(first) - 1.0;
        last = std::ceil(last) + 1.0;
        if (first > from)
            from = first > to ? to + 1 : static_cast<int>(first);
        if (last < to)
            to = last < from ? from - 1 : static_cast<int>(last);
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
        inner.clips.push_back(std::move(frame));
        AcDbObjectIdArray frozen;
        viewport.getFrozenLayerList(frozen);
        std::set<AcDbObjectId> frozenSet;
        for (int i = 0; i < frozen.length(); ++i)
            frozenSet.insert(frozen[i]);
        inner.frozenInViewport = &frozenSet;
        walk(mDb.modelSpaceId(), inner, false);
    }

    // The page outline of a viewport's clip entity (a closed polyline, a circle ...): what the
    // entity draws, joined in drawing order; empty when it cannot be opened or draws nothing.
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
        clip->worldDraw(&tracer);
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
        if (outline.size() < 3)
            changed("有视口的剪裁边界不围成区域，按视口的矩形剪裁");
        return outline;
    }

    // A picture's file: as stored, else (a relative name) beside the drawing.
    std::string imagePath(const std::string& stored) const {
        std::error_code error;
        const std::filesystem::path path(stored);
        if (path.is_absolute() || std::filesystem::exists(path, error))
            return stored;
        const ACHAR* drawing = nullptr;
        if (mDb.getFilename(drawing) != Acad::eOk || drawing == nullptr)
            return stored;
        const std::filesystem::path beside =
            std::filesystem::path(CString(drawing).ToUtf8()).parent_path() / path;
        return std::filesystem::exists(beside, error) ? beside.string() : stored;
    }

    void drawImage(AcDbRasterImage& image) {
        if (!image.isSetDisplayOpt(AcDbRasterImage::kShow))
            return;
        AcDbRasterImageDef* def = nullptr;
        if (acdbOpenObject(def, image.imageDefId(), AcDb::kForRead) != Acad::eOk) {
            leftOut("有图像缺少其定义，未画出");
            return;
        }
        const std::string path = imagePath(CString(def->sourceFileName()).ToUtf8());
        def->close();
        PageImage page;
        if (!LoadImagePixels(path, page)) {
            leftOut("图像文件缺失或无法读取，未画出：" + path);
            return;
        }
        AcGePoint3d origin;
        AcGeVector3d u, v;
        image.getOrientation(origin, u, v);
        const PagePoint o = mRecorder.toPage(origin);
        const PagePoint pu = mRecorder.toPage(origin + u);
        const PagePoint pv = mRecorder.toPage(origin + v);
        const PagePoint middle = mRecorder.toPage(origin + u * 0.5 + v * 0.5);
        if (!InsideRegions(mRecorder.context().clips, middle))
            return;
        page.origin = o;
        page.u = {pu.x - o.x, pu.y - o.y};
        page.v = {pv.x - o.x, pv.y - o.y};
        mRecorder.addImage(std::move(page));
    }

    AcDbDatabase& mDb;
    const FrontendOptions& mOptions;
    PageRecorder mRecorder;
};

} // namespace

bool WindowCulling() {
    return gWindowCulling;
}

void SetWindowCulling(bool on) {
    gWindowCulling = on;
}

std::vector<std::string> DrawNotes::all() const {
    std::vector<std::string> lines = leftOut;
    lines.insert(lines.end(), changed.begin(), changed.end());
    return lines;
}

DrawNotes DrawSpace(AcDbDatabase& db, AcDbObjectId spaceId, bool paperLayout, const FrontendOptions& options,
                    Page& page) {
    SpaceWalker walker(db, options, page);
    DrawContext top;
    top.toPlot = options.worldToPlot;
    top.linetypeMmPerUnit = options.mapping.mmPerUnit();
    top.blockColor.setColorIndex(7);
    top.clips = options.windowClip;
    walker.walk(spaceId, top, paperLayout);
    if (page.items.size() >= kMaxPagePrimitives)
        walker.leftOut("页面上的图形已达上限（" + std::to_string(kMaxPagePrimitives) +
                       " 个），其余内容未画出");
    return walker.notes;
}

} // namespace host::plot
