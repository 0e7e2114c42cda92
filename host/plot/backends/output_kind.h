#pragma once
// The kinds of output a plotter configuration produces, chosen by its canonical model name.

#include <optional>
#include <string_view>

namespace host::plot {

enum class OutputKind { Pdf, Dwf, Jpg, Png, Plt, Eps };

// "pdf" PDF, "DWF6_ePlot_for_plotting" DWF, "jfif" JPG, "png" PNG, "DMSXP7595C" PLT (HPGL/2),
// "PS10" EPS; ASCII case not counting. Empty optional for any other name.
std::optional<OutputKind> OutputKindFromModelName(std::string_view canonicalModelName);

// The file extension with its dot: ".pdf", ".dwf", ".jpg", ".png", ".plt", ".eps".
std::string_view OutputKindExtension(OutputKind kind);

// The kind's short name for messages: "PDF", "DWF", "JPG", "PNG", "PLT", "EPS".
std::string_view OutputKindName(OutputKind kind);

// Raster kinds give their media in pixels, the others in millimetres.
constexpr bool IsRasterKind(OutputKind kind) {
    return kind == OutputKind::Jpg || kind == OutputKind::Png;
}

} // namespace host::plot
