#pragma once
// Colour-dependent plot styles as the renderer applies them: 255 styles, style i for colour index
// i + 1, each deciding the plotted colour, screening and lineweight. The .ctb files they come from
// are read by host/plot/devices/plot_style_table.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host::plot {

inline constexpr int kPlotStyleCount = 255;
// Lineweights are plotted no wider than this.
inline constexpr double kMaxLineweightMm = 100.0;
// A colour word meaning "use the object's colour": -1 or 0xC3FFFFFF.
inline constexpr std::int32_t kObjectColorWord = -1;
inline constexpr std::int32_t kObjectColorWordC3 = static_cast<std::int32_t>(0xC3FFFFFFu);
// Policy bit that turns the plotted colour into grey.
inline constexpr int kPolicyGrayscaleBit = 2;

enum class ColorPolicy { ObjectColor, FixedColor, Monochrome, Grayscale };

struct PlotStyle {
    std::u16string name;
    std::u16string localizedName;
    std::int32_t color = kObjectColorWord;     // the colour word: type byte, R, G, B
    std::int32_t modeColor = kObjectColorWord; // preferred over color when present
    int colorPolicy = 1;
    int screen = 100;   // 100 full colour, lower fades toward white
    int lineweight = 0; // 0 the object's, v >= 1 the custom lineweight entry v - 1
    int linetype = 31;  // 31 the object's
    int fillStyle = 73; // 73 the object's
    int endStyle = 4;   // 4 the object's
    int joinStyle = 5;  // 5 the object's

    bool usesObjectColor() const;
    // The fixed colour as 0xRRGGBB; meaningful when usesObjectColor() is false.
    std::uint32_t fixedRgb() const;
    // Grey when the grayscale bit is set; else black fixed colour is monochrome.
    ColorPolicy policy() const;
};

struct PlotStyleTable {
    std::u16string description;
    bool aciTableAvailable = true;
    double scaleFactor = 1.0;
    bool applyFactor = false;
    std::array<PlotStyle, kPlotStyleCount> styles; // styles missing from the file use the object's settings
    std::vector<double> customLineweights;         // millimetres, entry 0 is 0.0 mm
};

// The colour and width an entity is plotted with.
struct PlotPen {
    std::uint32_t rgb = 0; // 0xRRGGBB
    double lineweightMm = 0;
};

// An entity's own colour and lineweight after ByLayer and ByBlock are resolved: a colour index
// 1..255, or index 0 with a true colour.
struct EntityPen {
    int aci = 7;
    std::uint32_t trueColorRgb = 0; // 0xRRGGBB, used when aci is 0
    double lineweightMm = 0;
};

// The style that applies to an entity: its colour index, or for a true colour the index nearest
// to it. Colour index 7 plots black on white paper.
const PlotStyle& StyleForEntity(const PlotStyleTable& table, const EntityPen& pen);

// The pen an entity plots with under a table: colour policy, then screening; lineweight from the
// table's custom lineweights unless the style keeps the object's (or names no entry).
PlotPen ApplyPlotStyle(const PlotStyleTable& table, const EntityPen& pen);

// The pen of an entity when no table applies: its own colour (index 7 black) and lineweight.
PlotPen EntityOwnPen(const EntityPen& pen);

} // namespace host::plot
