#pragma once
// The drawing view's highlight of what the waiting selection holds: a light amber halo wider than
// any line the view draws, dashed along its middle, so that a selected entity shows apart from an
// unselected one of any colour, over a transparent image of the view's size. Each entity is walked
// as the view draws it (host/ed/drawn_as_shown.h), only what lands in the view. A pass (the halo,
// then the dashes) paints at most kMostHighlightSegments segments, so that the highlight of a
// selection of any size ends; a stop request (Esc pressed, the view changed) ends it too, asked
// now and then while the selection is walked. What was painted by then shows.

#include "host/db/object_id.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace host {
class EditorHost;
}

namespace host::app {

// The most segments one pass of a highlight paints.
inline constexpr std::size_t kMostHighlightSegments = 200'000;

struct ViewHighlight {
    QImage image;
    // The segments the halo's pass and the dashes' pass painted.
    std::array<std::size_t, 2> segments{};
    // A pass met more segments than it may paint: the rest of the selection is not highlighted.
    bool bounded = false;
    // The stop request ended the highlight.
    bool stopped = false;
};

// The highlight of `ids` in the current view, on an image of `size` pixels; `stopRequested` (may
// be empty) is asked now and then.
ViewHighlight DrawViewHighlight(EditorHost& host, QSize size, const std::vector<AcDbObjectId>& ids,
                                const std::function<bool()>& stopRequested);

} // namespace host::app
