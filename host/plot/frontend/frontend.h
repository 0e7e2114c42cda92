#pragma once
// The plot frontend: walks the entities of model space or of a paper layout (with the model
// space its viewports show) and resolves them into page primitives: visibility by layer,
// ByLayer and ByBlock properties, true colours, transparency, line type patterns on paper, lineweights, the
// plot style table, fills, texts in real fonts, block references with attributes and clips,
// images, and custom entities through their worldDraw.

#include "host/db/database.h"
#include "host/db/work_budget.h"
#include "host/ge/matrix3d.h"
#include "host/plot/backends/page.h"
#include "host/plot/backends/page_memory.h"
#include "host/plot/backends/page_paint.h"
#include "host/plot/frontend/clip.h"
#include "host/plot/frontend/page_mapping.h"
#include "host/plot/frontend/plot_styles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::plot {

// Whether plots walk only what can reach their window: the spatial index of each space and block
// picks the entities whose boxes, grown by what they draw beyond them (host/db/drawn_reach.h), meet the
// window, in draw order. On unless turned off; the page is the same either way, only slower
// without (a switch for tests that compare the two).
bool WindowCulling();
void SetWindowCulling(bool on);

// Primitives beyond this count on one page are not made.
inline constexpr std::size_t kMaxPagePrimitives = 5'000'000;
// Nor beyond this much memory taken by a page's primitives and by what its output keeps of them.
inline constexpr std::size_t kMaxPageBytes = std::size_t{2} << 30;

struct FrontendOptions {
    PageMapping mapping;
    // World coordinates of the plotted space to the plot plane (the window's coordinates).
    AcGeMatrix3d worldToPlot;
    // The plot window on the page; everything is clipped to it.
    std::vector<ClipRegion> windowClip;
    // Applied when set (plotting with plot styles).
    const PlotStyleTable* styleTable = nullptr;
    bool printLineweights = true;
    // Draws entities with their transparency; when clear everything is opaque.
    bool plotTransparency = false;
    // Walks only the entities that can reach the window (see WindowCulling).
    bool cullToWindow = WindowCulling();
    // Draws the layers that are on and thawed but do not plot, as a view of the drawing shows
    // them; a plot leaves them out.
    bool drawNonPlottingLayers = false;
    // Asked every so many units of work while the page is drawn (the page's budget's stop look):
    // true ends the drawing there (the user pressed Esc); the page keeps what was drawn and the
    // notes say it was stopped. The page's budget lies inside any budget open on the thread (the
    // view's), and ends with it.
    std::function<bool()> stopRequested;
    // The memory the page's primitives and what its output keeps of them may take (kMaxPageBytes
    // unless a test asks for less).
    std::size_t maxPageBytes = kMaxPageBytes;
    // The work the page's walk may do (host/db/work_budget.h): about a minute of it, unless a
    // caller asks for less.
    std::uint64_t maxPageWork = host::kWorkBound;
    // The output the page goes to, for what it keeps of each item (host/plot/backends/page_memory.h):
    // cairo's PDF unless the caller says.
    PageOutput output = PageOutput::Cairo;
    bool textAsGeometry = false;
    // The memory the output takes whatever the page holds (a raster output's pixels,
    // host::plot::RasterOutputBytes), counted in the page's from its start.
    std::size_t outputMemory = 0;
    // How the output paints the page: a page painted onto pixels (PNG, JPG, the view) gives the
    // pixels a page millimetre takes, an EPS that its pictures cost their pixels at each copy.
    // Each item's painting is counted as it comes (host/plot/backends/page_paint.h) and the page
    // ends at maxPagePaint. None: vector outputs but EPS.
    PaintModel paint;
    std::uint64_t maxPagePaint = kMaxPagePaint;
};

// What a drawing of a space tells, one Chinese line for each kind of thing, each once: content it
// left out (it could not be drawn), and content it drew otherwise than the drawing has it.
struct DrawNotes {
    std::vector<std::string> leftOut;
    std::vector<std::string> changed;
    // The drawing ended early at the stop request.
    bool stopped = false;

    bool empty() const { return leftOut.empty() && changed.empty(); }
    // The left-out lines first, then the others.
    std::vector<std::string> all() const;
};

// What the notes of a drawing say when its walk ended at a work bound of `size` units.
std::string WorkBoundNote(std::uint64_t size);

// Appends the primitives of the space (a block table record: model space or a layout's block) to
// the page. `paperLayout` draws the model space seen through the layout's viewports too. Block
// references and arrays are walked as every drawing of entities walks them (host/db/drawn_walk.h):
// an array of any size by its block under each copy's transform, only the copies that can reach
// the window, and not at all when its block draws nothing on the page.
DrawNotes DrawSpace(AcDbDatabase& db, AcDbObjectId spaceId, bool paperLayout, const FrontendOptions& options,
                    Page& page);

} // namespace host::plot
