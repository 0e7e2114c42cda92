#pragma once
// Plotting a layout (model too) with its plot settings: its device, medium, window, scale,
// offset, rotation, plot style table and lineweights, to a file of the device's kind.

#include "host/db/database.h"
#include "host/db/layout.h"
#include "host/plot/backends/backend.h"
#include "host/plot/frontend/frontend.h"

#include <optional>
#include <string>
#include <vector>

namespace host::plot {

struct PlotLayoutResult {
    bool ok = false;
    bool stopped = false;             // Esc was pressed while the page was drawn: no file
    std::string message;              // one line saying why the plot failed; empty on success
    std::vector<std::string> notes;   // on success, what was left out or drawn otherwise, one line each
    std::vector<std::string> leftOut; // the notes of content the page does not have
};

// The page a layout's settings make, ready for a backend.
struct LayoutPage {
    Page page;
    OutputKind kind = OutputKind::Pdf;
    RenderOptions render;
    DrawNotes notes;
};

struct LayoutPageResult {
    std::optional<LayoutPage> page;
    std::string message;  // why no page was made
    bool stopped = false; // Esc was pressed while the page was drawn
};

// Builds the page that `settings` make of the layout's space; the plot stamp is drawn when it is
// on. DWF pages are built too (a preview shows them); only writing them is refused. Esc pressed
// while the page is drawn (acedUsrBrk) ends the drawing and makes no page.
LayoutPageResult BuildLayoutPage(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings);

// Writes the page to `utf8Path` through a temporary file in the same folder: on failure no file
// is left and an existing file is kept. Refuses "None", an unknown device or medium, a missing
// driver file, DWF, a window that is empty and an unwritable path.
PlotLayoutResult PlotLayoutWithSettings(AcDbDatabase& db, AcDbObjectId layoutId,
                                        const PlotSettingsData& settings, const std::string& utf8Path);

// The same with the settings the layout holds.
PlotLayoutResult PlotLayout(AcDbDatabase& db, AcDbObjectId layoutId, const std::string& utf8Path);

} // namespace host::plot
