/*
 * Classifies a DXF group code by testing fixed ranges from low to high and returning at the first
 * that holds it.
 */
#include "host/db/dxf/group_codes.h"

namespace host::dxf {

// No two ranges overlap, so their order does not change an answer: 62 gives Int16, 105 gives
// Handle, 1070 gives Int16 and 1071 gives Int32.
ValueKind KindOfCode(int code) {
    if (code >= 10 && code <= 59)
        return ValueKind::Double;
    if (code >= 60 && code <= 79)
        return ValueKind::Int16;
    if (code >= 90 && code <= 99)
        return ValueKind::Int32;
    if (code == 105)
        return ValueKind::Handle;
    if (code >= 110 && code <= 149)
        return ValueKind::Double;
    if (code >= 160 && code <= 169)
        return ValueKind::Int64;
    if (code >= 170 && code <= 179)
        return ValueKind::Int16;
    if (code >= 210 && code <= 239)
        return ValueKind::Double;
    if (code >= 270 && code <= 289)
        return ValueKind::Int16;
    if (code >= 290 && code <= 299)
        return ValueKind::Bool;
    if (code >= 310 && code <= 319)
        return ValueKind::Binary;
    if (code >= 320 && code <= 369)
        return ValueKind::Handle;
    if (code >= 370 && code <= 389)
        return ValueKind::Int16;
    if (code >= 390 && code <= 399)
        return ValueKind::Handle;
    if (code >= 400 && code <= 409)
        return ValueKind::Int16;
    if (code >= 420 && code <= 429)
        return ValueKind::Int32;
    if (code >= 440 && code <= 459)
        return ValueKind::Int32;
    if (code >= 460 && code <= 469)
        return ValueKind::Double;
    if (code >= 480 && code <= 481)
        return ValueKind::Handle;
    if (code == 1004)
        return ValueKind::Binary;
    if (code >= 1010 && code <= 1059)
        return ValueKind::Double;
    if (code >= 1060 && code <= 1070)
        return ValueKind::Int16;
    if (code == 1071)
        return ValueKind::Int32;
    // Codes 0 to 9 land here, as do gaps such as 80 to 89. The hatch reader converts a gradient's
    // value to UTF-8 only when its code answers String, so moving a text code into another kind
    // would leave that text unconverted.
    return ValueKind::String;
}

} // namespace host::dxf
