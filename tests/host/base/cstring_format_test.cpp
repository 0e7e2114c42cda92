/*
 * Checks printf-style formatting, mostly through tables of results made by Fmt and compared as
 * UTF-8. Besides flags, widths and precisions, they fix what happens when arguments and
 * conversions disagree: a value is converted or shown in its own form, a missing one gives
 * nothing, and an unknown conversion stays as text.
 */
#include "host/base/cstring.h"

#include "tests/host/base/cstring_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The arguments keep their own types on the way to Format, which lets a CString or a
// std::u16string serve %s directly.
CString Fmt(const wchar_t* format, const auto&... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

// The text is already formatted when the table is built, so a failure shows the two texts but not
// the format.
struct FormatCase {
    CString actual;
    const char* expected; // UTF-8
};

TEST(CStringFormat, ConversionsFlagsWidthsAndPrecisions) {
    const std::u16string wide16 = u"图框";
    const CString chinese("毫米");
    // Widths and precisions of text count UTF-16 units: 毫米 in %-10s gets eight spaces. %.1s of a
    // surrogate pair gives nothing, since one unit would be half a character.
    const FormatCase cases[] = {
        {Fmt(L"%d", 42), "42"},
        {Fmt(L"%i|%d", -7, 0), "-7|0"},
        {Fmt(L"%2d|%3d|%4d", 5, 5, 5), " 5|  5|   5"},
        {Fmt(L"%4d", 123456), "123456"},
        {Fmt(L"%05d|%-5d|%+d", 42, 42, 42), "00042|42   |+42"},
        {Fmt(L"%u|%x|%X|%o", 4000000000u, 255, 255, 8), "4000000000|ff|FF|10"},
        {Fmt(L"%x", -1), "ffffffff"},
        {Fmt(L"%d", 0xFFFFFFFFu), "-1"},
        {Fmt(L"%lld|%I64d", 9000000000LL, -9000000000LL), "9000000000|-9000000000"},
        {Fmt(L"%ld", 123L), "123"},
        {Fmt(L"%.0f|%.1f|%.2f", 2.6, 2.26, 1.004), "3|2.3|1.00"},
        {Fmt(L"%.3f|%.4f|%.5f", 3.14159265, 1.0, -0.5), "3.142|1.0000|-0.50000"},
        {Fmt(L"%f", 1.5), "1.500000"},
        {Fmt(L"%8.2f|%-8.2f|%08.2f", 3.14159, 3.14159, -3.14159), "    3.14|3.14    |-0003.14"},
        {Fmt(L"%e|%E", 12345.678, 0.00012), "1.234568e+04|1.200000E-04"},
        {Fmt(L"%g|%g|%g", 0.0001, 1e20, 100.0), "0.0001|1e+20|100"},
        {Fmt(L"%.17g", 0.1), "0.10000000000000001"},
        {Fmt(L"%c%c%c", L'A', 0x6BEB, 'z'), "A毫z"},
        {Fmt(L"%3c|%-3c|", L'x', L'y'), "  x|y  |"},
        {Fmt(L"%s", chinese), "毫米"},
        {Fmt(L"[%s][%s][%s][%s]", L"宽", u"高", "长", wide16), "[宽][高][长][图框]"},
        {Fmt(L"%-10s|%6s|", chinese, L"ab"), "毫米        |    ab|"},
        {Fmt(L"%.2s|%.1s", L"abcdef", L"𝄞x"), "ab|"},
        {Fmt(L"100%%|%d%%", 50), "100%|50%"},
        {Fmt(L"%*d|%-*d|%.*f", 4, 7, 3, 7, 2, 1.0), "   7|7  |1.00"},
        {Fmt(L"%s", static_cast<const wchar_t*>(nullptr)), "(null)"},
        {Fmt(L"no conversions"), "no conversions"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual.ToUtf8(), c.expected);
}

TEST(CStringFormat, MismatchedOrMissingArgumentsStaySafe) {
    // %n is left as text and uses up no argument, so the 5 goes to the %d after it.
    const FormatCase cases[] = {
        {Fmt(L"%d and %s"), " and "},  {Fmt(L"%s|%s", 12, 2.5), "12|2.5"},
        {Fmt(L"%d", L"text"), "text"}, {Fmt(L"%f", 3), "3.000000"},
        {Fmt(L"%d", 2.9), "2"},        {Fmt(L"%y|%", 1), "%y|%"},
        {Fmt(L"%n%d", 5), "%n5"},      {Fmt(L"%999999999d", 1).Right(2), " 1"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual.ToUtf8(), c.expected);
}

TEST(CStringFormat, HugeWidthIsCapped) {
    // Uncapped, this width would ask for about a billion characters. The 5000 is an upper bound
    // for the result, not the cap itself.
    EXPECT_LE(Fmt(L"%999999999d", 1).GetLength(), 5000);
    EXPECT_LE(Fmt(L"%.999999999f", 1.0).GetLength(), 5000);
    EXPECT_LE(Fmt(L"%999999999s", L"x").GetLength(), 5000);
}

TEST(CStringFormat, AppendFormatKeepsTheText) {
    CString s(L"页码");
    s.AppendFormat(L" %03d/%d", 7, 12);
    EXPECT_EQ(s.ToUtf8(), "页码 007/12");
    // s is both target and argument, so the new text must be complete before the old one is
    // dropped.
    s.Format(L"%s-%s", s, CString(L"x"));
    EXPECT_EQ(s.ToUtf8(), "页码 007/12-x");
}

TEST(CStringFormat, FormatStringMayBeUtf8OrUtf16) {
    CString a, b;
    // A narrow format is read as UTF-8, whatever the ANSI code page is.
    a.Format("第%d张", 3);
    b.Format(u"第%d张", 3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToUtf8(), "第3张");
}

} // namespace
