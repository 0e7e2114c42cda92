#pragma once
// What painting a page's items costs, in pixels' worth. A raster output (PNG, JPG, the preview and
// the view) keeps nothing of an item but its pixels, and its work is the pixels each item covers:
// a line its length times its width, an area, a text or a picture the part of its box on the
// page, each item and each of its points a little more. cairo's PostScript writer (EPS) goes
// through a picture's pixels again, compressing them, at each copy of it it shows (some 40 raster
// pixels' worth each, docs/BENCHMARKS.md). A picture a raster output shows smaller than its own
// pixels reads them all to scale them down, once for each place it stands at (PaintCounter). The
// frontend counts it as the page is made, against the page's painting bound, and the writer as it
// draws.

#include "host/plot/backends/page.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>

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

// The scaled pictures a raster page keeps at most, in bytes (their pixels and a kilobyte each); a
// scaled picture holds the device pixels round the picture's box that the scaling's filter may
// reach.
inline constexpr std::size_t kMostScaledPictureBytes = std::size_t{64} << 20;
inline constexpr int kScaledMarginPixels = 2;

// How an item of a page is painted, in the page's order.
struct PaintStep {
    std::uint64_t cost = 0;
    // A picture shown through the scaled picture kept for its place (made at the first item shown
    // so there).
    bool scaled = false;
};

// The cost of painting a page's items one after the other as the model says. A picture that a
// raster output shows on fewer pixels than its own is scaled down by reading all its own pixels:
// the first at a place (its corner and sides on the page) is painted as it is, the second scales
// it once for that place, and the later copies there show the scaled picture, which costs the
// pixels it covers, as long as the scaled pictures kept take at most kMostScaledPictureBytes;
// beyond, each copy is scaled anew. Everything else costs what PaintCost says. The page's maker and
// its writer count in turn, the writer scaling as the steps say (host/plot/backends/cairo_page.h).
class PaintCounter {
public:
    explicit PaintCounter(const PaintModel& model) : m_model(model) {}

    PaintStep next(const PagePrimitive& item, const Page& page);

private:
    using Place = std::tuple<const PagePixels*, double, double, double, double, double, double>;

    PaintModel m_model;
    // The places pictures were painted at (the last 65,536 at most), those whose scaled pictures
    // are kept, and the bytes these take.
    std::set<Place> m_seen;
    std::set<Place> m_kept;
    std::size_t m_keptBytes = 0;
};

} // namespace host::plot
