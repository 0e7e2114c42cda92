#pragma once
// Plot preview: the page a layout's settings would plot, rendered to a PNG in the temporary
// folder and shown by the preview viewer until the user closes it. The image is removed when
// the preview closes. Nothing is written or plotted.

#include "host/db/database.h"
#include "host/db/layout.h"

#include <functional>
#include <string>

namespace host::plot {

// The user's choice, as the preview engine's endPage reports it.
enum PreviewStatus {
    kPreviewClose = 0,
    kPreviewPlot = 1,
    kPreviewCancel = 2,
    kPreviewNext = 3,
    kPreviewPrevious = 4
};

struct PreviewButtons {
    bool next = false;
    bool previous = false;
};

// Shows the image and answers a PreviewStatus. The windowed host installs a window; without one
// the command line asks (see docs/SCRIPT.md).
using PreviewViewer = std::function<int(const std::string& pngPath, PreviewButtons buttons)>;
// An empty function restores the command-line viewer.
void SetPreviewViewer(PreviewViewer viewer);

// Pixels per inch of the preview image.
inline constexpr double kPreviewDpi = 100;

struct PreviewResult {
    int status = kPreviewCancel;
    std::string message; // why nothing was shown
};

// The paper is painted in the environment value "Plot preview background" (R + 256 G + 65536 B,
// read at opening), else white. A next or previous choice is only answered when its button is on.
PreviewResult PreviewLayout(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings,
                            PreviewButtons buttons);

} // namespace host::plot
