/*
 * Runs the shell's string helpers over tables of inputs and expected results, from number
 * formatting and digit parsing to file names, list lookups and padding. Most tests loop over a
 * local table and put the input into the failure message, so a broken row can be told from its
 * neighbours. Helpers that change their argument get a new copy or a refilled list for each row.
 * The tests keep their data local and need no host or drawing, so their order does not matter.
 */
#include "shell/string_utils.h"
#include "shell/zero_padded_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Clears the list first, so one list can serve several cases; no items at all gives the empty list
// that the lookup test needs.
void Fill(CStringArray& list, const std::vector<const char*>& items) {
    list.RemoveAll();
    for (const char* item : items)
        list.Add(CString(item));
}

// Turns the list into plain strings so that one comparison covers its contents, length and order.
std::vector<std::string> Items(const CStringArray& list) {
    std::vector<std::string> items;
    for (const CString& item : list)
        items.push_back(item.ToUtf8());
    return items;
}

// The value is rounded to at most two decimals and trailing zeros are left off: 0.5 stays "0.5",
// 0.125 becomes "0.13" and 0.001 becomes "0".
TEST(StringUtils, FormatNumberUsesAsFewDecimalsAsTheRoundedValueNeeds) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},    {100, "100"}, {2.25, "2.25"},   {33.333, "33"},
        {1.005, "1"},    {2.996, "3"}, {12.34, "12.34"}, {150.44, "150"},
        {0.125, "0.13"}, {0, "0"},     {0.001, "0"},     {1234567.8, "1234568"},
    };
    for (const auto& c : cases) {
        CString text;
        Format_Number(c.value, text);
        EXPECT_EQ(text.ToUtf8(), c.text) << c.value;
    }
}

// The part beyond the nearest whole number goes when it is under one percent of the value. For
// 33.333 that part is 0.333, just below 0.33333, so 33 remains; for 12.34 it is 0.34 against
// 0.1234, so it stays. 2.996 is only 0.004 away from 3 and rounds up.
TEST(StringUtils, RoundDisplayNumberDropsPartsBelowOnePercent) {
    const struct {
        double value;
        double rounded;
    } cases[] = {{2.996, 3}, {12.34, 12.34}, {150.44, 150}, {33.333, 33}, {0.125, 0.13}, {0, 0}, {0.004, 0}};
    for (const auto& c : cases) {
        double value = c.value;
        Round_Display_Number(value);
        EXPECT_DOUBLE_EQ(value, c.rounded) << c.value;
    }
}

// A tiny difference from a shorter decimal is ignored: 2.9999999999 counts as 3, and 0.7 needs one
// decimal although binary cannot hold it exactly. One third never ends, so it gets the limit of
// six.
TEST(StringUtils, DecimalsNeededCountsUpToSix) {
    EXPECT_EQ(Decimals_Needed(3.0), 0);
    EXPECT_EQ(Decimals_Needed(2.9999999999), 0);
    EXPECT_EQ(Decimals_Needed(0.5), 1);
    EXPECT_EQ(Decimals_Needed(0.7), 1);
    EXPECT_EQ(Decimals_Needed(2.25), 2);
    EXPECT_EQ(Decimals_Needed(0.12345), 5);
    EXPECT_EQ(Decimals_Needed(1.0 / 3.0), 6);
}

// Characters that are not digits are skipped, not taken as the end, so "1x5" and "1.5" both give
// 105. A value outside the int range gives INT_MIN whatever its sign, so callers cannot tell an
// overflow from a true -2147483648.
TEST(StringUtils, DigitsToIntReadsDigitsTolerantlyAndNeverOverflows) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"12", 12},
        {"-45", -45},
        {"1x5", 105},
        {"1.5", 105},
        {"007", 7},
        {"abc", 0},
        {"-", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MIN},
        {"99999999999999999999", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Digits_To_Int(CString(c.text)), c.value) << c.text;
    // 400 nines are more than even a double can hold, so this case also covers a very long run of
    // digits.
    EXPECT_EQ(Digits_To_Int(CString(std::string(400, '9').c_str())), INT_MIN);
}

// -1 means that the text does not end in a digit; the rest is then the whole text. The number
// loses its leading zeros and a hyphen before it stays with the rest, so "A-009" gives 9 and "A-".
TEST(StringUtils, SplitTrailingNumberSeparatesTheLastDigitRun) {
    const struct {
        const char* text;
        int number;
        const char* rest;
    } cases[] = {
        {"Sheet12", 12, "Sheet"}, {"A-009", 9, "A-"}, {"2024", 2024, ""},
        {"Plan B", -1, "Plan B"}, {"", -1, ""},       {"12a", -1, "12a"},
    };
    for (const auto& c : cases) {
        CString rest("unchanged");
        EXPECT_EQ(Split_Trailing_Number(CString(c.text), rest), c.number) << c.text;
        EXPECT_EQ(rest.ToUtf8(), c.rest) << c.text;
    }
}

// Leading zeros are kept by width, 009 to 010, and the number grows when a carry needs room, 99 to
// 100. The last case passes INT_MAX, so the result must not be limited to the int range.
TEST(StringUtils, IncrementTrailingNumberKeepsTheWidth) {
    const struct {
        const char* text;
        const char* incremented;
    } cases[] = {
        {"A009", "A010"}, {"B99", "B100"}, {"7", "8"}, {"Plan", "Plan"}, {"X2147483647", "X2147483648"}};
    for (const auto& c : cases) {
        CString text(c.text);
        Increment_Trailing_Number(text);
        EXPECT_EQ(text.ToUtf8(), c.incremented) << c.text;
    }
}

