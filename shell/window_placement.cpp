/*
 * Works out dialog rectangles by arithmetic on their edges and leaves it to the caller to move the
 * window. The overload that takes a monitor does the fitting, and both the cursor overload and the
 * centring end in it. Repairing gives a size but does not fit the result to a monitor.
 */
#include "shell/window_placement.h"

#include "host/gui/mouse_input.h"

void Fit_Rect_To_Monitor(const RECT& monitor, LONG& left, LONG& top, LONG& right, LONG& bottom) {
    // The size is taken before an edge moves, and each shift below sets both edges from it. With a
    // usable bottom of 1040, a rectangle from 900 to 1100 moves to 840 to 1040.
    const LONG width = right - left;
    const LONG height = bottom - top;
    const LONG usable_bottom = monitor.bottom - Monitor_Bottom_Reserve;
    if (right > monitor.right) {
        left = monitor.right - width;
        right = monitor.right;
    }
    if (bottom > usable_bottom) {
        top = usable_bottom - height;
        bottom = usable_bottom;
    }
    if (left < monitor.left) {
        left = monitor.left;
        right = monitor.left + width;
    }
    if (top < monitor.top) {
        top = monitor.top;
        bottom = monitor.top + height;
    }
}

void Fit_Rect_To_Monitor(LONG& left, LONG& top, LONG& right, LONG& bottom) {
    POINT cursor{0, 0};
    MONITORINFO info{};
    // GetMonitorInfo needs the structure's size filled in beforehand.
    info.cbSize = sizeof(MONITORINFO);
    if (!GetCursorPos(&cursor) || !GetMonitorInfo(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info))
        return;
    Fit_Rect_To_Monitor(info.rcMonitor, left, top, right, bottom);
}

void Repair_Window_Rect(double default_width, double default_height, LONG& left, LONG& top, LONG& right,
                        LONG& bottom) {
    if (right - left <= 0) {
        if (bottom - top > 0) {
            left = 0;
            // The top stays and the left edge goes to 0. With a default of 600 by 300, a height of
            // 150 gives a width of 300. Both default sides must be nonzero, as each is a divisor
            // in one of the cases.
            right = static_cast<LONG>((bottom - top) * (default_width / default_height));
        } else {
            left = 0;
            top = 0;
            right = static_cast<LONG>(default_width);
            bottom = static_cast<LONG>(default_height);
        }
    } else if (bottom - top <= 0) {
        top = 0;
        bottom = static_cast<LONG>((right - left) * (default_height / default_width));
    }
}

RECT Centre_Rect_On_Cursor(POINT cursor, const RECT& monitor, LONG width, LONG height) {
    RECT rect{cursor.x - width / 2, cursor.y - height / 2, 0, 0};
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    Fit_Rect_To_Monitor(monitor, rect.left, rect.top, rect.right, rect.bottom);
    return rect;
}
