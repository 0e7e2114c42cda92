// Extended data of objects: kept as DXF groups, given to callers as result-buffer chains.
#include "host/base/code_page.h"
#include "host/base/cstring.h"
#include "host/db/object.h"
#include "host/db/resbuf.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Starts an application's run of groups: what follows a 1001 belongs to the application it names,
// up to the next 1001.
constexpr int kAppName = 1001;

bool IsPointCode(int code) {
    return code >= 1010 && code <= 1013;
}

// Text that does not begin with a number gives 0.0, and whatever follows a leading number is
// ignored. from_chars takes no notice of the locale, so the decimal separator is a point on every
// machine.
double ToReal(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

long long ToInteger(const std::string& text) {
    long long value = 0;
    std::string_view view(text);
    // from_chars accepts a minus sign but no plus, so without this step "+7" would read as 0.
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    std::from_chars(view.data(), view.data() + view.size(), value);
    return value;
}

std::string RealText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

// The bytes a binary chunk's hexadecimal digits give, up to the first pair that is not two digits (a
// drawing may hold anything there) and at most what a result buffer holds.
std::string ChunkBytes(std::string_view hex) {
    std::string bytes;
    // The length goes into a short, so the cap keeps the cast in FromGroups exact. An odd last
    // digit is dropped: "0AFF3" gives the two bytes 0A and FF.
    for (std::size_t at = 0; at + 2 <= hex.size() && bytes.size() < SHRT_MAX; at += 2) {
        unsigned value = 0;
        const char* end = hex.data() + at + 2;
        // One valid digit is not enough: for "1G" the parse succeeds but stops before `end`, and
        // the chunk ends there.
        if (std::from_chars(hex.data() + at, end, value, 16).ptr != end)
            break;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

ACHAR* NewText(const std::string& utf8) {
    return acutNewString(CString::FromUtf8(utf8).GetString());
}

// One result buffer from the groups at `at` (a point takes three); `at` moves past them.
resbuf* FromGroups(const host::DxfTagList& groups, std::size_t& at) {
    const host::DxfTag& tag = groups[at++];
    resbuf* rb = acutNewRb(tag.code);
    if (IsPointCode(tag.code)) {
        rb->resval.rpoint[0] = ToReal(tag.value);
        // The other axes have codes 10 and 20 above the first: 1010, 1020, 1030 make one point. A
        // group with another code ends the point early and is left for the next call, so a lone
        // 1010 takes one group only.
        for (int axis = 1; axis < 3 && at < groups.size() && groups[at].code == tag.code + 10 * axis; ++axis)
            rb->resval.rpoint[axis] = ToReal(groups[at++].value);
    } else if (tag.code == 1004) {
        const std::string bytes = ChunkBytes(tag.value);
        rb->resval.rbinary.clen = static_cast<short>(bytes.size());
        rb->resval.rbinary.buf = new char[bytes.size()];
        std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
    } else if (tag.code >= 1040 && tag.code <= 1042) {
        rb->resval.rreal = ToReal(tag.value);
    } else if (tag.code == 1070) {
        rb->resval.rint = static_cast<short>(ToInteger(tag.value));
    } else if (tag.code == 1071) {
        rb->resval.rlong = static_cast<Adesk::Int32>(ToInteger(tag.value));
    } else {
        // Any other code is kept as text, the application name 1001 included. The string is newly
        // allocated and belongs to the buffer.
        rb->resval.rstring = NewText(tag.value);
    }
    return rb;
}

// The groups of one result buffer; false for a code extended data cannot hold.
bool ToGroups(const resbuf& rb, host::DxfTagList& out) {
    const int code = rb.restype;
    if (code < 1000 || code > 1071)
        return false;
    if (IsPointCode(code)) {
        // Writes three groups even where an axis is 0, in the order FromGroups expects: 1011 gives
        // 1011, 1021 and 1031.
        for (int axis = 0; axis < 3; ++axis)
            out.push_back({code + 10 * axis, RealText(rb.resval.rpoint[axis])});
    } else if (code == 1004) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (short i = 0; i < rb.resval.rbinary.clen; ++i) {
            // Through unsigned char, since a negative char would index before the digit table. The
            // high half comes first, as ChunkBytes reads it: 0x3F becomes "3F".
            const auto byte = static_cast<unsigned char>(rb.resval.rbinary.buf[i]);
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0xF];
        }
        out.push_back({code, hex});
    } else if (code >= 1040 && code <= 1042) {
        out.push_back({code, RealText(rb.resval.rreal)});
    } else if (code == 1070) {
        out.push_back({code, std::to_string(rb.resval.rint)});
    } else if (code == 1071) {
        out.push_back({code, std::to_string(rb.resval.rlong)});
    } else {
        out.push_back(
            {code, rb.resval.rstring != nullptr ? CString(rb.resval.rstring).ToUtf8() : std::string()});
    }
    return true;
}

} // namespace

// Walks the flat group list once, switching `taking` at each 1001. A null or empty name takes
// every application; otherwise names match without regard to case. Each application's part of the
// chain starts with its own 1001 buffer, and the result is null when nothing matches. The chain is
// a new copy, so changing it leaves the object alone.
resbuf* AcDbObject::xData(const ACHAR* regappName) const {
    const CString wanted = regappName != nullptr ? CString(regappName) : CString();
    resbuf* head = nullptr;
    // Points at the link to fill next, so the first buffer needs no special case.
    resbuf** tail = &head;
    bool taking = false;
    for (std::size_t at = 0; at < mXData.size();) {
        if (mXData[at].code == kAppName)
            taking = wanted.IsEmpty() || CString::FromUtf8(mXData[at].value).CompareNoCase(wanted) == 0;
        if (!taking) {
            ++at;
            continue;
        }
        *tail = FromGroups(mXData, at);
        tail = &(*tail)->rbnext;
    }
    return head;
}

// Replaces the data of the applications named in the chain and leaves the others as they are. The
// whole chain is converted before the object is touched, so a refused code changes nothing.
Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
    if (xdata == nullptr || xdata->restype != kAppName)
        return Acad::eInvalidInput;
    // The chain as groups, application by application.
    std::vector<std::pair<std::string, host::DxfTagList>> apps;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == kAppName) {
            // The check above makes the first buffer a 1001, so `apps` is never empty when a value
            // reaches apps.back().
            apps.push_back({rb->resval.rstring != nullptr ? CString(rb->resval.rstring).ToUtf8() : "", {}});
            continue;
        }
        if (!ToGroups(*rb, apps.back().second))
            return Acad::eInvalidInput;
    }
    assertWriteEnabled();
    // Applications are handled in chain order against the list as already changed. If a chain
    // names "A" twice, first with 1 and then with 2, the second pass drops the 1 and only the 2
    // stays. Replaced data moves to the end of the list.
    for (const auto& [name, groups] : apps) {
        // Drops the application's old groups, then appends the new ones (none: the data is removed).
        host::DxfTagList kept;
        // Starts false, so groups standing before any 1001 are kept.
        bool dropping = false;
        for (const host::DxfTag& tag : mXData) {
            if (tag.code == kAppName)
                dropping = CString::FromUtf8(tag.value).CompareNoCase(CString::FromUtf8(name)) == 0;
            if (!dropping)
                kept.push_back(tag);
        }
        if (!groups.empty()) {
            kept.push_back({kAppName, name});
            kept.insert(kept.end(), groups.begin(), groups.end());
        }
        mXData = std::move(kept);
    }
    return Acad::eOk;
}
