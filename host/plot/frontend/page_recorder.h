#pragma once
// An AcGiWorldDraw that turns what entities draw into page primitives: points go from the
// entity's coordinates through the current block and view transform to the plot plane and onto
// the page; the current traits give the pen (layer, ByBlock, true colour, plot style), the line
// type pattern on paper and the fill.

#include "host/db/entities/mtext_layout.h"
#include "host/db/entity.h"
#include "host/db/gi.h"
#include "host/db/text/text_metrics.h"
#include "host/ge/matrix3d.h"
#include "host/plot/backends/page_memory.h"
#include "host/plot/frontend/frontend.h"

#include <map>
#include <set>

namespace host::plot {

// What a block reference or a viewport hands down to the entities inside it.
struct DrawContext {
    AcGeMatrix3d toPlot;                                 // entity coordinates to the plot plane
    double linetypeMmPerUnit = 1;                        // paper millimetres per unit of a line type pattern
    AcCmEntityColor blockColor{AcCmEntityColor::kByACI}; // what ByBlock means here
    AcDbObjectId blockLinetype;                          // null: continuous
    AcDb::LineWeight blockLineweight = AcDb::kLnWtByLwDefault;
    AcCmTransparency blockTransparency{AcCmTransparency::kTransparencySolid};
    AcDbObjectId insertLayer; // layer "0" inside a block takes this layer; null at top level
    PageClips clips;          // page millimetres, the window included
    const std::set<AcDbObjectId>* frozenInViewport = nullptr;
};

struct LayerState {
    bool plotted = true; // on, thawed and plottable (or drawNonPlottingLayers)
    AcCmEntityColor color;
    AcDbObjectId linetype;
    AcDb::LineWeight lineweight = AcDb::kLnWtByLwDefault;
    AcCmTransparency transparency{AcCmTransparency::kTransparencySolid};
    std::string name; // UTF-8
};

class PageRecorder : public AcGiWorldDraw, public AcGiWorldGeometry, public AcGiSubEntityTraits {
public:
    PageRecorder(AcDbDatabase& db, const FrontendOptions& options, Page& page);

    // Sets the traits from the entity and the context for the entity's drawing.
    void begin(const AcDbEntity& entity, const DrawContext& context);
    void setFont(const host::text::FontSpec& font) { mFont = font; }
    // Draws lines whole, whatever their line type (tracing an outline).
    void setPatterned(bool patterned) { mPatterned = patterned; }
    const DrawContext& context() const { return *mContext; }

    // The layer an entity's properties come from (layer "0" in a block takes the insert's).
    AcDbObjectId effectiveLayer(AcDbObjectId layer, const DrawContext& context) const;
    const LayerState& layerState(AcDbObjectId layer);
    bool layerPlotted(AcDbObjectId layer, const DrawContext& context);
    // The concrete colour, linetype and lineweight an entity hands to ByBlock contents.
    AcCmEntityColor concreteColor(const AcCmEntityColor& color, AcDbObjectId layer,
                                  const DrawContext& context);
    AcDbObjectId concreteLinetype(AcDbObjectId linetype, AcDbObjectId layer, const DrawContext& context);
    AcDb::LineWeight concreteLineweight(AcDb::LineWeight weight, AcDbObjectId layer,
                                        const DrawContext& context);
    // Always an alpha: ByLayer takes the layer's, ByBlock the enclosing reference's.
    AcCmTransparency concreteTransparency(const AcCmTransparency& transparency, AcDbObjectId layer,
                                          const DrawContext& context);

    // Page length of one entity-coordinate unit at the point's neighbourhood (mean of the axes).
    double pageScale() const;
    PagePoint toPage(const AcGePoint3d& p) const;
    void addImage(PageImage image);
    // A span of multiline text in its own font, size, slant and (when it has one) colour.
    void formattedText(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                       const host::ent::MTextFormat& format, std::u16string_view text);
    // The page holds as many primitives, or as much memory or painting, as it may: nothing more is
    // added.
    bool full() const { return mPage.items.size() >= kMaxPagePrimitives || footprintFull() || paintFull(); }
    bool footprintFull() const { return mArrayFull || footprint() >= mOptions.maxPageBytes; }
    bool paintFull() const { return mPaintFull; }
    // The memory the page's primitives take, as far as this recorder added them, with what the
    // output the page goes to keeps of them until the page is written (host/plot/backends/page_memory.h)
    // and the output's own.
    std::size_t footprint() const {
        return mMemory.bytes() + mOptions.outputMemory + mPage.items.capacity() * sizeof(PagePrimitive) +
               mPage.layerRuns.capacity() * sizeof(PageLayerRun);
    }
    // The bytes the page's memory still has room for (none once the page is full).
    std::size_t room() const {
        return full() ? 0 : mOptions.maxPageBytes - std::min(footprint(), mOptions.maxPageBytes);
    }
    const PageMemory& memory() const { return mMemory; }

