// The fixed system colours and their brushes.

#include "host/gui/sys_colors.h"

#include <array>
#include <memory>

namespace {

constexpr int kColorCount = 27;

constexpr std::array<COLORREF, kColorCount> kColors = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // desktop
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application workspace
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // 3-D dark shadow
    RGB(227, 227, 227), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(0, 0, 0),       // unused index 25
    RGB(0, 102, 204),   // hot-tracked item
};

} // namespace

COLORREF GetSysColor(int index) {
    return index >= 0 && index < kColorCount ? kColors[static_cast<std::size_t>(index)] : RGB(0, 0, 0);
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColorCount)
        return nullptr;
    static std::array<std::unique_ptr<CBrush>, kColorCount> brushes;
    auto& brush = brushes[static_cast<std::size_t>(index)];
    if (!brush)
        brush = std::make_unique<CBrush>(GetSysColor(index));
    return static_cast<HBRUSH>(*brush);
}
