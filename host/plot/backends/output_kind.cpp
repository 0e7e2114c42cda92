/*
 * Maps a plotter's model name to an output kind, and a kind to its extension and message name, all
 * through one constant table searched linearly in both directions.
 */
#include "host/plot/backends/output_kind.h"

#include <algorithm>
#include <array>
#include <utility>

namespace host::plot {
namespace {

struct KindRow {
    OutputKind kind;
    std::string_view modelName;
    std::string_view extension;
    std::string_view name;
};

// Each OutputKind needs a row here, because Row dereferences what it finds without checking for
// the end.
constexpr std::array<KindRow, 6> kKinds{{
    {OutputKind::Pdf, "pdf", ".pdf", "PDF"},
    {OutputKind::Dwf, "DWF6_ePlot_for_plotting", ".dwf", "DWF"},
    {OutputKind::Jpg, "jfif", ".jpg", "JPG"},
    {OutputKind::Png, "png", ".png", "PNG"},
    {OutputKind::Plt, "DMSXP7595C", ".plt", "PLT"},
    {OutputKind::Eps, "PS10", ".eps", "EPS"},
}};

const KindRow& Row(OutputKind kind) {
    return *std::ranges::find(kKinds, kind, &KindRow::kind);
}

} // namespace

std::optional<OutputKind> OutputKindFromModelName(std::string_view canonicalModelName) {
    for (const KindRow& row : kKinds) {
        // Lengths must match too, so "PDF" finds Pdf but "pdf2" finds nothing.
        const bool same = std::ranges::equal(row.modelName, canonicalModelName, [](char a, char b) {
            // Folds ASCII by hand, so the locale has no effect.
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(a) == lower(b);
        });
        if (same)
            return row.kind;
    }
    return std::nullopt;
}

std::string_view OutputKindExtension(OutputKind kind) {
    return Row(kind).extension;
}

std::string_view OutputKindName(OutputKind kind) {
    return Row(kind).name;
}

} // namespace host::plot
