#pragma once
// Plotter configurations (.pc3): which driver and media file a device uses, the kind of output it
// makes and the settings that change that output.

#include "host/plot/devices/media.h"
#include "host/plot/backends/output_kind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::plot {

struct CustomEntry {
    std::string name;
    std::string value;
    bool isText = false;
};

struct PlotterConfig {
    // Paths are native UTF-8, decoded from the system ANSI code page.
    std::string modelPath;  // user_defined_model_pathname: the media file
    std::string driverPath; // driver_pathname
    std::string driverTagLine;
    std::string canonicalFamilyName;
    std::string canonicalModelName;
    std::u16string localizedModelName;
    std::optional<OutputKind> kind; // empty for a model this host does not know
    bool fileOnly = false;
    bool truetypeAsText = true;
    bool plotToFile = false;
    bool linesOverwrite = true;
    double resolutionX = 0; // effective resolution of the res_color_mem block, dots per inch
    double resolutionY = 0;
    std::optional<Medium> defaultMedium;
    std::vector<CustomEntry> custom; // the custom block in file order

    const CustomEntry* findCustom(std::string_view name) const;
    std::optional<bool> customBool(std::string_view name) const;
    std::optional<double> customNumber(std::string_view name) const;

    // The paper colour as 0xRRGGBB: RASTER_RGB_Back_Color or Background_Color, which the file
    // holds as R + 256 G + 65536 B; white when neither is set.
    std::uint32_t backgroundRgb() const;
    bool transparentBackground() const; // RASTER_Transparent_Background
    bool textAsGeometry() const;        // All_As_Geometry
    bool includeLayers() const;         // Include_Layer
};

struct PlotterConfigResult {
    std::optional<PlotterConfig> config;
    std::string error; // set when config is empty
};

// Parses the text of a configuration; a file without a meta block is refused.
PlotterConfigResult PlotterConfigFromFile(const PiaFile& file);
PlotterConfigResult ParsePlotterConfig(std::string_view bytes);
PlotterConfigResult LoadPlotterConfig(const std::string& utf8Path);

} // namespace host::plot
