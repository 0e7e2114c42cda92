// CString::Format: printf conversions over captured arguments, numbers in the C locale.

#include "host/base/code_page.h"
#include "host/base/cstring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace {

using host::detail::FormatArg;

// Widths and precisions above this are capped, so a hostile format cannot demand gigabytes.
constexpr int kMaxWidth = 4096;

// One parsed conversion. The -1 in width and precision means not given, which differs from 0:
// "%.0f" rounds to a whole number, while "%f" prints six decimals.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool wide64 = false;
    char16_t conversion = 0;
};

// Runs snprintf with the C locale as this thread's locale, whatever the process locale is.
template <class T> std::string PrintC(const std::string& format, T value) {
    // Created once and kept for the life of the process, so that formatting a number does not
    // build a locale each time.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(cLocale);
    std::string out(64, '\0');
    int n = std::snprintf(out.data(), out.size(), format.c_str(), value);
    // snprintf returns the length it needed without the terminator, so 64 already means the
    // 64-byte buffer cut the text. A 100-character result is printed again into 101 bytes.
    if (n >= static_cast<int>(out.size())) {
        out.assign(static_cast<std::size_t>(n) + 1, '\0');
        n = std::snprintf(out.data(), out.size(), format.c_str(), value);
    }
    // uselocale acts on the whole thread, so the previous locale has to come back before any other
    // code runs.
    uselocale(previous);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// Rebuilds a narrow printf format from the parsed parts: flags "0", width 8, no precision, length
// "ll" and conversion 'x' give "%08llx".
std::string NumberFormat(const Spec& fmt, const char* length, char conversion) {
    std::string f = "%" + fmt.flags;
    if (fmt.width >= 0)
        f += std::to_string(fmt.width);
    if (fmt.precision >= 0)
        f += "." + std::to_string(fmt.precision);
    return f + length + conversion;
}

// Reads an argument as a signed number of the width the format asks for. Without wide64 a value of
// four bytes or fewer is reinterpreted as 32 bits, so unsigned 4294967295 becomes -1; a larger
// argument keeps all its bits even under a plain %d.
std::int64_t AsSigned(const FormatArg& a, bool wide64) {
    switch (a.kind) {
    case FormatArg::Kind::Signed:
        return wide64 || a.bytes > 4 ? a.i : static_cast<std::int32_t>(a.i);
    case FormatArg::Kind::Unsigned:
        return wide64 || a.bytes > 4 ? static_cast<std::int64_t>(a.u) : static_cast<std::int32_t>(a.u);
    case FormatArg::Kind::Double:
        if (std::isnan(a.d))
            return 0;
        // Converting a double outside the integer's range is undefined, so it is clamped first;
        // 9.2e18 lies just below the 64-bit limit. The cast drops the fraction: 3.9 gives 3.
        return static_cast<std::int64_t>(std::clamp(a.d, -9.2e18, 9.2e18));
    default:
        return 0;
    }
}

std::uint64_t AsUnsigned(const FormatArg& a, bool wide64) {
    const std::uint64_t bits =
        a.kind == FormatArg::Kind::Unsigned ? a.u : static_cast<std::uint64_t>(AsSigned(a, true));
    // A four-byte -1 arrives sign-extended to 64 bits; cutting it back makes %x print ffffffff
    // rather than sixteen f's. Doubles are cut in the same way unless the format asks for 64 bits.
    return wide64 || (a.kind != FormatArg::Kind::Double && a.bytes > 4) ? bits
                                                                        : static_cast<std::uint32_t>(bits);
}

double AsDouble(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Double:
        return a.d;
    case FormatArg::Kind::Signed:
        return static_cast<double>(a.i);
    case FormatArg::Kind::Unsigned:
        return static_cast<double>(a.u);
    default:
        return 0.0;
    }
}

bool IsText(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Text16 || a.kind == FormatArg::Kind::Text8 ||
           a.kind == FormatArg::Kind::Text32;
}

