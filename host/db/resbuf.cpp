/*
 * Builds, copies and frees linked chains of typed values. RbKindOf turns an item's code into the
 * kind of value it carries, and that kind decides which member of the union is filled, which
 * argument type is read and which pointer the item owns. An item's code therefore has to keep
 * matching the value stored in it for as long as the item lives. Chains are built in order through
 * a pointer to the last link, and each finished chain belongs to the caller, who gives it back
 * through acutRelRb.
 */
#include "host/db/resbuf.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

namespace host {
// Sorts a code by range, with result codes from 5000 on and the negative codes settled first. A
// code that falls in a gap between the ranges, such as 85 or 155, ends as kNone. A new kind or a
// moved range also affects how chains are freed and copied.
RbKind RbKindOf(int code) {
    if (code >= 5000) {
        switch (code) {
        case 5001: // RTREAL
        case 5004: // RTANG
            return RbKind::kReal;
        case 5002: // RTPOINT
        case 5009: // RT3DPOINT
            return RbKind::kPoint;
        case 5003: // RTSHORT
            return RbKind::kShort;
        case 5005: // RTSTR
        case 5020: // RTDXF0: a type name that becomes group 0 in a built list
            return RbKind::kText;
        case 5006: // RTENAME
        case 5007: // RTPICKS
            return RbKind::kName;
        case 5010: // RTLONG
            return RbKind::kLong;
        default:
            return RbKind::kNone;
        }
    }
    if (code == -1 || code == -2)
        return RbKind::kName;
    if (code == -4) // filter operators such as "<or" and "or>"
        return RbKind::kText;
    if (code < 0)
        return RbKind::kNone;
    // Negative codes have returned by now, so this and the next three tests need only an upper
    // bound: 40 fails the limits 9 and 39 and is taken as kReal by the limit 59.
    if (code <= 9)
        return RbKind::kText;
    if (code <= 39)
        return RbKind::kPoint;
    if (code <= 59)
        return RbKind::kReal;
    if (code <= 79)
        return RbKind::kShort;
    if (code >= 90 && code <= 99)
        return RbKind::kLong;
    if (code == 100 || code == 101 || code == 102 || code == 105)
        return RbKind::kText;
    if (code >= 110 && code <= 139)
        return RbKind::kPoint;
    if (code >= 140 && code <= 149)
        return RbKind::kReal;
    if (code >= 160 && code <= 169)
        return RbKind::kInt64;
    if (code >= 170 && code <= 179)
        return RbKind::kShort;
    if (code >= 210 && code <= 219)
        return RbKind::kPoint;
    if (code >= 220 && code <= 239)
        return RbKind::kReal;
    if (code >= 270 && code <= 299)
        return RbKind::kShort;
    if (code >= 300 && code <= 309)
        return RbKind::kText;
    if (code >= 310 && code <= 319)
        return RbKind::kBinary;
    if (code >= 320 && code <= 329)
        return RbKind::kText;
    if (code >= 330 && code <= 369)
        return RbKind::kName;
    if (code >= 370 && code <= 389)
        return RbKind::kShort;
    if (code >= 390 && code <= 399)
        return RbKind::kName;
    if (code >= 400 && code <= 409)
        return RbKind::kShort;
    if (code >= 410 && code <= 419)
        return RbKind::kText;
    if (code >= 420 && code <= 429)
        return RbKind::kLong;
    if (code >= 430 && code <= 439)
        return RbKind::kText;
    if (code >= 440 && code <= 459)
        return RbKind::kLong;
    if (code >= 460 && code <= 469)
        return RbKind::kReal;
    if (code >= 470 && code <= 479)
        return RbKind::kText;
    if (code == 480 || code == 481)
        return RbKind::kName;
    if (code == 999)
        return RbKind::kText;
    // Has to come before the range 1000 to 1009, which would otherwise take 1004 as text.
    if (code == 1004)
        return RbKind::kBinary;
    if (code >= 1000 && code <= 1009)
        return RbKind::kText;
    if (code >= 1010 && code <= 1039)
        return RbKind::kPoint;
    if (code >= 1040 && code <= 1059)
        return RbKind::kReal;
    if (code >= 1060 && code <= 1070)
        return RbKind::kShort;
    if (code == 1071)
        return RbKind::kLong;
    return RbKind::kNone;
}
} // namespace host

// The zeroed union is what lets acutRelRb take an item whose value was never filled: its string or
// buffer pointer is null, and delete[] on null does nothing.
resbuf* acutNewRb(int code) {
    auto* rb = new resbuf;
    std::memset(rb, 0, sizeof *rb);
    rb->restype = static_cast<short>(code);
    return rb;
}

