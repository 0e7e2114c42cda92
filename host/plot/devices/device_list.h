#pragma once
// Plot devices: "None", the plotter configurations (.pc3) found in the printer configuration
// folders, each with its media from the printer description folders, and the system's printers;
// driver files named by a configuration are found in the driver folders.

#include "host/plot/devices/media.h"
#include "host/plot/devices/plotter_config.h"
#include "host/plot/devices/printer_source.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::plot {

inline constexpr std::string_view kNoDeviceName = "None";
// Files beyond this count in one folder are not listed.
inline constexpr std::size_t kMaxFolderEntries = 10000;

// A ";"-separated folder list; an empty item ends it. Blanks around items are dropped.
std::vector<std::string> SplitFolderList(std::string_view list);

// "None", then every .pc3 file of the folders by file name with its extension: folders in order,
// names sorted within a folder; then the printers of the current printer source. A name already
// listed (ASCII case not counting) is skipped, so the first folder wins. Missing folders are
// skipped.
std::vector<std::string> ListPlotDevices(const std::vector<std::string>& configFolders);

// The files of the folders whose name ends in the extension (".ctb", ".pmp"), as ListPlotDevices
// orders them but keeping repeated names; file names only.
std::vector<std::string> ListFilesWithExtension(const std::vector<std::string>& folders,
                                                std::string_view extension);

// The path of a file named `fileName` in the first folder holding it, the name's ASCII case not
// counting; empty when none does.
std::optional<std::string> FindFileInFolders(const std::vector<std::string>& folders,
                                             std::string_view fileName);

// The driver file a configuration names: the path itself when it exists, else a file of the same
// name in the driver folders; empty when neither exists.
std::optional<std::string> ResolveDriverFile(const std::string& driverPath,
                                             const std::vector<std::string>& driverFolders);

struct PlotDevice {
    std::string name;     // "Z_PDF.pc3", or a printer's queue name
    bool printer = false; // a system printer: pages go to its queue, or to HPGL/2 files
    std::string configPath;
    PlotterConfig config;
    std::vector<Medium> media; // from the media file, else the configuration's default medium
    std::string mediaPath;     // the media file read; empty when the default medium is used
    std::string mediaNote;     // why the default medium is used; empty otherwise
};

struct PlotDeviceResult {
    std::shared_ptr<const PlotDevice> device;
    std::string error;
};

// The error of a device name that names no configuration of the folders and no printer:
// 没有名为“name”的打印设备。
std::string NoSuchDevice(std::string_view name);

// Loads a configuration and its media. The media file is the path the configuration names, else
// a file of that name in the description folders. A configuration whose media file is missing or
// damaged still loads with its own default medium; one with neither is refused.
// A device is read once and kept while its two files stay as they were (same size, modification
// time and file): a batch that asks for its device and media for every sheet and paper reads
// them once, and a file rewritten since (between two runs) is read again.
PlotDeviceResult LoadPlotDevice(const std::string& configPath, const std::vector<std::string>& descFolders);

// A printer of the source by name (ASCII case not counting) with its papers as media, the
// printer's default first. Written to a file its pages are HPGL/2; a printer without a usable
// paper is refused.
PlotDeviceResult LoadPrinterDevice(std::string_view name, PrinterSource& source);

} // namespace host::plot
