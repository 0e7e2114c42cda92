/*
 * Checks a string class that counts in UTF-16 units: building, indexing, searching, cutting,
 * editing, case mapping, ordering, operators and conversions. Positions and counts outside the
 * text are clamped or ignored, and the tests fix which of the two happens. Where many small
 * results are compared, a table holds each beside its expected value. The tests share no strings,
 * but the ANSI round trip at the end needs code page 936 to be in force.
 */
#include "host/base/code_page.h"
#include "host/base/cstring.h"
#include "tests/host/base/cstring_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

TEST(CString, BuildsFromEveryTextKind) {
    const CString expected(u"图框A");
    EXPECT_EQ(CString("图框A"), expected);
    EXPECT_EQ(CString(L"图框A"), expected);
    EXPECT_EQ(CString(_T("图框A")), expected);
    EXPECT_EQ(CString(std::u16string(u"图框A")), expected);
    EXPECT_EQ(CString(L'-', 3), CString("---"));
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    // A negative count gives an empty string, as the null pointers above do.
    EXPECT_TRUE(CString(L'x', -2).IsEmpty());
}

TEST(CString, CountsUtf16UnitsOutsideTheBmp) {
    // U+1D11E is a surrogate pair: two units, as on the platform.
    const CString clef(L"a\U0001D11Eb");
    EXPECT_EQ(clef.GetLength(), 4);
    // Each half of the pair can be read alone, so a caller that walks by index may see half a
    // character.
    EXPECT_EQ(clef.GetAt(1), static_cast<wchar_t>(0xD834));
    EXPECT_EQ(clef.GetAt(2), static_cast<wchar_t>(0xDD1E));
    // Where wchar_t has 32 bits the wide text holds the pair as one element, so its length can be
    // less than GetLength.
    EXPECT_EQ(std::wstring(clef.GetString()), L"a\U0001D11Eb");
    EXPECT_EQ(clef.ToUtf8(), "a\xF0\x9D\x84\x9E"
                             "b");
    EXPECT_EQ(CString::FromUtf8(clef.ToUtf8()), clef);
    CString reversed(clef);
    // The pair keeps its inner order. Swapping single units would put the low half first and leave
    // two lone surrogates.
    EXPECT_EQ(reversed.MakeReverse(), CString(L"b\U0001D11Ea"));
}

TEST(CString, GetAtAndSetAtOutsideTheStringDoNothing) {
    CString s("ab");
    EXPECT_EQ(s.GetAt(-1), 0);
    EXPECT_EQ(s[2], 0);
    // A write past the end is dropped and does not make the string longer.
    s.SetAt(5, L'x');
    s.SetAt(1, L'宽');
    EXPECT_EQ(s, CString("a宽"));
}

struct FindCase {
    int actual;
    int expected;
};

