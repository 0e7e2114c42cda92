// The one-value-per-line conventions: escapes, numbers in the C locale, tokens of any length and a
// reader that stays failed after the first value it cannot read.

#include "shell/token_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

namespace {

// Gives the exact bytes, line end included; the stream is new for each call, so nothing carries
// over between cases.
std::string Written_Text(const CString& text) {
    std::ostringstream out;
    Write_Text_Value(out, text);
    return out.str();
}

// The text starts as "unchanged", so a failed read shows up in the result and cannot pass for an
// empty text.
CString Read_Back(const std::string& bytes) {
    std::istringstream in(bytes);
    CString text(L"unchanged");
    Read_Text_Value(in, text);
    return text;
}

// An empty text needs a mark of its own, since an empty line holds no token to read. Tab, carriage
// return and line feed are each written as a blank, so "a\tb\r\nc" comes back as "a b  c". The
// escapes themselves are not escaped: a text "<><" reads back empty and "x*?*y" reads back as "x
// y".
TEST(TokenFile, TextsAreEscapedAndReadBack) {
    const struct {
        const char* text;
        const char* written;
        const char* read_back;
    } cases[] = {
        {"", "<><\n", ""},
        {" ", "*?*\n", " "},
        {"A B", "A*?*B\n", "A B"},
        {"<><", "<><\n", ""},
        {"x*?*y", "x*?*y\n", "x y"},
        {"a\tb\r\nc", "a*?*b*?**?*c\n", "a b  c"},
        {"黑白.ctb", "\xBA\xDA\xB0\xD7.ctb\n", "黑白.ctb"},
        {"ü€", "\xA8\xB9\xA2\xE3\n", "ü€"},
    };
    for (const auto& c : cases) {
        const std::string written = Written_Text(CString(c.text));
        EXPECT_EQ(written, c.written) << c.text;
        EXPECT_EQ(Read_Back(written).ToUtf8(), c.read_back) << c.text;
    }
}

TEST(TokenFile, RealsUseSixSignificantDigitsInTheCLocale) {
    // German uses a decimal comma, so a writer that followed the process locale would give
    // 0,333333 here.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::ostringstream out;
    for (const double value : {100.0, 5.0, 1.0 / 3.0, 0.1234567, -2.5, 1234567.0})
        Write_Real_Value(out, value);
    // Reset before the checks, because the ASSERT_TRUE below can leave the test early and later
    // tests would then run under the German locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(out.str(), "100\n5\n0.333333\n0.123457\n-2.5\n1.23457e+06\n");
    std::istringstream in(out.str());
    double value = 0.0;
    // Six digits lose the rest of a long number: 1234567 is written as 1.23457e+06 and comes back
    // as 1234570.
    for (const double expected : {100.0, 5.0, 0.333333, 0.123457, -2.5, 1234570.0}) {
        ASSERT_TRUE(Read_Real_Value(in, value));
        EXPECT_DOUBLE_EQ(value, expected);
    }
}

// Reading the 7 afterwards shows that the long token was consumed to its end and no remainder was
// taken for the next value.
TEST(TokenFile, ALongTokenIsReadWhole) {
    const std::string long_token(5000, 'x');
    std::istringstream in(long_token + "\r\n7\r\n");
    CString text;
    int number = 0;
    ASSERT_TRUE(Read_Ansi_Token(in, text));
    EXPECT_EQ(text.GetLength(), 5000);
    ASSERT_TRUE(Read_Int_Value(in, number));
    EXPECT_EQ(number, 7);
}

// Tokens are bounded: the longest is read, a longer one is damage and stops the reading.
TEST(TokenFile, ATokenLongerThanTheBoundIsDamage) {
    // The two leading blanks are skipped and do not count towards the bound, so a token of exactly
    // Max_Token_Bytes still fits behind them.
    for (const std::size_t length : {Max_Token_Bytes, Max_Token_Bytes + 1}) {
        std::istringstream in("  " + std::string(length, 'x') + "\r\n7\r\n");
        CString text(L"kept");
        int number = 0;
        const bool fits = length <= Max_Token_Bytes;
        EXPECT_EQ(Read_Ansi_Token(in, text), fits) << length;
        // 4 is the length of "kept": an overlong token leaves the text as it was. It also sets the
        // stream's bad state, so the 7 on the next line is not read and number stays 0.
        EXPECT_EQ(text.GetLength(), fits ? static_cast<int>(length) : 4) << length;
        EXPECT_EQ(in.bad(), !fits) << length;
        EXPECT_EQ(Read_Int_Value(in, number), fits) << length;
        EXPECT_EQ(number, fits ? 7 : 0) << length;
    }
}

// The reading stops at abc. The 34 and the name after it would be readable on their own, but the
// failed stream refuses them, so a damaged file cannot shift values into the wrong fields.
TEST(TokenFile, AFailedValueLeavesItsFieldAndEveryLaterOne) {
    std::istringstream in("12\r\nabc\r\n34\r\nname\r\n");
    int first = -1;
    int second = -1;
    int third = -1;
    CString text(L"kept");
    EXPECT_TRUE(Read_Int_Value(in, first));
    EXPECT_FALSE(Read_Int_Value(in, second));
    EXPECT_FALSE(Read_Int_Value(in, third));
    EXPECT_FALSE(Read_Text_Value(in, text));
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(third, -1);
    EXPECT_EQ(text.ToUtf8(), "kept");
}

// The whole token has to convert: 3.5 and 1x are not cut down to 3 and 1, and 99999999999 is
// beyond a 32-bit int. For reals, 1e999 is beyond a double, 2,5 has a decimal comma, and nan and
// inf are refused although they name double values. The field keeps its 5 each time.
TEST(TokenFile, NumbersOfTheWrongKindOrRangeFail) {
    for (const char* token : {"3.5", "99999999999", "1x", "nan", "inf"}) {
        std::istringstream in(token);
        int value = 5;
        EXPECT_FALSE(Read_Int_Value(in, value)) << token;
        EXPECT_EQ(value, 5) << token;
    }
    for (const char* token : {"nan", "inf", "-inf", "1e999", "2,5"}) {
        std::istringstream in(token);
        double value = 5.0;
        EXPECT_FALSE(Read_Real_Value(in, value)) << token;
        EXPECT_EQ(value, 5.0) << token;
    }
}

} // namespace
