#pragma once

#include "host/base/adesk.h"
#include "host/base/status.h"

// An entity name of the command-line API: the object id's value and 0.
using ads_name = Adesk::IntPtr[2];
using ads_point = double[3];
using ads_real = double;

// One item of a result-buffer chain: a group or result code and its value.
union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring; // allocated with new[]; freed by acutRelRb
    Adesk::IntPtr rlname[2];
    Adesk::Int32 rlong;
    Adesk::Int64 mnInt64;
    struct ads_binary {
        short clen;
        char* buf; // allocated with new[]; freed by acutRelRb
    } rbinary;
    unsigned char ihandle[8];
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

// A new item for the code (its value zeroed, its string null).
resbuf* acutNewRb(int code);
// Frees the whole chain from rb on, with its strings and binary chunks.
int acutRelRb(resbuf* rb);
// A chain from (code, value) pairs ending with 0 (RTNONE also ends it): texts are `const ACHAR*`,
// reals `double`, points `const double*` (3), shorts and longs `int`, names `const Adesk::IntPtr*`.
resbuf* acutBuildList(int code, ...);
// A copy of a whole chain (deep: strings and binary chunks are copied).
resbuf* acutDuplicateRb(const resbuf* rb);
// A new copy of a wide text, freed with delete[] (or acutDelString).
ACHAR* acutNewString(const ACHAR* text);
void acutDelString(ACHAR*& text);

namespace host {
// The kind of value a group code (DXF) or result code (RT...) carries.
enum class RbKind { kNone, kText, kReal, kPoint, kShort, kLong, kInt64, kName, kBinary };
RbKind RbKindOf(int code);
} // namespace host
