#pragma once
// The plot stamp: a host-wide switch ("-plotstamp") and the one line it draws in the printable
// area of every plot and preview: drawing, layout, date and time, device and paper.

#include "host/plot/backends/page.h"
#include "host/plot/frontend/page_mapping.h"

#include <ctime>
#include <functional>
#include <string>

namespace host::plot {

bool PlotStampOn();
void SetPlotStampOn(bool on);

// The time the stamp shows; tests fix it. An empty function restores the system clock.
using StampClock = std::function<std::time_t()>;
void SetPlotStampClock(StampClock clock);

struct StampFields {
    std::u16string drawing;
    std::u16string layout;
    std::u16string device;
    std::u16string paper;
};

// "drawing  layout  YYYY-MM-DD HH:MM  device  paper" with the local time of the stamp clock.
std::u16string PlotStampText(const StampFields& fields);

// Appends the line as black text 2.5 mm high, 2 mm in from the printable area's lower-left corner.
void AddPlotStamp(Page& page, const PrintableArea& printable, const std::u16string& text);

} // namespace host::plot
