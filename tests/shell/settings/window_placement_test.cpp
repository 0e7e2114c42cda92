// Pushing dialog rectangles onto the cursor's monitor and repairing rectangles without a size.

#include "host/gui/mouse_input.h"
#include "shell/window_placement.h"

#include <gtest/gtest.h>

namespace {

struct Rect {
    LONG left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

Rect Fitted(const RECT& monitor, Rect r) {
    Fit_Rect_To_Monitor(monitor, r.left, r.top, r.right, r.bottom);
    return r;
}

TEST(WindowPlacement, RectanglesAreKeptOnTheMonitor) {
    const RECT monitor{0, 0, 1920, 1080};
    const RECT second{1920, -200, 3200, 824};
    const struct {
        RECT monitor;
        Rect before;
        Rect after;
    } cases[] = {
        // 50 pixels beyond the right edge: moved 50 left, same size.
        {monitor, {1670, 100, 1970, 300}, {1620, 100, 1920, 300}},
        // Bottom 10 pixels above the monitor's bottom: moved up by 30.
        {monitor, {100, 870, 400, 1070}, {100, 840, 400, 1040}},
        // Off the left and top edges.
        {monitor, {-20, -5, 280, 195}, {0, 0, 300, 200}},
        // Wider and higher than the monitor: ends on the left and top edges.
        {monitor, {100, 100, 2100, 1300}, {0, 0, 2000, 1200}},
        // Inside: unchanged.
        {monitor, {10, 10, 310, 210}, {10, 10, 310, 210}},
        // A second monitor to the right, reaching above the first.
        {second, {3100, -300, 3400, -100}, {2900, -200, 3200, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fitted(c.monitor, c.before), c.after) << c.before.left << "," << c.before.top;
}

TEST(WindowPlacement, CentredOnTheCursorWithinItsMonitor) {
    const RECT second{1920, 0, 3200, 1024};
    const RECT centred = Centre_Rect_On_Cursor(POINT{2500, 500}, second, 301, 201);
    EXPECT_EQ((Rect{centred.left, centred.top, centred.right, centred.bottom}), (Rect{2350, 400, 2651, 601}));
    const RECT corner = Centre_Rect_On_Cursor(POINT{3190, 1020}, second, 300, 200);
    EXPECT_EQ((Rect{corner.left, corner.top, corner.right, corner.bottom}), (Rect{2900, 784, 3200, 984}));
}

TEST(WindowPlacement, TheCursorsMonitorIsUsedNotThePrimary) {
    host::gui::SetMonitors(
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}}});
    ASSERT_TRUE(SetCursorPos(3300, 500));
    Rect r{3000, 900, 3300, 1100};
    Fit_Rect_To_Monitor(r.left, r.top, r.right, r.bottom);
    host::gui::SetMonitors({});
    EXPECT_EQ(r, (Rect{2900, 784, 3200, 984}));
}

TEST(WindowPlacement, ARectangleWithoutASizeGetsOne) {
    const struct {
        double width, height;
        Rect before;
        Rect after;
    } cases[] = {
        {660, 470, {0, 0, 0, 470}, {0, 0, 660, 470}},
        {825, 471, {5, 5, 5, 5}, {0, 0, 825, 471}},
        {800, 400, {100, 50, 500, 50}, {100, 0, 500, 200}},
        {800, 400, {10, 20, 300, 220}, {10, 20, 300, 220}},
    };
    for (const auto& c : cases) {
        Rect r = c.before;
        Repair_Window_Rect(c.width, c.height, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(r, c.after) << c.width << "x" << c.height;
    }
}

} // namespace
