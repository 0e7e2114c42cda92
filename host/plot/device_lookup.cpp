/*
 * Turns the device name stored in a layout into a loaded device, and writes a chosen medium back
 * into the layout's settings. A configuration file wins over a printer of the same name, as the
 * printer source is asked only when the folders hold no such file.
 */
#include "host/plot/device_lookup.h"

#include "host/base/cstring.h"
#include "host/db/layout.h"

#include <algorithm>

namespace host::plot {

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Only A to Z are folded ('N', 78, becomes 'n', 110); bytes of other UTF-8 letters
               // must match exactly.
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}
} // namespace

bool IsNoDevice(std::string_view name) {
    return EqualsNoCase(name, kNoDeviceName);
}

PlotDeviceResult FindPlotDevice(std::string_view name, const PlotFolders& folders) {
    PlotDeviceResult result;
    if (name.empty() || IsNoDevice(name)) {
        result.error = "布局没有指定打印设备（无）。";
        return result;
    }
    // The name must be a bare file name, so one with a path in it is answered as unknown before
    // any folder is searched.
    if (name.find('/') != std::string_view::npos) {
        result.error = NoSuchDevice(name);
        return result;
    }
    const std::optional<std::string> path = FindFileInFolders(folders.configDirs, name);
    if (!path)
        return LoadPrinterDevice(name, CurrentPrinterSource());
    return LoadPlotDevice(*path, folders.descDirs);
}

void StoreMedium(host::PlotSettingsData& data, const Medium& medium) {
    data.canonicalMediaName = CString(medium.canonicalName).GetString();
    data.paperWidth = medium.width;
    data.paperHeight = medium.height;
    data.marginLeft = medium.printableLlx;
    data.marginBottom = medium.printableLly;
    // The medium gives the printable area's corners, the settings want margins: a width of 210
    // with the right edge at 204 leaves 6.
    data.marginRight = medium.width - medium.printableUrx;
    data.marginTop = medium.height - medium.printableUry;
    data.paperUnits = medium.inPixels ? AcDbPlotSettings::kPixels : AcDbPlotSettings::kMillimeters;
}

} // namespace host::plot
