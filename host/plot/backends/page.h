#pragma once
// The drawing model the backends draw: one page of a given size in millimetres, origin at the
// lower-left corner, y up, holding primitives in drawing order. The frontend resolves layers,
// colours, line types, lineweights and plot styles into these before any backend runs.

#include "host/db/text/font_map.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace host::plot {

struct PagePoint {
    double x = 0;
    double y = 0;
};

// A colour as 0xRRGGBB.
using PageRgb = std::uint32_t;
// The opacity a primitive is drawn with: 255 opaque, 0 invisible.
using PageAlpha = std::uint8_t;
inline constexpr PageAlpha kOpaque = 255;

// An open or closed line; width 0 draws the thinnest line the device can.
struct PagePolyline {
    std::vector<PagePoint> points;
    bool closed = false;
    double widthMm = 0;
    PageRgb color = 0;
    PageAlpha alpha = kOpaque;
};

// An area bounded by one or more loops; with evenOdd, loops inside loops are holes. A mask (a
// wipeout) hides what was drawn under it: it is filled with what the page shows where nothing is
// drawn, whatever its colour: the white paper in vector outputs, the background in raster ones,
// and nothing (transparent) where that background is transparent.
struct PageFill {
    std::vector<std::vector<PagePoint>> loops;
    PageRgb color = 0;
    PageAlpha alpha = kOpaque;
    bool evenOdd = true;
    bool mask = false;
};

// A region a primitive is clipped to: a polygon in page millimetres that keeps what lies inside
// it, or outside it when inverted.
struct PageClipRegion {
    std::vector<PagePoint> polygon;
    bool inverted = false;
};

// One run of text in one font, its baseline starting at `position`. `emSizeMm` is the font's em
// square on paper; the frontend derives it from the text height and splits a text into runs when
// its characters need different fonts. It shows only inside every one of its clip regions (the
// regions the text's ink crosses: the plot window, a viewport, a block's clip), as a picture does.
struct PageText {
    PagePoint position;
    double emSizeMm = 0;
    double rotation = 0;    // radians, counter-clockwise
    double widthFactor = 1; // horizontal stretch of the glyphs
    double oblique = 0;     // radians the glyphs lean forward from upright (slanted text)
    bool mirrored = false;  // the glyphs' up points clockwise from the baseline: their mirror image
    std::u16string text;
    host::text::FontFile font;
    PageRgb color = 0;
    PageAlpha alpha = kOpaque;
    std::vector<PageClipRegion> clips;
};

// A decoded picture: premultiplied ARGB words, row by row from the top.
struct PagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// A picture placed on the page. Its pixels are decoded once and shared by every copy of the
// picture on the page, and by the outputs, which embed them once where their format allows. The
// image's lower-left corner sits at `origin`; `u` runs along its bottom edge and `v` up its left
// edge, both in mm for the whole picture. It shows only inside every one of its clip regions (the
// plot window, a viewport, a block's clip, its own clip boundary, where they cut it).
struct PageImage {
    std::shared_ptr<const PagePixels> pixels;
    PagePoint origin;
    PagePoint u;
    PagePoint v;
    std::vector<PageClipRegion> clips;
};

using PagePrimitive = std::variant<PagePolyline, PageFill, PageText, PageImage>;

// From item `first` on (up to the next run), the items were drawn on layer `name`.
struct PageLayerRun {
    std::size_t first = 0;
    std::string name;
};

struct Page {
    double widthMm = 0;
    double heightMm = 0;
    PageRgb background = 0xFFFFFF; // raster outputs; vector outputs print on white paper
    bool transparentBackground = false;
    std::vector<PagePrimitive> items;
    // The items' layers, for outputs that keep them; items before the first run belong to none.
    std::vector<PageLayerRun> layerRuns;
};

} // namespace host::plot
