// The text styles of the font check: names normalised, looked up, sorted and marked missing, and
// the replacements written back into the style records.

#include "host/db/text_style_table.h"
#include "tests/tools/tools_test_host.h"
#include "tools/font_index.h"
#include "tools/font_styles.h"

#include <map>

namespace {

using namespace font_fixtures;

// Checks how the font check lists a drawing's text styles and writes replacements back. SetUp puts
// font files on disk, adds three styles to a new drawing and builds the font index. Most tests
// then call Make_Text_Styles to fill the style lists, change entries as a user's choice would,
// write them and read the style records again. Both lists share the same style objects, which
// matters when they are freed.
class FontStylesTest : public ToolsTest {
protected:
    // A new drawing with the styles (name, font file, big-font file, typeface) and the font files
    // txt.shx, romans.shx (in the support path), gbcbig.shx and simsun.ttf on the machine.
    void SetUp() override {
        ToolsTest::SetUp();
        Put("fonts/txt.shx", Shx_Font());
        Put("support/romans.shx", Shx_Font());
        Put("data/fonts/gbcbig.shx", Shx_Big_Font());
        Put("fonts/simsun.ttf", "not read");
        Set_Support_Path("support");
        New_Drawing();
        // The three styles cover different states: b is found despite its capitals and a missing
        // ending, A_TT has a typeface beside its file, and c names two files that are not there.
        Add_Style(L"b", L"ROMANS.SHX", L"gbcbig", L"");
        Add_Style(L"A_TT", L"simsun.ttf", L"", L"宋体");
        Add_Style(L"c", L"simsun.ttc", L"hz", L"");
        // The index lists what is on disk when it is built, so the files and the support path must
        // be in place before this.
        m_index.Build();
    }
    void TearDown() override {
        // The missing list points at objects that m_styles also holds, so it is only emptied;
        // deleting through both lists would free a style twice.
        m_missing.RemoveAll();
        Delete_Text_Styles(m_styles);
        m_index.Clear();
        ToolsTest::TearDown();
    }

