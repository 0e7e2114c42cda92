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

// Shows the image and returns a PreviewStatus. With a display the preview window shows it;
// without one the command line asks (see docs/SCRIPT.md).
using PreviewViewer = std::function<int(const std::string& pngPath, PreviewButtons buttons)>;
// Installs a viewer in place of those two; an empty function puts them back.
void SetPreviewViewer(PreviewViewer viewer);

// Pixels per inch of the preview image.
inline constexpr double kPreviewDpi = 100;

struct PreviewResult {
    int status = kPreviewCancel;
    std::string message; // why nothing was shown
};

// The page of the settings rendered as PNG at kPreviewDpi on the preview paper colour, in the
// temporary folder; empty path with a message when no page can be made. The caller removes it.
struct PreviewImage {
    std::string path;
    std::string message;
};
PreviewImage RenderPreviewImage(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings);

// Shows a rendered page until the user chooses. A next or previous choice is only answered when
// its button is on (else it counts as close). While it shows, the arrow and page keys reach the
// window-message watchers, and a cancel they queue closes it with kPreviewCancel and is used up.
int ShowPreviewImage(const std::string& pngPath, PreviewButtons buttons);

// The paper is painted in the environment value "Plot preview background" (R + 256 G + 65536 B,
// read at opening), else white. A next or previous choice is only answered when its button is on.
PreviewResult PreviewLayout(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings,
                            PreviewButtons buttons);

} // namespace host::plot