TEST(CString, FindAndReverseFind) {
    // The slashes are at 0, 5 and 8, 图纸 at 6 and 7, and the dots at 10 and 12. A negative start
    // counts as 0, a start past the end finds nothing, and empty text is found right at the start
    // position. FindOneOf answers 7 because 纸 comes before the first dot.
    const CString path(L"/work/图纸/a.b.dxf");
    const FindCase cases[] = {
        {path.Find(L'/'), 0},
        {path.Find(L'/', 1), 5},
        {path.Find(L"图纸"), 6},
        {path.Find(L"图纸", 7), -1},
        {path.Find(L'.', 100), -1},
        {path.Find(L'/', -3), 0},
        {path.Find(L""), 0},
        {path.Find(L"", path.GetLength()), path.GetLength()},
        {path.Find(L"zz"), -1},
        {path.ReverseFind(L'.'), 12},
        {path.ReverseFind(L'/'), 8},
        {path.ReverseFind(L'#'), -1},
        {CString().ReverseFind(L'.'), -1},
        {path.FindOneOf(L".纸"), 7},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

struct SubCase {
    CString actual;
    const char* expected;
};

TEST(CString, SubstringsClampTheirArguments) {
    // 版 is at 5 and 本 at 6, so the length is 7. A negative start is raised to 0 without shortening
    // the count: Mid(-2, 2) gives \"25\". The two Span calls stop at the first character that
    // breaks their rule, the dot for the digits and the s for the other.
    const CString s("25.1s版本");
    const SubCase cases[] = {
        {s.Left(4), "25.1"},
        {s.Left(0), ""},
        {s.Left(-1), ""},
        {s.Left(99), "25.1s版本"},
        {s.Mid(5), "版本"},
        {s.Mid(5, 1), "版"},
        {s.Mid(7), ""},
        {s.Mid(99), ""},
        {s.Mid(99, 2), ""},
        {s.Mid(-2, 2), "25"},
        {s.Mid(3, -1), ""},
        {s.Mid(6, 99), "本"},
        {s.Right(2), "版本"},
        {s.Right(99), "25.1s版本"},
        {s.Right(-3), ""},
        {s.SpanIncluding(L"0123456789"), "25"},
        {s.SpanExcluding(L"s"), "25.1"},
    };
    for (const SubCase& c : cases)
        EXPECT_EQ(c.actual.ToUtf8(), c.expected);
}

TEST(CString, ReplaceRemoveInsertDelete) {
    CString s(L"a[++}b[++}c");
    EXPECT_EQ(s.Replace(L"[++}", L"\\P"), 2);
    EXPECT_EQ(s, CString(L"a\\Pb\\Pc"));
    // Empty search text replaces nothing, although Find does answer a position for it.
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    EXPECT_EQ(s.Replace(L"zz", L"x"), 0);

    CString overlap(L"aaaa");
    // Matches do not overlap: after the one at 0 the search goes on at 2, which makes two and not
    // three.
    EXPECT_EQ(overlap.Replace(L"aa", L"b"), 2);
    EXPECT_EQ(overlap, CString(L"bb"));

    CString grow(L"*?*");
    // The text put in is not searched again. If it were, each * would keep turning into more.
    EXPECT_EQ(grow.Replace(L"*", L"**"), 2);
    EXPECT_EQ(grow, CString(L"**?**"));

    CString chars(L"a b c");
    EXPECT_EQ(chars.Replace(L' ', L'_'), 2);
    EXPECT_EQ(chars.Remove(L'_'), 2);
    EXPECT_EQ(chars, CString(L"abc"));

    EXPECT_EQ(chars.Insert(0, L'<'), 4);
    // Insert answers the new length. An index past the end means the end, and a negative one means
    // the front.
    EXPECT_EQ(chars.Insert(99, CString(L">")), 5);
    EXPECT_EQ(chars.Insert(-5, CString(L"图")), 6);
    EXPECT_EQ(chars, CString(L"图<abc>"));
    // Delete answers the length left: taking \"<a\" out of the six units leaves four. A count past
    // the end is cut, and an index past the end deletes nothing.
    EXPECT_EQ(chars.Delete(1, 2), 4);
    EXPECT_EQ(chars.Delete(3, 99), 3);
    EXPECT_EQ(chars.Delete(99, 1), 3);
    EXPECT_EQ(chars, CString(L"图bc"));
}

TEST(CString, TrimDefaultsToWhiteSpaceAndTakesCharacters) {
    CString s(L" \t图 纸\r\n\u3000");
    // Each call works on a fresh copy, so every check starts from the same text. The space inside
    // stays, and the ideographic space U+3000 counts as white space.
    EXPECT_EQ(CString(s).Trim(), CString(L"图 纸"));
    EXPECT_EQ(CString(s).TrimLeft(), CString(L"图 纸\r\n\u3000"));
    EXPECT_EQ(CString(s).TrimRight(), CString(L" \t图 纸"));
    EXPECT_EQ(CString(L"  x  ").Trim(L' '), CString(L"x"));
    // The argument is a set of characters, not a word, so + and - go in whatever order they stand.
    EXPECT_EQ(CString(L"--x-+").TrimRight(CString(L"+-")), CString(L"--x"));
    EXPECT_EQ(CString(L"--x-+").TrimLeft(L'-'), CString(L"x-+"));
    EXPECT_TRUE(CString(L"   ").Trim().IsEmpty());
}

TEST(CString, CaseMappingCoversLettersAndLeavesChineseAlone) {
    CString s(L"acad.lin Ωμέγα Привет àéÿ ąž ａｂ 图纸");
    // ÿ is U+00FF but its capital Ÿ is U+0178, so a fixed distance between the cases would not do
    // even for Western letters.
    EXPECT_EQ(CString(s).MakeUpper(), CString(L"ACAD.LIN ΩΜΈΓΑ ПРИВЕТ ÀÉŸ ĄŽ ＡＢ 图纸"));
    EXPECT_EQ(CString(s).MakeLower(), CString(L"acad.lin ωμέγα привет àéÿ ąž ａｂ 图纸"));
    EXPECT_EQ(CString(L"ÀÉŸĄŽΆΈΌΏЁЯ").MakeLower().MakeUpper(), CString(L"ÀÉŸĄŽΆΈΌΏЁЯ"));
    // × and ÷ lie 0x20 apart, just like the letter pairs around them, so they must be left out of
    // the mapping. ß stays because its usual capital form is two letters, and the length must not
    // change.
    EXPECT_EQ(CString(L"ß×÷").MakeUpper(), CString(L"ß×÷"));
}

TEST(CString, ComparisonsAnswerTheirSign) {
    EXPECT_EQ(CString(L"abc").Compare(L"abd"), -1);
    EXPECT_EQ(CString(L"abc").Compare(L"abc"), 0);
    EXPECT_EQ(CString(L"abcd").Compare(L"abc"), 1);
    EXPECT_EQ(CString(L"B").Compare(L"a"), -1);                       // ordinal: upper case first
    // U+1D11E begins with the unit D834, which is less than FF01, so it sorts first despite its
    // higher code point.
    EXPECT_EQ(CString(L"\uFF01").Compare(CString(L"\U0001D11E")), 1); // by unit, not code point

    EXPECT_EQ(CString(L"Standard").CompareNoCase(L"STANDARD"), 0);
    EXPECT_EQ(CString(L"Привет").CompareNoCase(L"ПРИВЕТ"), 0);
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABD"), -1);
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"AB"), 1);
    EXPECT_EQ(CString(L"").CompareNoCase(L""), 0);
}

