#pragma once
// Where a text shows on the page: the box of its ink, placed as its runs are, against the regions
// that clip the page (the plot window, a viewport, a block's clip). A text is clipped as a picture
// is: by the regions its box crosses, and not drawn at all when the box lies wholly outside one.

#include "host/db/text/text_metrics.h"
#include "host/plot/backends/page.h"
#include "host/plot/frontend/clip.h"
#include "host/plot/frontend/text_runs.h"

#include <optional>
#include <string_view>
#include <vector>

namespace host::plot {

// The corners, in order round it, of the box of the text's ink placed on the page; empty when the
// text has no ink (nothing but blanks) or no usable placement.
std::vector<PagePoint> TextInkCorners(const host::text::FontSpec& font, std::u16string_view text,
                                      const TextPlacement& placement);

// The regions that cut the text: its runs are clipped to them; the regions it lies wholly within
// are left out. Nullopt when it shows nowhere: it has no ink, or its box lies wholly outside one
// of the regions. The regions are tested as a picture's are (PictureClips), their work spent.
std::optional<std::vector<PageClipRegion>> TextClips(const host::text::FontSpec& font,
                                                     std::u16string_view text, const TextPlacement& placement,
                                                     const PageClips& clips);

} // namespace host::plot