    // AcGiWorldDraw
    AcGiWorldGeometry& geometry() const override { return const_cast<PageRecorder&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<PageRecorder&>(*this); }
    double deviation() const override;

    // AcGiWorldGeometry
    Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                            const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) override;
    Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) override;
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, double sweepAngle,
                               AcGiArcType arcType) override;
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double oblique,
                        const ACHAR* pMsg) override;
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

    // AcGiSubEntityTraits
    void setColor(Adesk::UInt16 colorIndex) override;
    void setTrueColor(const AcCmEntityColor& color) override { mColor = color; }
    void setLayer(AcDbObjectId layerId) override { mLayer = layerId; }
    void setLineType(AcDbObjectId linetypeId) override { mLinetype = linetypeId; }
    void setLineWeight(AcDb::LineWeight lineWeight) override { mLineweight = lineWeight; }
    void setFillType(AcGiFillType fillType) override { mFill = fillType; }
    void setLineTypeScale(double scale) override { mLinetypeScale = scale; }
    Adesk::UInt16 color() const override { return static_cast<Adesk::UInt16>(mColor.colorIndex()); }
    AcCmEntityColor trueColor() const override { return mColor; }
    AcDbObjectId layerId() const override { return mLayer; }
    AcDbObjectId lineTypeId() const override { return mLinetype; }
    AcDb::LineWeight lineWeight() const override { return mLineweight; }
    AcGiFillType fillType() const override { return mFill; }

private:
    PlotPen pen();
    // Appends an item of the current entity, noting its layer on the page.
    void push(PagePrimitive item);
    // Makes room in the page's array for one more item, growing it within the bound; false when
    // the array cannot grow.
    bool roomForItem();
    // The current entity's opacity on the page (opaque unless transparency is plotted).
    PageAlpha alpha();
    std::vector<double> dashPatternMm();
    void emitLine(std::vector<PagePoint> points, bool closed);
    void emitText(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                  double height, double width, double oblique, std::u16string_view text);
    // Underline and overline of a piece of text `advance` drawing units long.
    void emitDecorations(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& along,
                         double height, double advance, bool underline, bool overline);
    void emitArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                 const AcGeVector3d& start, double sweep, AcGiArcType arcType);

    AcDbDatabase& mDb;
    const FrontendOptions& mOptions;
    Page& mPage;
    const DrawContext* mContext = nullptr;
    AcCmEntityColor mColor;
    AcDbObjectId mLayer;
    AcDbObjectId mLinetype;
    AcDb::LineWeight mLineweight = AcDb::kLnWtByLayer;
    AcCmTransparency mTransparency;
    AcGiFillType mFill = kAcGiFillNever;
    double mLinetypeScale = 1;
    host::text::FontSpec mFont;
    std::map<AcDbObjectId, LayerState> mLayers;
    // What the primitives this recorder added hold beside the page's arrays, and what the output
    // keeps of them.
    PageMemory mMemory;
    // The page's array could not grow within the bound.
    bool mArrayFull = false;
    // The painting of the items added (FrontendOptions::paint), and whether an item
    // was left out for it.
    std::uint64_t mPaint = 0;
    bool mPaintFull = false;
    // The entity drawn is a wipeout: its areas are masks.
    bool mMask = false;
    std::map<AcDbObjectId, std::vector<double>> mPatterns;
    bool mPatterned = true;
    AcDbObjectId mByLayerLinetype;
    AcDbObjectId mByBlockLinetype;
    // Counts the items' painting in turn, as the page's writer will.
    PaintCounter mPaintCounter;
};

} // namespace host::plot
