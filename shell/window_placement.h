#pragma once
// Where dialogs open: a rectangle is pushed onto the monitor that holds the cursor, keeping the
// 40 pixels above the monitor's bottom free, and a rectangle without a usable size gets one from
// its dialog's default size. Screen pixels throughout.

#include "host/gui/dc/gdi_types.h"

// Pixels kept free above the monitor's bottom edge.
inline constexpr LONG Monitor_Bottom_Reserve = 40;

// Moves the rectangle, keeping its size, so that it lies on the monitor (its full area): the right
// and bottom edges are fitted first, then the left and top, so a rectangle larger than the monitor
// ends on its left or top edge.
void Fit_Rect_To_Monitor(const RECT& monitor, LONG& left, LONG& top, LONG& right, LONG& bottom);
// The same on the monitor nearest to the cursor; unchanged when the host knows no monitor.
void Fit_Rect_To_Monitor(LONG& left, LONG& top, LONG& right, LONG& bottom);
// A rectangle without a positive width or height gets a size from the default size: the missing
// side in the default proportion, or the whole default size at the origin when both are missing.
void Repair_Window_Rect(double default_width, double default_height, LONG& left, LONG& top, LONG& right,
                        LONG& bottom);
// The rectangle of the given size centred on the cursor and fitted to the monitor.
RECT Centre_Rect_On_Cursor(POINT cursor, const RECT& monitor, LONG width, LONG height);
