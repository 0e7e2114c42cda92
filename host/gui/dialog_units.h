#pragma once
// Dialog units to pixels by the host's one fixed rule: the dialog font, 9-point "宋体" at 96 dpi,
// has base units 6 x 12 pixels, so x = MulDiv(du, 6, 4) and y = MulDiv(du, 12, 8): 1.5 pixels per
// unit both ways, halves rounded away from zero as MapDialogRect does.

#include "host/base/win_types.h"
#include "host/gui/dc/gdi_types.h"

inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 12;

// number * numerator / denominator, rounded half away from zero; -1 when denominator is 0.
int MulDiv(int number, int numerator, int denominator);

// Converts a rectangle in dialog units to pixels in place.
void MapDialogUnits(RECT& rect);
