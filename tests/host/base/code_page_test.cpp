/*
 * Checks conversions between UTF-16 and the ANSI code page, UTF-8, UTF-16 bytes, UTF-32 and wide
 * text. The ANSI conversions follow a shared code page setting, so the tests that change it run in
 * a fixture that puts it back. Bad input never fails a call here: decoding puts U+FFFD in its
 * place, and encoding to ANSI puts the caller's default character there and raises a flag.
 */
#include "host/base/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Restores the host's ANSI code page when a test changes it.
class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { SetAnsiCodePage(m_saved); }

private:
    // Read while the fixture is being built, before the test body runs, so it holds the setting
    // from before any change.
    int m_saved = GetAnsiCodePage();
};

TEST_F(CodePageTest, DefaultIsChineseEncodedAsGb18030) {
    EXPECT_EQ(GetAnsiCodePage(), 936);
    EXPECT_EQ(Utf16ToAnsi(u"毫米"), "\xBA\xC1\xC3\xD7");
    EXPECT_EQ(AnsiToUtf16("\xBA\xC1\xC3\xD7"), u"毫米");
    EXPECT_EQ(Utf16ToAnsi(u"A4 纸"), "A4 \xD6\xBD");
    // Beyond GBK: GB18030's four-byte forms keep the character.
    const std::u16string rare = u"\U00020000€";
    // Starts as true, so the check below proves that the call clears the flag and does not merely
    // leave it.
    bool usedDefault = true;
    const std::string bytes = Utf16ToAnsi(rare, '?', &usedDefault);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(AnsiToUtf16(bytes), rare);
}

TEST_F(CodePageTest, UnmappableCharactersBecomeTheDefault) {
    ASSERT_TRUE(SetAnsiCodePage(1252));
    bool usedDefault = false;
    // A surrogate pair counts as one character, so 图 and U+20000 give one '#' each. The expected
    // literal is split because the 'e' after \xDF would otherwise be read as another hex digit.
    EXPECT_EQ(Utf16ToAnsi(u"Größe 图\U00020000", '#', &usedDefault), "Gr\xF6\xDF"
                                                                     "e ##");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(AnsiToUtf16("Gr\xF6\xDF"
                          "e \x80"),
              u"Größe €");

    ASSERT_TRUE(SetAnsiCodePage(936));
    usedDefault = false;
    // A high surrogate without its partner is no character, so even GB18030, which covers all of
    // Unicode, has no bytes for it.
    EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a") + char16_t(0xD800) + u"b", '?', &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
}

TEST_F(CodePageTest, UnsupportedCodePagesAreRefused) {
    EXPECT_FALSE(SetAnsiCodePage(12345));
    EXPECT_FALSE(SetAnsiCodePage(-1));
    // A refused call leaves the earlier setting in force.
    EXPECT_EQ(GetAnsiCodePage(), 936);
    for (int cp : {936, 1252, 65001, 950, 932})
        EXPECT_TRUE(IsCodePageSupported(cp)) << cp;
    ASSERT_TRUE(SetAnsiCodePage(65001));
    EXPECT_EQ(Utf16ToAnsi(u"毫米"), "\xE6\xAF\xAB\xE7\xB1\xB3");
}

TEST(CodePage, InvalidAnsiBytesDecodeAsReplacement) {
    // A lead byte at the end and a lead byte followed by an invalid trail byte.
    EXPECT_EQ(CodePageToUtf16(936, "ab\xBA"), u"ab\uFFFD");
    // Only the lead byte is replaced. The 0x20 after it is decoded again by itself, so the space
    // is not lost.
    EXPECT_EQ(CodePageToUtf16(936, "\xBA\x20x"), u"\uFFFD x");
    // 0xFF starts no character, so it is replaced alone and decoding goes on at the next byte.
    EXPECT_EQ(CodePageToUtf16(936, "\xFF\xBA\xC1"), u"\uFFFD毫");
    EXPECT_EQ(CodePageToUtf16(936, ""), u"");
}

