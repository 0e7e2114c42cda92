#pragma once
// What painting a page's items costs, in pixels' worth. A raster output (PNG, JPG, the preview and
// the view) keeps nothing of an item but its pixels, and its work is the pixels each item covers:
// a line its length times its width, an area, a text or a picture the part of its box on the
// page, each item and each of its points a little more. cairo's PostScript writer (EPS) goes
// through a picture's pixels again, compressing them, at each copy of it it shows (some 40 raster
// pixels' worth each, docs/BENCHMARKS.md). The frontend counts it as the page is made, against the
// page's painting bound, and the writer as it draws.

#include "host/plot/backends/page.h"

#include <cstdint>

namespace host::plot {

// The pixels one page may paint: thirty A0 sheets at 300 dpi covered edge to edge, some fifteen
// seconds of painting on a loaded machine (docs/BENCHMARKS.md).
inline constexpr std::uint64_t kMaxPagePaint = 4'000'000'000;

// How an output paints: a raster output `pixelsPerMm` pixels a page millimetre (0: no pixels);
// the PostScript writer a picture's pixels at each copy.
struct PaintModel {
    double pixelsPerMm = 0;
    bool picturePixelsEachCopy = false;
};

// The cost of painting `item` on `page` as the model says.
std::uint64_t PaintCost(const PagePrimitive& item, const Page& page, const PaintModel& model);

} // namespace host::plot
