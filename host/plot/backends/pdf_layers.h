#pragma once
// PDF with the drawing's layers as optional content, in drawing order: the page's items are cut
// into runs of consecutive items on one layer, the page is drawn once by cairo (so every font is
// subset once for the file) with each run in a marked-content sequence, and each sequence is then
// marked with its layer's optional-content group. A PDF viewer lists the layers (in the order of
// their first item) and can hide them; what overlaps across layers looks as in the drawing.

#include "host/plot/backends/backend.h"

namespace host::plot {

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options);

} // namespace host::plot
