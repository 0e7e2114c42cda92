#pragma once
// PDF with the drawing's layers as optional content: the items of each layer are drawn on a page
// of their own, and the pages are stacked as form XObjects, each inside its layer's optional
// content group, so a PDF viewer lists the layers and can hide them. Layers keep the order of
// their first item; within a layer the drawing order is kept.

#include "host/plot/backends/backend.h"

namespace host::plot {

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options);

} // namespace host::plot
