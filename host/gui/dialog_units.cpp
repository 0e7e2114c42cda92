// The fixed dialog-unit conversion.

#include "host/gui/dialog_units.h"

#include <cstdint>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product is taken in 64 bits, as two ints can exceed 32 bits before the division.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Half the divisor is added to the magnitude and the sign put back later: 3 * 6 / 4 is (18 +
    // 2) / 4 = 5, and -3 gives -5.
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) + half) / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void MapDialogUnits(RECT& rect) {
    rect.left = MulDiv(rect.left, kDialogBaseUnitX, 4);
    rect.right = MulDiv(rect.right, kDialogBaseUnitX, 4);
    rect.top = MulDiv(rect.top, kDialogBaseUnitY, 8);
    rect.bottom = MulDiv(rect.bottom, kDialogBaseUnitY, 8);
}
