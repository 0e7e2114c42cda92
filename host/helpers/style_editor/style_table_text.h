#pragma once
// The plain-text form of a colour-dependent plot style table, as the plot-style editor saves it:
// the header, the colour names, 255 styles and the custom lineweights, lines ended by a line feed.

#include "host/plot/devices/plot_style_table.h"

#include <string>

namespace host::helpers {

std::string PlotStyleTableText(const host::plot::PlotStyleTable& table);

} // namespace host::helpers
