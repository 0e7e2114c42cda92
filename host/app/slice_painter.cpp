/*
 * Paints a growing page in bounded portions. Paint alternates between counting, which moves
 * m_scanned ahead and sums the work in m_pending, and painting, which draws from m_next up to
 * m_scanned. Both positions last between calls, so a call goes on where the one before stopped.
 */
#include "host/app/slice_painter.h"

#include <utility>

namespace host::app {

SlicePainter::SlicePainter(cairo_t* cr, const host::plot::Page& page, const host::plot::CairoPageSetup& setup,
                           double width, double height, std::function<bool()> between, std::uint64_t mostWork)
    : m_cr(cr), m_page(page), m_setup(setup), m_width(width), m_height(height), m_between(std::move(between)),
      m_mostWork(mostWork) {
    m_setup.images = &m_images;
}

bool SlicePainter::Paint(bool all) {
    bool asked = false;
    while (!Ended()) {
        CountWaiting();
        // Less than a slice waits for a later call, unless `all` is set or the bound was met and
        // nothing more will be counted.
        const bool whole = m_pending >= kSliceWork;
        if (!whole && !((all || m_count.bounded) && m_scanned > m_next))
            break;
        PaintSlice();
        asked = true;
    }
    if (!asked && !Ended() && m_between)
        m_count.stopped = m_between();
    // Stopped, the view keeps what was drawn: the items counted and not painted yet, less than a
    // slice, are painted still.
    if (m_count.stopped && m_scanned > m_next)
        PaintItems();
    return Ended();
}

void SlicePainter::CountWaiting() {
    const std::size_t size = m_page.items.size();
    while (m_scanned < size && m_pending < kSliceWork) {
        const std::uint64_t work = PaintWork(m_page.items[m_scanned], m_width, m_height);
        // An item that would pass the bound is not counted: with a bound of 100, 60 painted and 30
        // pending, work of 10 fits and 11 ends the painting.
        if (m_count.work + m_pending + work > m_mostWork) {
            m_count.bounded = true;
            return;
        }
        m_pending += work;
        ++m_scanned;
    }
}

void SlicePainter::PaintSlice() {
    PaintItems();
    if (m_between)
        m_count.stopped = m_between();
}

void SlicePainter::PaintItems() {
    host::plot::DrawPageItems(m_cr, m_page, m_setup, m_next, m_scanned);
    m_count.work += m_pending;
    ++m_count.slices;
    m_pending = 0;
    m_next = m_scanned;
}

} // namespace host::app
