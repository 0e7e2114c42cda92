#pragma once
// Finding a plot device by the name a layout stores.

#include "host/db/layout.h"
#include "host/plot/devices/device_list.h"
#include "host/plot/plot_folders.h"

#include <string_view>

namespace host::plot {

// True for "None" in any ASCII case.
bool IsNoDevice(std::string_view name);

// The configuration of that file name in the configuration folders (ASCII case not counting),
// loaded with its media, else the printer of that name. "None" and unknown names return an error.
PlotDeviceResult FindPlotDevice(std::string_view name, const PlotFolders& folders);

// Copies a medium's name, size and margins into the stored settings (sizes as the device gives
// them: millimetres, or pixels for raster devices).
void StoreMedium(host::PlotSettingsData& data, const Medium& medium);

} // namespace host::plot
