#pragma once
// Line type patterns on paper: a line cut into the dashes of its pattern, lengths in page
// millimetres (positive a dash, negative a gap, 0 a dot).

#include "host/plot/backends/page.h"

#include <vector>

namespace host::plot {

// Dashes beyond this count for one line are not made: the rest of the line is drawn solid.
inline constexpr std::size_t kMaxDashesPerLine = 200000;

// The pieces of the line to draw. An empty or all-dash pattern, or one shorter than 0.01 mm in
// total, answers the line whole. The pattern starts anew at the start of the line.
std::vector<std::vector<PagePoint>> ApplyDashes(const std::vector<PagePoint>& line,
                                                const std::vector<double>& patternMm);

} // namespace host::plot
