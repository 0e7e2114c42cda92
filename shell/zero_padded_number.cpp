/*
 * Pads by inserting after the sign, so a minus counts towards the width.
 */
#include "shell/zero_padded_number.h"

CString Zero_Padded_Number(int number, int width) {
    CString text;
    text.Format(L"%d", number);
    const int sign = number < 0 ? 1 : 0;
    while (text.GetLength() < width)
        text.Insert(sign, L'0');
    return text;
}
