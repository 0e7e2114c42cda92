#pragma once
// The folders the plot engine reads: plotter configurations (PrinterConfigDir), media files
// (PrinterDescDir), plot style tables (PrinterStyleSheetDir) and drivers (ACADDRV), from the
// host's environment values with the root-folder tokens expanded.

#include <string>
#include <vector>

namespace host::plot {

struct PlotFolders {
    std::vector<std::string> configDirs;
    std::vector<std::string> descDirs;
    std::vector<std::string> styleDirs;
    std::vector<std::string> driverDirs;
};

// Read afresh at every call, so a changed value takes effect at once. Without a running host
// every list is empty.
PlotFolders CurrentPlotFolders();

} // namespace host::plot
