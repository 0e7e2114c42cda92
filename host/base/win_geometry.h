#pragma once
// The plain point, size and rectangle structs of the Windows API. The drawing API's classes over
// them (CPoint, CSize, CRect) are in host/gui/dc/gdi_types.h.

#include "host/base/win_types.h"

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