// Lets %s take any argument: numbers are printed in their plain form, so 1.5 becomes "1.5", and a
// null string pointer becomes "(null)".
std::u16string AsText(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Text16:
        return a.s16 ? std::u16string(a.s16, a.len) : u"(null)";
    case FormatArg::Kind::Text8:
        return a.s8 ? Utf8ToUtf16(a.s8) : u"(null)";
    case FormatArg::Kind::Text32:
        return a.s32 ? WideToUtf16(a.s32) : u"(null)";
    case FormatArg::Kind::Double:
        return Utf8ToUtf16(PrintC("%g", a.d));
    case FormatArg::Kind::Signed:
        return Utf8ToUtf16(PrintC("%lld", static_cast<long long>(a.i)));
    case FormatArg::Kind::Unsigned:
        return Utf8ToUtf16(PrintC("%llu", static_cast<unsigned long long>(a.u)));
    }
    return {};
}

// Pads text with spaces up to the width, counted in UTF-16 units: "abc" in width 6 gets three. An
// absent width gives a negative difference and so no padding; text longer than the width is not
// cut.
void AppendPadded(std::u16string& out, const std::u16string& text, const Spec& fmt) {
    const int pad = std::max(0, fmt.width - static_cast<int>(text.size()));
    const bool left = fmt.flags.find('-') != std::string::npos;
    if (!left)
        out.append(static_cast<std::size_t>(pad), u' ');
    out += text;
    if (left)
        out.append(static_cast<std::size_t>(pad), u' ');
}

std::u16string CharText(const FormatArg& a) {
    if (IsText(a)) {
        const std::u16string text = AsText(a);
        return text.substr(0, 1);
    }
    const std::uint64_t code = AsUnsigned(a, true);
    // A zero code adds no character, so the result never gains an embedded terminator; the caller
    // still pads to the width.
    if (code == 0)
        return {};
    return Utf32ToUtf16(std::u32string(1, static_cast<char32_t>(std::min<std::uint64_t>(code, 0xFFFFFFFF))));
}

// Cuts text to `units` UTF-16 units without splitting a surrogate pair.
std::u16string Truncated(std::u16string text, int units) {
    if (units < 0 || static_cast<std::size_t>(units) >= text.size())
        return text;
    std::size_t n = static_cast<std::size_t>(units);
    // A high surrogate in the last place would lose its partner, so it goes too: "a" followed by a
    // pair, cut to 2 units, leaves just "a".
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    text.resize(n);
    return text;
}

// The string conversions come first because only they apply the precision as a length limit.
// Numbers are always printed with "ll", since AsSigned and AsUnsigned have already reduced the
// value to the requested width.
std::u16string Convert(const Spec& fmt, const FormatArg& a) {
    const char16_t c = fmt.conversion;
    if (c == u's' || c == u'S')
        return Truncated(AsText(a), fmt.precision);
    if (IsText(a))
        return AsText(a); // text given to a number: shown as it is
    switch (c) {
    case u'd':
    case u'i':
        return Utf8ToUtf16(
            PrintC(NumberFormat(fmt, "ll", 'd'), static_cast<long long>(AsSigned(a, fmt.wide64))));
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        return Utf8ToUtf16(PrintC(NumberFormat(fmt, "ll", static_cast<char>(c)),
                                  static_cast<unsigned long long>(AsUnsigned(a, fmt.wide64))));
    default: // e E f F g G a A
        return Utf8ToUtf16(PrintC(NumberFormat(fmt, "", static_cast<char>(c)), AsDouble(a)));
    }
}

bool IsConversion(char16_t c) {
    // The range test must precede the cast: U+0164 narrowed to a char would otherwise pass for
    // 'd'.
    return c < 0x80 && std::char_traits<char>::find("diuoxXcCsSeEfFgGaA", 18, static_cast<char>(c));
}

