#pragma once

#include "host/base/cstring.h"

// The number in decimal with "0" inserted after any sign until the text has at least `width`
// characters ((-5, 3) gives "-05"); a longer number is not cut, a width of 0 or less pads nothing.
CString Zero_Padded_Number(int number, int width);
