#pragma once
// Plot style table files (.ctb), in the plain text form or the compressed form (see pia_file.h),
// read into the styles the renderer applies.

#include "host/plot/devices/pia_file.h"
#include "host/plot/frontend/plot_styles.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host::plot {

struct PlotStyleTableResult {
    std::optional<PlotStyleTable> table;
    std::string error; // set when table is empty
};

PlotStyleTableResult PlotStyleTableFromFile(const PiaFile& file);
PlotStyleTableResult ParsePlotStyleTable(std::string_view bytes);
PlotStyleTableResult LoadPlotStyleTable(const std::string& utf8Path);

struct KeptPlotStyleTableResult {
    std::shared_ptr<const PlotStyleTable> table;
    std::string error; // set when table is null
};

// A table read once and kept while its file stays as it was (same size, modification time and
// file): a batch plotting every sheet with one table reads it once, and a file rewritten since is
// read again.
KeptPlotStyleTableResult LoadKeptPlotStyleTable(const std::string& utf8Path);

} // namespace host::plot
