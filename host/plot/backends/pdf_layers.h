#pragma once
// PDF with the drawing's layers as optional content, in drawing order: the page's items are cut
// into runs of consecutive items on one layer, each run marked with its layer's optional-content
// group. Lines and areas are written straight into the page's content; texts and images are drawn
// by cairo in one document (so every font is subset once for the file), one page for each stretch
// of them, and each of those pages becomes a form the content shows where the stretch belongs.
// A PDF viewer lists the layers (in the order of their first item) and can hide them; what
// overlaps across layers looks as in the drawing.

#include "host/plot/backends/backend.h"

namespace host::plot {

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options);

} // namespace host::plot
