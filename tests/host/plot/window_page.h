#pragma once
// The frontend's page of a space's window fitted onto an A3 page and clipped to it as a plot is.

#include "host/plot/frontend/frontend.h"

#include <utility>

namespace plot_test {

// The page of the window (x0, y0)-(x1, y1) of a space (a paper layout's when `paperLayout`) fitted
// onto an A3 page (420 x 297 mm) and clipped to it, so that only what can reach it is walked;
// `options` gives the rest.
inline host::plot::DrawNotes DrawWindowOnA3(AcDbDatabase& db, AcDbObjectId space, bool paperLayout, double x0,
                                            double y0, double x1, double y1,
                                            host::plot::FrontendOptions options, host::plot::Page& page) {
    host::plot::PlacementRequest request;
    request.window = {x0, y0, x1, y1};
    request.printable = {0, 0, 420, 297};
    options.mapping = host::plot::PageMapping::Place(request);
    host::plot::ClipRegion clip;
    clip.polygon = {{0, 0}, {420, 0}, {420, 297}, {0, 297}};
    options.windowClip.push_back(std::move(clip));
    page.widthMm = 420;
    page.heightMm = 297;
    return host::plot::DrawSpace(db, space, paperLayout, options, page);
}

} // namespace plot_test
