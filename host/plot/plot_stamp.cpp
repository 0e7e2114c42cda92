#include "host/plot/plot_stamp.h"

#include "host/db/text/font_map.h"

#include <cstdio>

namespace host::plot {

namespace {

constexpr double kStampHeightMm = 2.5;
constexpr double kStampInsetMm = 2.0;
// The em square of the CJK fonts is about 1.1 times the height of their capitals.
constexpr double kEmPerHeight = 1.1;

bool g_stampOn = false;
StampClock g_clock;

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != 0; ++c)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return out;
}

} // namespace

bool PlotStampOn() {
    return g_stampOn;
}

void SetPlotStampOn(bool on) {
    g_stampOn = on;
}

void SetPlotStampClock(StampClock clock) {
    g_clock = std::move(clock);
}

std::u16string PlotStampText(const StampFields& fields) {
    const std::time_t now = g_clock ? g_clock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    const std::u16string gap = u"  ";
    return fields.drawing + gap + fields.layout + gap + Ascii(date) + gap + fields.device + gap +
           fields.paper;
}

void AddPlotStamp(Page& page, const PrintableArea& printable, const std::u16string& text) {
    const std::optional<text::FontFile> font = text::ResolveHostFont(u"*", false, false);
    if (!font)
        return;
    PageText line;
    line.position = {printable.llx + kStampInsetMm, printable.lly + kStampInsetMm};
    line.emSizeMm = kStampHeightMm * kEmPerHeight;
    line.text = text;
    line.font = *font;
    line.color = 0x000000;
    // The stamp belongs to no layer of the drawing.
    if (!page.layerRuns.empty())
        page.layerRuns.push_back({page.items.size(), {}});
    page.items.emplace_back(std::move(line));
}

} // namespace host::plot