struct Utf8Case {
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, Utf8DecodingReplacesEachBadSequence) {
    // The number of U+FFFD depends on how far a sequence was valid. E5 9B is a good beginning and
    // gives one for both bytes, while ED A0 80 already fails at its second byte, so each of its
    // three bytes gives one.
    const Utf8Case cases[] = {
        {"plain", u"plain"},
        {"\xE5\x9B\xBE", u"图"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE5\x9B", u"\uFFFD"},                           // cut off at the end
        {"\xE5\x9Bx", u"\uFFFDx"},                         // cut off by a new character
        {"\x80x\xBF", u"\uFFFDx\uFFFD"},                   // stray continuation bytes
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // Longer than the room a thread keeps for short texts, four-byte characters at its end.
        {std::string(5000, 'x') + "\xF0\x9D\x84\x9E\xE5", std::u16string(5000, u'x') + u"\U0001D11E\uFFFD"},
        {std::string(3000, '\xBF'), std::u16string(3000, u'\uFFFD')},
    };
    // Some inputs are thousands of bytes long, so the failure message shows just the first 40.
    for (const Utf8Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text) << c.bytes.substr(0, 40);
}

TEST(CodePage, Utf16ToUtf8ReplacesLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"图\U0001D11E"), "\xE5\x9B\xBE\xF0\x9D\x84\x9E");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"a"), "\xEF\xBF\xBD"
                                                                       "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePage, Utf16BytesInBothOrdersWithByteOrderMarks) {
    const std::u16string text = u"A图\U0001D11E";
    const std::string le = Utf16ToUtf16LeBytes(text);
    const std::string be = Utf16ToUtf16BeBytes(text);
    // 图 is U+56FE, so its bytes are FE 56 here and 56 FE in the other order. The length is given
    // because the literal holds a zero byte, which would end it early.
    EXPECT_EQ(le.substr(0, 4), std::string("A\0\xFE\x56", 4));
    EXPECT_EQ(be.substr(0, 4), std::string("\0A\x56\xFE", 4));
    EXPECT_EQ(Utf16LeBytesToUtf16(le), text);
    EXPECT_EQ(Utf16BeBytesToUtf16(be), text);
    // The odd byte at the end is half a unit and becomes U+FFFD.
    EXPECT_EQ(Utf16LeBytesToUtf16(std::string("A\0B", 3)), u"A\uFFFD");

    EXPECT_EQ(DecodeText("\xFF\xFE" + le), text);
    EXPECT_EQ(DecodeText("\xFE\xFF" + be), text);
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + Utf16ToUtf8(text)), text);
    // Without a byte order mark the bytes are read as ANSI, unless the caller names another
    // encoding as in the next check.
    EXPECT_EQ(DecodeText("\xBA\xC1\xC3\xD7"), u"毫米");
    EXPECT_EQ(DecodeText("\xE6\xAF\xAB", TextEncoding::Utf8), u"毫");
    // Two of the three bytes of the UTF-8 mark do not make a mark.
    EXPECT_EQ(DetectByteOrderMark("\xEF\xBB").encoding, TextEncoding::Ansi);
    EXPECT_EQ(DetectByteOrderMark("\xFF\xFE").length, 2u);
}

TEST(CodePage, Utf32AndWideConversions) {
    EXPECT_EQ(Utf32ToUtf16(U"a\U0001D11E"), u"a\U0001D11E");
    EXPECT_EQ(Utf32ToUtf16(std::u32string{0x110000, 0xD800, 0x41}), u"\uFFFD\uFFFDA");
    EXPECT_EQ(Utf16ToUtf32(u"a\U0001D11E"), U"a\U0001D11E");
    EXPECT_EQ(Utf16ToWide(WideToUtf16(L"图\U00020000")), L"图\U00020000");
    // A lone surrogate, high or low, at the end or before another unit, becomes U+FFFD.
    EXPECT_EQ(Utf16ToWide(std::u16string{0xD800, u'a', 0xDC00, 0xD83D}), L"\uFFFDa\uFFFD\uFFFD");
    std::u16string lone{0xD800, u'a', 0xDC00, 0xD83D, 0xDE00, 0xD83D};
    ReplaceLoneSurrogates(lone);
    // The text is changed in place and keeps its six units: D83D before DE00 is a pair and stays,
    // while the last D83D has no partner.
    EXPECT_EQ(lone, u"\uFFFDa\uFFFD\U0001F600\uFFFD");
}

TEST(CodePage, ConvertsFromSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Each thread adds to its own int, so no lock is needed, and the sums are read after the
    // joins.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&ok, t] {
            for (int i = 0; i < 200; ++i)
                ok[t] += AnsiToUtf16(Utf16ToAnsi(u"毫米图纸")) == u"毫米图纸";
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(ok, std::vector<int>(4, 200));
}

} // namespace
