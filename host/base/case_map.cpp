/*
 * Case is mapped by testing a unit against ranges and adding a fixed offset per range. The two
 * public functions mirror each other, so a range changed in one needs its counterpart changed in
 * the other. Final sigma is the exception: it has an upper case that does not map back to it.
 */
#include "host/base/case_map.h"

namespace host {

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

// Latin Extended-A pairs letters as (upper, lower) at even/odd positions, except two runs that
// start on an odd code point. U+0130, U+0131, U+0138 and U+017F have no simple partner here.
bool LatinExtendedAPairStartsOdd(char16_t c) {
    // In these runs the capital is odd: U+0139 pairs with U+013A, while elsewhere U+0100 pairs
    // with U+0101.
    return InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E);
}

bool LatinExtendedAPaired(char16_t c) {
    return InRange(c, 0x100, 0x12F) || InRange(c, 0x132, 0x137) || InRange(c, 0x139, 0x148) ||
           InRange(c, 0x14A, 0x177) || InRange(c, 0x179, 0x17E);
}

} // namespace

char16_t UpperCaseUnit(char16_t c) {
    if (InRange(c, u'a', u'z'))
        return c - 0x20;
    if (c < 0x80)
        return c;
    // U+00F7 is the division sign in the middle of the letters, as U+00D7, the multiplication
    // sign, is among the capitals.
    if (InRange(c, 0xE0, 0xFE) && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (LatinExtendedAPaired(c)) {
        const bool lower = LatinExtendedAPairStartsOdd(c) ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    // U+03C2 less 0x20 would give U+03A2, which is no letter.
    if (InRange(c, 0x3B1, 0x3C9) && c != 0x3C2)
        return c - 0x20;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (c == 0x3AC)
        return 0x386;
    // Accented Greek letters lie at offsets of their own: U+03AD less 0x25 is U+0388.
    if (InRange(c, 0x3AD, 0x3AF))
        return c - 0x25;
    if (c == 0x3CC)
        return 0x38C;
    if (InRange(c, 0x3CD, 0x3CE))
        return c - 0x3F;
    if (InRange(c, 0x430, 0x44F))
        return c - 0x20;
    if (InRange(c, 0x450, 0x45F))
        return c - 0x50;
    if (InRange(c, 0xFF41, 0xFF5A))
        return c - 0x20;
    return c;
}

char16_t LowerCaseUnit(char16_t c) {
    if (InRange(c, u'A', u'Z'))
        return c + 0x20;
    if (c < 0x80)
        return c;
    if (InRange(c, 0xC0, 0xDE) && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (LatinExtendedAPaired(c)) {
        const bool upper = LatinExtendedAPairStartsOdd(c) ? (c % 2 == 1) : (c % 2 == 0);
        return upper ? c + 1 : c;
    }
    if (InRange(c, 0x391, 0x3A9) && c != 0x3A2)
        return c + 0x20;
    if (c == 0x386)
        return 0x3AC;
    if (InRange(c, 0x388, 0x38A))
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (InRange(c, 0x38E, 0x38F))
        return c + 0x3F;
    if (InRange(c, 0x410, 0x42F))
        return c + 0x20;
    if (InRange(c, 0x400, 0x40F))
        return c + 0x50;
    if (InRange(c, 0xFF21, 0xFF3A))
        return c + 0x20;
    return c;
}

} // namespace host