    static void Add_Style(const wchar_t* name, const wchar_t* font, const wchar_t* big_font,
                          const wchar_t* typeface) {
        AcDbTextStyleTable* table = nullptr;
        ASSERT_EQ(Db()->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbTextStyleTableRecord;
        record->setName(name);
        record->setFileName(font);
        record->setBigFontFileName(big_font);
        record->setFont(typeface, false, false, 134, 2);
        ASSERT_EQ(table->add(record), Acad::eOk);
        record->close();
        table->close();
    }
    // The record's font file, big-font file and typeface.
    static std::string Record_Of(const wchar_t* name) {
        AcDbTextStyleTable* table = nullptr;
        AcDbTextStyleTableRecord* record = nullptr;
        if (Db()->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
            return "";
        table->getAt(name, record, AcDb::kForRead);
        // The table can be closed at once, because the record has been opened on its own and is
        // closed separately below.
        table->close();
        // An unknown style gives an empty string, which differs from the "||" of a record whose
        // three fields are empty.
        if (record == nullptr)
            return "";
        const ACHAR* font = nullptr;
        const ACHAR* big_font = nullptr;
        record->fileName(font);
        record->bigFontFileName(big_font);
        CString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitch = 0;
        record->font(typeface, bold, italic, charset, pitch);
        record->close();
        return CString(font).ToUtf8() + "|" + CString(big_font).ToUtf8() + "|" + typeface.ToUtf8();
    }
    // Looks a style up by its exact name, so Make_Text_Styles must have filled the list first. An
    // unknown name marks the test as failed and gives the first style, so that the caller still
    // has an object to work on.
    Text_Style* Style(const char* name) {
        for (INT_PTR i = 0; i < m_styles.GetSize(); ++i) {
            if (m_styles[i]->Name == CString(name))
                return m_styles[i];
        }
        ADD_FAILURE() << "no style " << name;
        return m_styles[0];
    }

    Font_Index m_index;
    Text_Style_List m_styles;
    Text_Style_List m_missing;
};

TEST(NormaliseFontFileNameTest, ShortAndUnknownEndingsGetShx) {
    // Only .ttf and .shx count as known endings, in any case, so simsun.ttc becomes
    // simsun.ttc.shx. An empty name stays empty, as it means that no file is set.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"txt", "txt.shx"},
        {"abc", "abc.shx"},
        {"simsun.ttf", "simsun.ttf"},
        {"ROMANS.SHX", "ROMANS.SHX"},
        {"simsun.ttc", "simsun.ttc.shx"},
        {"gbcbig", "gbcbig.shx"},
        {".shx", ".shx"},
    };
    for (const auto& [name, normalised] : cases) {
        CString text(name);
        Normalise_Font_File_Name(text);
        EXPECT_EQ(text.ToUtf8(), normalised) << name;
    }
}

TEST_F(FontStylesTest, StylesAreSortedByNameWithTheirMissingFilesMarked) {
    Make_Text_Styles(m_index, m_styles, m_missing);
    std::vector<std::string> rows;
    for (INT_PTR i = 0; i < m_styles.GetSize(); ++i) {
        const Text_Style* s = m_styles[i];
        rows.push_back(s->Name.ToUtf8() + "|" + s->Font_File.ToUtf8() + "|" + s->Stored_Font_File.ToUtf8() +
                       "|" + std::to_string(s->Font_Missing) + "|" + s->Big_Font_File.ToUtf8() + "|" +
                       std::to_string(s->Big_Font_Missing) + "|" + s->Typeface.ToUtf8() + "|" +
                       std::to_string(s->Any_Missing));
    }
    // Standard comes with the new drawing. The order ignores case, so b and c stand before it.
    // Font_File shows romans.shx while Stored_Font_File keeps the record's ROMANS.SHX, and an
    // empty big-font name is not marked missing.
    const std::vector<std::string> expected = {
        "A_TT|simsun.ttf|simsun.ttf|0||0|宋体|0",
        "b|romans.shx|ROMANS.SHX|0|gbcbig.shx|0||0",
        "c|simsun.ttc.shx|simsun.ttc.shx|1|hz.shx|1||1",
        "Standard|txt.shx|txt.shx|0||0||0",
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(m_missing.GetSize(), 1);
    // The same object is expected, not an equal copy, so a change made through one list is seen in
    // the other.
    EXPECT_EQ(m_missing[0], Style("c"));
}

TEST_F(FontStylesTest, OnlyChangedStylesAreWrittenBackWithBothFiles) {
    Make_Text_Styles(m_index, m_styles, m_missing);
    // Differs from the stored name only in case, which does not count as a change, so nothing is
    // written and the result is false.
    Style("b")->Font_File = CString(L"Romans.shx");
    EXPECT_FALSE(Write_Changed_Text_Styles(m_styles));
    Style("c")->Font_File = CString(L"txt.shx");
    EXPECT_TRUE(Write_Changed_Text_Styles(m_styles));
    // The big-font name still lacks its ending, which shows that the record of b was not touched
    // at all.
    EXPECT_EQ(Record_Of(L"b"), "ROMANS.SHX|gbcbig|");
    // Only the font file was changed, but the big-font name is written along with it in its
    // normalised form: hz has become hz.shx.
    EXPECT_EQ(Record_Of(L"c"), "txt.shx|hz.shx|");
}

TEST_F(FontStylesTest, AReplacedTypefaceGivesWayToTheChosenFile) {
    Make_Text_Styles(m_index, m_styles, m_missing);
    Text_Style* style = Style("A_TT");
    style->Font_File = CString(L"txt.shx");
    // Choosing a file for a style with a typeface takes both steps, setting the file and emptying
    // the typeface; the record then holds the file alone.
    style->Typeface.Empty();
    Write_Changed_Text_Styles(m_styles);
    EXPECT_EQ(Record_Of(L"A_TT"), "txt.shx||");
}

TEST_F(FontStylesTest, AnEmptyNameIsPresentAndOthersMustBeFound) {
    // An empty name counts as present, so a style without a big font is not reported as missing
    // one.
    EXPECT_TRUE(Font_File_Present(m_index, CString()));
    EXPECT_TRUE(Font_File_Present(m_index, CString(L"ROMANS.shx")));
    EXPECT_FALSE(Font_File_Present(m_index, CString(L"hz.shx")));
}

} // namespace
