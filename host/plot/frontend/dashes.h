#pragma once
// Line type patterns on paper: a line cut into the dashes of its pattern, lengths in page
// millimetres (positive a dash, negative a gap, 0 a dot).

#include "host/plot/backends/page.h"
#include "host/plot/frontend/clip.h"

#include <vector>

namespace host::plot {

// Dashes beyond this count for one line are not made: the rest of the line is drawn solid.
inline constexpr std::size_t kMaxDashesPerLine = 200000;

// The dashes of the pieces of one line that show (ClipLine's), the pattern walked only along
// them: it starts anew at the start of the line, and each piece takes it up where the piece lies
// along the line. An empty or all-dash pattern, or one shorter than 0.01 mm in total, answers the
// pieces whole; a pattern of gaps only, nothing. Each step of the pattern is work spent from the
// innermost work budget open (kDashWork): once that ends, no more dashes are made.
std::vector<std::vector<PagePoint>> ApplyDashes(std::vector<LinePiece> pieces,
                                                const std::vector<double>& patternMm);

} // namespace host::plot
