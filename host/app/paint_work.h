#pragma once
// The work of painting a page's items onto the view's pixels, counted so that the view paints in
// slices of bounded work and one drawing of it paints at most what a view paints at once.
//
// A unit of work is 40 to 80 nanoseconds of cairo's painting on the loaded 8-core machine of
// docs/BENCHMARKS.md, whatever the item: a part for the item itself (a stroke costs more to set up than an
// area), a part for each point of its lines (round joins) and loops, a part for each glyph, and its
// pixels within the view at the rate its kind is painted: a line by its length, an area by its box,
// a glyph by its square, a picture by the pixels it covers and those of its own it reads. The rates
// come from tests/bench/bench_view_paint.cpp (docs/BENCHMARKS.md).

#include "host/plot/backends/page.h"

#include <cstddef>
#include <cstdint>

namespace host::app {

// The work of one slice: what is painted between two looks at the events (4 to 8 ms).
inline constexpr std::uint64_t kSliceWork = 100'000;
// The work one drawing of the view paints at most, unless a test asks for less: two to four seconds
// of painting there. A view of a thousand A3 sheets and a million entities beside them asks for 48
// million.
inline constexpr std::uint64_t kMostViewWork = 50'000'000;

// The work of painting `item` onto a view `width` x `height` pixels large, a page millimetre a pixel.
std::uint64_t PaintWork(const host::plot::PagePrimitive& item, double width, double height);

// What a painting did: the slices and the work painted, whether it was stopped, whether it ended at
// its bound with items left unpainted.
struct PaintCount {
    std::size_t slices = 0;
    std::uint64_t work = 0;
    bool stopped = false;
    bool bounded = false;
};

} // namespace host::app
