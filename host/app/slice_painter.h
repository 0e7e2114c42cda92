#pragma once
// The view's page painted onto its pixels in slices, while the walk makes it: each slice is a
// bounded amount of painting work (host/app/paint_work.h), and after each one the caller looks
// whether to stop (Esc, a newer view, the close box), the view's drawing handing its turn to the
// window there now and then. One drawing paints at most a bounded work; the rest is left out, and
// the caller says so.

#include "host/app/paint_work.h"
#include "host/plot/backends/cairo_page.h"

#include <cairo.h>

#include <functional>

namespace host::app {

// Paints a page's items onto a cairo context as they come, slice by slice.
class SlicePainter {
public:
    // `between` is asked after each slice (the view's drawing may hand its turn to the window
    // there): true stops the painting.
    SlicePainter(cairo_t* cr, const host::plot::Page& page, const host::plot::CairoPageSetup& setup,
                 double width, double height, std::function<bool()> between,
                 std::uint64_t mostWork = kMostViewWork);
    SlicePainter(const SlicePainter&) = delete;
    SlicePainter& operator=(const SlicePainter&) = delete;

    // Paints the items the page gained since the last call: the whole slices among them, or all of
    // them when `all`. When no slice was painted, `between` is asked once all the same. Stopped,
    // the items counted and not painted yet (less than a slice) are painted still. Answers whether
    // the painting has ended: stopped, or at its bound.
    bool Paint(bool all);
    const PaintCount& Count() const { return m_count; }

private:
    bool Ended() const { return m_count.stopped || m_count.bounded; }
    // Counts the items after those counted, until a slice's work is waiting or the bound is met.
    void CountWaiting();
    // Paints the items counted and not painted yet, then asks `between`.
    void PaintSlice();
    // Paints the items counted and not painted yet.
    void PaintItems();

    cairo_t* m_cr;
    const host::plot::Page& m_page;
    host::plot::CairoPageSetup m_setup;
    // The pictures' surfaces, made once for all the slices.
    host::plot::CairoImages m_images;
    double m_width;
    double m_height;
    std::function<bool()> m_between;
    std::uint64_t m_mostWork;
    // The first item not painted yet, the first not counted yet, and the work of those between.
    std::size_t m_next = 0;
    std::size_t m_scanned = 0;
    std::uint64_t m_pending = 0;
    PaintCount m_count;
};

} // namespace host::app