// The slash is replaced by the similar U+2215, which file names can hold, while the other
// forbidden characters are dropped. Tabs and control characters always go in these cases; line
// breaks go only when the flag asks for it. The last case has characters beyond U+FFFF on both
// sides of a removed one, and they must come through whole.
TEST(StringUtils, SanitizeFileNameRemovesWhatFileNamesCannotHold) {
    const struct {
        const char* text;
        bool remove_line_breaks;
        const char* sanitized;
    } cases[] = {
        {"A/B:C", false, "A\u2215BC"},
        {"<a>\\b|c*d\"e?f", false, "abcdef"},
        {"one\ntwo\r", false, "one\ntwo\r"},
        {"one\ntwo\r", true, "onetwo"},
        {"tab\there\x01", false, "tabhere"},
        {"图号 A-01", false, "图号 A-01"},
        {"\U00020000?\U00020001", false, "\U00020000\U00020001"},
    };
    for (const auto& c : cases) {
        CString text(c.text);
        Sanitize_File_Name(text, c.remove_line_breaks);
        EXPECT_EQ(text.ToUtf8(), c.sanitized) << c.text;
    }
}

TEST(StringUtils, StringListLookupAndDeduplicationIgnoreCase) {
    CStringArray list;
    Fill(list, {"x", "ABC", "abc"});
    // The first match ignoring case wins: "ABC" at 1 is found before the exact "abc" at 2.
    EXPECT_EQ(Find_In_String_Array(list, CString("abc")), 1);
    EXPECT_EQ(Find_In_String_Array(list, CString("y")), -1);
    Fill(list, {});
    EXPECT_EQ(Find_In_String_Array(list, CString("y")), -1);

    // Of equal texts the last one stays, with its own spelling and place: a, B, A leaves B, A.
    const struct {
        std::vector<const char*> list;
        std::vector<std::string> kept;
    } cases[] = {
        {{"a", "B", "A"}, {"B", "A"}},
        {{"x", "x", "x"}, {"x"}},
        {{"a", "b", "A", "B", "c"}, {"A", "B", "c"}},
        {{"only"}, {"only"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Fill(list, c.list);
        Remove_Duplicate_Strings(list);
        EXPECT_EQ(Items(list), c.kept);
    }
}

// Every row of an equal group is marked, the first one included, and the result has one flag per
// row. Empty texts count as equal to each other, so rows 3 and 5 of the second case are marked.
TEST(StringUtils, DuplicateRowsAreEqualIgnoringCase) {
    const struct {
        std::vector<const char*> texts;
        std::vector<bool> marked;
    } cases[] = {
        {{"a", "B", "A", "c", "b"}, {true, true, true, false, true}},
        {{"S-01", "s-01", "S-02", "", "S-03", ""}, {true, true, false, true, false, true}},
        {{"x", "x", "x"}, {true, true, true}},
        // Case folds beyond ASCII (full-width Latin, Greek); different Chinese texts stay apart.
        {{"ＡＢ-1", "ａｂ-1", "Σ图", "σ图", "图一", "图二"}, {true, true, true, true, false, false}},
        {{"a", "b"}, {false, false}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<CString> texts;
        for (const char* text : c.texts)
            texts.push_back(CString::FromUtf8(text));
        EXPECT_EQ(Duplicate_Rows(texts), c.marked) << (c.texts.empty() ? "" : c.texts.front());
    }
}

// A tab is not a blank here: it stops the trimming in " \ta b " and survives Remove_Spaces.
TEST(StringUtils, BlanksAreSpacesOnly) {
    const struct {
        const char* text;
        const char* trimmed;
        const char* left;
        const char* right;
        const char* no_spaces;
    } cases[] = {
        {"   ", "", "", "", ""},
        {" \ta b ", "\ta b", "\ta b ", " \ta b", "\tab"},
        {"x", "x", "x", "x", "x"},
    };
    for (const auto& c : cases) {
        CString trimmed(c.text), left(c.text), right(c.text), no_spaces(c.text);
        Trim_Spaces(trimmed);
        Trim_Left_Spaces(left);
        Trim_Right_Spaces(right);
        Remove_Spaces(no_spaces);
        EXPECT_EQ(trimmed.ToUtf8(), c.trimmed);
        EXPECT_EQ(left.ToUtf8(), c.left);
        EXPECT_EQ(right.ToUtf8(), c.right);
        EXPECT_EQ(no_spaces.ToUtf8(), c.no_spaces);
    }
}

// Character 3 is what Ctrl+C types. The concatenation adds nothing between its two parts.
TEST(StringUtils, CancelStringsAndConcatenation) {
    EXPECT_EQ(Cancel_String().ToUtf8(), "\x03");
    EXPECT_EQ(Double_Cancel_String().ToUtf8(), "\x03\x03");
    EXPECT_EQ(Concat_Literal_String(L"ZK_RudavUriz_2\n", Double_Cancel_String()).ToUtf8(),
              "ZK_RudavUriz_2\n\x03\x03");
}

// The width includes the sign, so -5 in width 3 is "-05". A longer number is never cut, and a
// width of zero or less pads nothing.
TEST(StringUtils, ZeroPaddedNumberPadsAfterTheSign) {
    const struct {
        int number;
        int width;
        const char* text;
    } cases[] = {{5, 3, "005"}, {-5, 3, "-05"}, {1234, 2, "1234"}, {7, 0, "7"}, {-7, -1, "-7"}, {0, 2, "00"}};
    for (const auto& c : cases)
        EXPECT_EQ(Zero_Padded_Number(c.number, c.width).ToUtf8(), c.text) << c.number << "," << c.width;
}

} // namespace