// Which pointer to free is worked out from restype alone, so changing an item's code to another
// kind would leak its memory or free something that is no pointer. A null chain is accepted and
// gives the same return value.
int acutRelRb(resbuf* rb) {
    while (rb != nullptr) {
        // Read before the item is deleted, as the link goes with it.
        resbuf* next = rb->rbnext;
        const host::RbKind kind = host::RbKindOf(rb->restype);
        if (kind == host::RbKind::kText)
            delete[] rb->resval.rstring;
        else if (kind == host::RbKind::kBinary)
            delete[] rb->resval.rbinary.buf;
        delete rb;
        rb = next;
    }
    return 5100; // RTNORM
}

// Null stays null and is not turned into an empty text, so a copy keeps the difference between the
// two.
ACHAR* acutNewString(const ACHAR* text) {
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    auto* copy = new ACHAR[length + 1];
    // The extra character is the terminating zero.
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

// Takes the pointer by reference to clear it, so a second call on the same variable does nothing.
void acutDelString(ACHAR*& text) {
    delete[] text;
    text = nullptr;
}

resbuf* acutDuplicateRb(const resbuf* rb) {
    resbuf* head = nullptr;
    // Points at the link to fill next: first head itself, then the rbnext of the newest item. The
    // first item needs no special case, and the last rbnext stays null from acutNewRb.
    resbuf** tail = &head;
    for (; rb != nullptr; rb = rb->rbnext) {
        resbuf* copy = acutNewRb(rb->restype);
        // Copies the whole union, which is enough for numbers, points and names. For text and
        // binary this is still the source's pointer, and it has to be replaced below, or freeing
        // both chains would delete the same memory twice.
        copy->resval = rb->resval;
        const host::RbKind kind = host::RbKindOf(rb->restype);
        if (kind == host::RbKind::kText) {
            copy->resval.rstring = acutNewString(rb->resval.rstring);
        } else if (kind == host::RbKind::kBinary) {
            const short length = rb->resval.rbinary.clen;
            // Cleared first so that an empty or null chunk ends as a null buffer with length 0,
            // not as the source's pointer.
            copy->resval.rbinary.buf = nullptr;
            copy->resval.rbinary.clen = 0;
            if (length > 0 && rb->resval.rbinary.buf != nullptr) {
                copy->resval.rbinary.buf = new char[static_cast<std::size_t>(length)];
                std::memcpy(copy->resval.rbinary.buf, rb->resval.rbinary.buf,
                            static_cast<std::size_t>(length));
                copy->resval.rbinary.clen = length;
            }
        }
        *tail = copy;
        tail = &copy->rbnext;
    }
    return head;
}

resbuf* acutBuildList(int code, ...) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    std::va_list args;
    va_start(args, code);
    constexpr int kMaxItems = 4096;
    // Ends at code 0 or 5000, or once 4096 items are linked.
    for (int count = 0; code != 0 && code != 5000 && count < kMaxItems; ++count) {
        resbuf* rb = acutNewRb(code);
        switch (host::RbKindOf(code)) {
        case host::RbKind::kText:
            rb->resval.rstring = acutNewString(va_arg(args, const ACHAR*));
            // The stored 0 is still a text code for RbKindOf, so acutRelRb frees this string as it
            // does for other texts.
            if (code == 5020) // RTDXF0 stands for group 0, which would end the argument list
                rb->restype = 0;
            break;
        case host::RbKind::kReal:
            rb->resval.rreal = va_arg(args, double);
            break;
        case host::RbKind::kPoint: {
            const double* point = va_arg(args, const double*);
            // A null point gives 0, 0, 0; a null name below likewise gives two zeros.
            for (int i = 0; i < 3; ++i)
                rb->resval.rpoint[i] = point ? point[i] : 0.0;
            break;
        }
        case host::RbKind::kShort:
            // A short passed through the variable arguments arrives as an int, so it is read as
            // one and then narrowed.
            rb->resval.rint = static_cast<short>(va_arg(args, int));
            break;
        case host::RbKind::kLong:
            rb->resval.rlong = va_arg(args, int);
            break;
        case host::RbKind::kInt64:
            rb->resval.mnInt64 = va_arg(args, long long);
            break;
        case host::RbKind::kName: {
            const Adesk::IntPtr* name = va_arg(args, const Adesk::IntPtr*);
            rb->resval.rlname[0] = name ? name[0] : 0;
            rb->resval.rlname[1] = name ? name[1] : 0;
            break;
        }
        case host::RbKind::kNone:
            // Codes above 5000 without a value are linked with a zeroed value, and no argument is
            // read for them. A lower code of no kind, such as 85, goes on to the refusal below.
            if (code > 5000)
                break; // list markers (RTLB, RTLE, RTDOTE, RTNIL, RTT) carry no value
            [[fallthrough]];
        case host::RbKind::kBinary:
            // A value this list cannot take: stop and give nothing rather than a misread chain.
            delete rb;
            // The refused item was not linked yet and is freed by itself; releasing head covers
            // the items finished before it.
            va_end(args);
            acutRelRb(head);
            return nullptr;
        }
        *tail = rb;
        tail = &rb->rbnext;
        // The next code can be read only after the value has been taken, because the arguments
        // come strictly in turn.
        code = va_arg(args, int);
    }
    va_end(args);
    return head;
}