// Consumes every digit but holds the value at the cap, so a long run cannot overflow: 99999 goes
// 9, 99, 999, 4096, 4096. With no digits it returns 0, which makes "%.f" mean precision 0.
int ReadNumber(const std::u16string& f, std::size_t& i) {
    int n = 0;
    while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
        n = std::min(n * 10 + (f[i] - u'0'), kMaxWidth);
        ++i;
    }
    return n;
}

} // namespace

// Walks the format once, parsing flags, width, precision, length and conversion in that order, and
// takes arguments strictly from left to right. A star takes its argument before the value it
// applies to.
std::u16string CString::FormatList(const std::u16string& f, const FormatArg* args, std::size_t count) {
    std::u16string out;
    std::size_t next = 0;
    auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
    auto takeInt = [&]() -> int {
        const FormatArg* a = take();
        // Clamped while still 64 bits wide, so the cast to int keeps the value; a missing argument
        // counts as 0.
        return a ? static_cast<int>(std::clamp<std::int64_t>(AsSigned(*a, false), -kMaxWidth, kMaxWidth)) : 0;
    };
    std::size_t i = 0;
    while (i < f.size()) {
        if (f[i] != u'%') {
            out.push_back(f[i++]);
            continue;
        }
        const std::size_t start = i++;
        if (i < f.size() && f[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Spec fmt;
        while (i < f.size() && std::u16string_view(u"-+ #0").find(f[i]) != std::u16string_view::npos)
            fmt.flags.push_back(static_cast<char>(f[i++]));
        if (i < f.size() && f[i] == u'*') {
            ++i;
            fmt.width = takeInt();
            // A negative width from a star means left alignment: -5 becomes the '-' flag and width
            // 5.
            if (fmt.width < 0) {
                fmt.flags.push_back('-');
                fmt.width = -fmt.width;
            }
        } else if (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
            fmt.width = ReadNumber(f, i);
        }
        if (i < f.size() && f[i] == u'.') {
            ++i;
            if (i < f.size() && f[i] == u'*') {
                ++i;
                // A negative value stays negative here, and NumberFormat and Truncated both read
                // that as no precision.
                fmt.precision = takeInt();
            } else {
                fmt.precision = ReadNumber(f, i);
            }
        }
        std::u16string_view rest = std::u16string_view(f).substr(i);
        // Longer prefixes are tried before single letters; otherwise "I64" would match as "I" and
        // leave "64" to be read as the conversion.
        if (rest.starts_with(u"I64") || rest.starts_with(u"ll") || rest.starts_with(u"j")) {
            fmt.wide64 = true;
            i += rest.starts_with(u"I64") ? 3 : rest.starts_with(u"ll") ? 2 : 1;
        } else if (rest.starts_with(u"I32") || rest.starts_with(u"hh")) {
            i += rest.starts_with(u"I32") ? 3 : 2;
        } else if (!rest.empty() &&
                   std::u16string_view(u"hlLwzItq").find(rest[0]) != std::u16string_view::npos) {
            fmt.wide64 = rest[0] == u'z' || rest[0] == u'I' || rest[0] == u't' || rest[0] == u'q';
            ++i;
        }
        if (i >= f.size() || !IsConversion(f[i])) {
            // Not a conversion this formatter knows: copied as written, consuming nothing more.
            const std::size_t end = std::min(i + 1, f.size());
            out.append(f, start, end - start);
            i = end;
            continue;
        }
        fmt.conversion = f[i++];
        const FormatArg* arg = take();
        // With the arguments used up, the conversion prints nothing and the rest of the format is
        // still copied.
        if (arg == nullptr)
            continue;
        if (fmt.conversion == u'c' || fmt.conversion == u'C') {
            AppendPadded(out, CharText(*arg), fmt);
        } else if (fmt.conversion == u's' || fmt.conversion == u'S' || IsText(*arg)) {
            AppendPadded(out, Convert(fmt, *arg), fmt);
        } else {
            // No padding here, because snprintf has already applied the width and flags to a
            // number.
            out += Convert(fmt, *arg);
        }
    }
    return out;
}
