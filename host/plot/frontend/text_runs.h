#pragma once
// A line of text as page text runs: the characters split by the font that has them (the style's
// main font, its big font, then the host map's default family, Noto CJK for Chinese), each run
// placed where the previous one ends.

#include "host/db/text/text_metrics.h"
#include "host/plot/backends/page.h"

#include <vector>

namespace host::plot {

struct TextPlacement {
    PagePoint baselineStart; // page millimetres
    double heightMm = 0;     // capital height on paper
    double rotation = 0;     // radians on the page
    double widthFactor = 1;
    double oblique = 0;    // radians the glyphs lean forward
    bool mirrored = false; // the glyphs' up points clockwise from the baseline
    PageRgb color = 0;
};

// Characters beyond this count in one text are not drawn.
inline constexpr std::size_t kMaxTextCharacters = 10000;

std::vector<PageText> TextRuns(const host::text::FontSpec& font, std::u16string_view text,
                               const TextPlacement& placement);

} // namespace host::plot