TEST(CString, CollationPutsLatinFirstAndChineseByPinyin) {
    // 阿 (a) < 波 (bo) < 中 (zhong) by pinyin, though not by code point.
    EXPECT_EQ(CString(L"中").Collate(L"阿"), 1);
    EXPECT_EQ(CString(L"波").Collate(L"中"), -1);
    EXPECT_EQ(CString(L"Z").Collate(L"阿"), -1);
    EXPECT_EQ(CString(L"a").CollateNoCase(L"B"), -1);
    EXPECT_EQ(CString(L"abc").CollateNoCase(L"ABC"), 0);
    // Case alone makes the two differ, but which comes first is left open.
    EXPECT_NE(CString(L"abc").Collate(L"ABC"), 0);
    EXPECT_EQ(CString(L"图2").Collate(L"图2"), 0);
}

TEST(CString, OperatorsConcatenateAndCompare) {
    const CString a(L"图");
    EXPECT_EQ(a + L"纸", CString(L"图纸"));
    EXPECT_EQ(L"纸" + a, CString(L"纸图"));
    // The sum is worked out from the left, so a CString must come early: each partial result is
    // then a CString that takes the next kind of text.
    EXPECT_EQ(a + "1" + u"2" + L'3', CString(L"图123"));
    EXPECT_EQ("x" + a + CString(L"y"), CString(L"x图y"));
    EXPECT_EQ(L'<' + a, CString(L"<图"));
    CString s;
    s += a;
    s += L"A";
    s += 'b';
    // Where wchar_t has 32 bits this is a single character, yet it is stored as two units.
    s += L'\U0001F600';
    EXPECT_EQ(s, CString(L"图Ab\U0001F600"));
    EXPECT_TRUE(a == L"图");
    EXPECT_TRUE(a != L"纸");
    EXPECT_TRUE(L"图" == a);
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    // Equal strings must have equal hashes, or the second x would be kept as well.
    const std::unordered_set<CString> set{CString(L"x"), CString(L"x"), CString(L"y")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CString, WidePointerFollowsChanges) {
    CString s(L"ab");
    EXPECT_STREQ(static_cast<LPCTSTR>(s), L"ab");
    s.MakeUpper();
    // The pointer is fetched again after each change, and wide text made for an earlier call must
    // not come back.
    EXPECT_STREQ(s.GetString(), L"AB");
    s += L"图";
    EXPECT_STREQ(s.GetString(), L"AB图");
    CString moved(std::move(s));
    EXPECT_STREQ(moved.GetString(), L"AB图");
    // A string that was moved from can be given new text and used again.
    s = L"new";
    EXPECT_STREQ(s.GetString(), L"new");
}

TEST(CString, Utf8AndAnsiRoundTripsWithChinese) {
    // ToAnsi and FromAnsi follow the code page setting, and the bytes below are right for 936.
    // U+20000 survives the round trip through a four-byte GB18030 form.
    ASSERT_EQ(GetAnsiCodePage(), 936);
    const CString text(L"图框 A4 毫米 \U00020000");
    EXPECT_EQ(CString::FromUtf8(text.ToUtf8()), text);
    EXPECT_EQ(CString::FromAnsi(text.ToAnsi()), text);
    EXPECT_EQ(CString(L"毫米").ToAnsi(), "\xBA\xC1\xC3\xD7");
    EXPECT_EQ(CString::FromAnsi("\xBA\xC1\xC3\xD7"), CString(L"毫米"));
}

} // namespace
