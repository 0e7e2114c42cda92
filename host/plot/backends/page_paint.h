#pragma once
// What painting a page's items onto pixels costs (PNG, JPG, the preview and the view): a raster
// output keeps nothing of an item but its pixels, and its work is the pixels each item covers. A
// line covers its length times its width, an area, a text or a picture the part of its box on the
// page; each item and each of its points costs a little more. The frontend counts it as the page
// is made, against the page's painting bound, and a raster writer as it paints.

#include "host/plot/backends/page.h"

#include <cstdint>

namespace host::plot {

// The pixels one page may paint: thirty A0 sheets at 300 dpi covered edge to edge, some fifteen
// seconds of painting on a loaded machine (docs/BENCHMARKS.md).
inline constexpr std::uint64_t kMaxPagePaint = 4'000'000'000;

// The cost of painting `item` on `page` at `pixelsPerMm`.
std::uint64_t PaintCost(const PagePrimitive& item, const Page& page, double pixelsPerMm);

} // namespace host::plot
