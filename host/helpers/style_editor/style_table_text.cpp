/*
 * Builds the text of a plot style table in memory and returns it; writing it to a file is the
 * caller's part. The output follows a fixed order: header values, colour names, one block for each
 * style, then the custom lineweights. Texts are converted from UTF-16 to the ANSI code page, and
 * real numbers go through one formatter. List keys count from 0 while colour names count from 1,
 * so key 0 belongs to Color_1.
 */
#include "host/helpers/style_editor/style_table_text.h"

#include "host/base/code_page.h"

#include <charconv>

namespace host::helpers {

namespace {

// Writes the shortest form that reads back as the same value, whatever the locale, and keeps it
// recognisable as a real number: 1 becomes "1.0", 0.25 stays "0.25".
std::string Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the text's end comes from result.ptr.
    std::string text(buffer, result.ptr);
    // A form with an exponent, such as "1e+30", is left alone, since ".0" after it would spoil the
    // number.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string Ansi(const std::u16string& text) {
    return Utf16ToAnsi(text);
}

} // namespace

std::string PlotStyleTableText(const host::plot::PlotStyleTable& table) {
    std::string out = "PIAFILEVERSION_2.0,CTBVER1\n";
    // A text value has a quote before it and none after it; the line feed ends it.
    out += "description=\"" + Ansi(table.description) + "\n";
    out += std::string("aci_table_available=") + (table.aciTableAvailable ? "TRUE" : "FALSE") + "\n";
    out += "scale_factor=" + Number(table.scaleFactor) + "\n";
    out += std::string("apply_factor=") + (table.applyFactor ? "TRUE" : "FALSE") + "\n";
    out += "custom_lineweight_display_units=0\naci_table{\n";
    for (int i = 0; i < host::plot::kPlotStyleCount; ++i)
        out += " " + std::to_string(i) + "=\"Color_" + std::to_string(i + 1) + "\n";
    out += "}\nplot_style{\n";
    for (int i = 0; i < host::plot::kPlotStyleCount; ++i) {
        const host::plot::PlotStyle& s = table.styles[static_cast<std::size_t>(i)];
        const std::string fallback = "Color_" + std::to_string(i + 1);
        // A style without a name gets its colour's name, and a missing localized name falls back
        // to whichever name was chosen here.
        const std::string name = s.name.empty() ? fallback : Ansi(s.name);
        out += " " + std::to_string(i) + "{\n";
        out += "  name=\"" + name + "\n";
        out += "  localized_name=\"" + (s.localizedName.empty() ? name : Ansi(s.localizedName)) + "\n";
        out += "  description=\"\n";
        out += "  color=" + std::to_string(s.color) + "\n";
        out += "  mode_color=" + std::to_string(s.modeColor) + "\n";
        out += "  color_policy=" + std::to_string(s.colorPolicy) + "\n";
        out += "  physical_pen_number=0\n  virtual_pen_number=0\n";
        out += "  screen=" + std::to_string(s.screen) + "\n";
        out += "  linepattern_size=0.5\n";
        out += "  linetype=" + std::to_string(s.linetype) + "\n";
        out += "  adaptive_linetype=TRUE\n";
        out += "  lineweight=" + std::to_string(s.lineweight) + "\n";
        out += "  fill_style=" + std::to_string(s.fillStyle) + "\n";
        out += "  end_style=" + std::to_string(s.endStyle) + "\n";
        out += "  join_style=" + std::to_string(s.joinStyle) + "\n}\n";
    }
    out += "}\ncustom_lineweight_table{\n";
    for (std::size_t i = 0; i < table.customLineweights.size(); ++i)
        out += " " + std::to_string(i) + "=" + Number(table.customLineweights[i]) + "\n";
    out += "}\n";
    return out;
}

} // namespace host::helpers
