// Field texts written back and read again, centring, unusable attributes, and the discovery's
// traversal of the spaces.

#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "ranges/field_texts.h"
#include "ranges/range_ui_link.h"
#include "shell/extents.h"
#include "tests/ranges/frame_sheet_test_host.h"

namespace {

using FieldTextsTest = FrameSheetTest;

enum { kPlain = 0, kTexts = 4, kDefinition = 5 };

CString Reread(Plot_Drawing2& sheet, int kind) {
    AcDbObjectIdArray sources;
    return Read_Field_Text(sheet.Record, sheet.Frame_Reference, kind, sources);
}

TEST_F(FieldTextsTest, AnEditedFieldReadsBackExactly) {
    Find_All();
    Plot_Drawing2& plain = Sheet(kPlain);
    const struct {
        int kind;
        const char* text;
    } edits[] = {
        {1, "建施-99"},          // an attribute
        {3, "新标题[++}第二行"}, // joined from two texts: the first takes it, the other is emptied
        {5, "甲{乙}\\丙[++}丁"}, // a multiline text: braces, a backslash and a line break
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.kind);
        ASSERT_TRUE(plain.Write_Field_Text(edit.kind, CString(edit.text)));
        EXPECT_EQ(Reread(plain, edit.kind).ToUtf8(), edit.text);
        EXPECT_EQ(plain.Texts[edit.kind - 1].ToUtf8(), edit.text);
    }
    AcDbObjectPointer<AcDbText> second(plain.Sources[2][1], AcDb::kForRead);
    ASSERT_EQ(second.openStatus(), Acad::eOk);
    EXPECT_TRUE(CString(second->textStringConst()).IsEmpty());
}

// Percent codes read as the characters the sheet shows (%%c Ø, %%d °, %%p ±, %%% %, %%nnn the
// character of that number, %%u and %%o nothing), in single-line and multiline texts alike, so the
// names made from the fields are what the user sees on the sheet.
TEST_F(FieldTextsTest, PercentCodesReadAsTheCharactersTheSheetShows) {
    Find_All();
    const struct {
        int kind;
        const char* stored;
        const char* read;
    } cases[] = {
        {1, "%%c100%%d管道", "Ø100°管道"}, // an attribute
        {3, "%%uB%%u%%o1%%o", "B1"},       // a single-line text
        {5, "%%p5%%%%%065\\x", "±5%A\\x"}, // a multiline text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Sheet(kPlain).Write_Field_Text(c.kind, CString(c.stored)));
        EXPECT_EQ(Reread(Sheet(kPlain), c.kind).ToUtf8(), c.read);
    }
    m_set.Remove_All_Sheets();
    m_set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
    EXPECT_EQ(Sheet(kPlain).Texts[0].ToUtf8(), "Ø100°管道");
    EXPECT_EQ(Sheet(kPlain).File_Name_By_Rule.Left(8).ToUtf8(), "Ø100°管道_");
}

TEST_F(FieldTextsTest, FieldsWithoutAWritableSourceRefuseTheEdit) {
    Find_All();
    EXPECT_FALSE(Sheet(kTexts).Write_Field_Text(1, CString("X")));
    EXPECT_FALSE(Sheet(kPlain).Write_Field_Text(6, CString("X")));
    EXPECT_FALSE(Sheet(kPlain).Write_Field_Text(0, CString("X")));
    EXPECT_FALSE(Sheet(kPlain).Write_Field_Text(7, CString("X")));
    ASSERT_TRUE(Sheet(kDefinition).Write_Field_Text(1, CString("NUMBER")));
    EXPECT_EQ(Reread(Sheet(kDefinition), 1).ToUtf8(), "NUMBER");
}

TEST_F(FieldTextsTest, CentringMovesTheTitleIntoTheMiddleOfItsRangeOnce) {
    g_TK_Library.Centre_Fields[2] = 1;
    Find_All();
    Plot_Drawing2& plain = Sheet(kPlain);
    ASSERT_EQ(plain.Sources[2].length(), 2);
    AcDbExtents box = Ids_Extents(plain.Sources[2]);
    // Range C of the plain frame, shrunk by 5 %: 33400..40600 x 3100..4900.
    EXPECT_NEAR((box.minPoint().x + box.maxPoint().x) / 2, 37000, 1e-6);
    EXPECT_NEAR((box.minPoint().y + box.maxPoint().y) / 2, 4000, 1e-6);
    plain.Read_Fields();
    const AcDbExtents again = Ids_Extents(plain.Sources[2]);
    EXPECT_NEAR(again.minPoint().x, box.minPoint().x, 1e-6);
    EXPECT_NEAR(again.minPoint().y, box.minPoint().y, 1e-6);
    // A rewritten text keeps its own centre.
    const AcDbExtents before = Id_Extents(plain.Sources[2][0]);
    ASSERT_TRUE(plain.Write_Field_Text(3, CString("短")));
    box = Id_Extents(plain.Sources[2][0]);
    EXPECT_NEAR(box.minPoint().x + box.maxPoint().x, before.minPoint().x + before.maxPoint().x, 1e-6);
    EXPECT_NEAR(box.minPoint().y + box.maxPoint().y, before.minPoint().y + before.maxPoint().y, 1e-6);
    EXPECT_LT(box.maxPoint().x - box.minPoint().x, before.maxPoint().x - before.minPoint().x);
}

TEST_F(FieldTextsTest, InvisibleAttributesAreNotRead) {
    Open_Fixture("frame_sheets.dxf");
    const AcDbObjectId frame = Model_Ids()[0];
    {
        AcDbObjectPointer<AcDbBlockReference> reference(frame, AcDb::kForRead);
        std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
        walk->start();
        AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForWrite);
        ASSERT_EQ(attribute.openStatus(), Acad::eOk);
        attribute->setVisibility(AcDb::kInvisible);
    }
    AcDbObjectIdArray sources;
    EXPECT_EQ(Read_Field_Text(g_TK_Library.Records[0], frame, 1, sources).ToUtf8(), "");
    EXPECT_EQ(Read_Field_Text(g_TK_Library.Records[0], frame, 2, sources).ToUtf8(), "A");
}

class First_Row_Ui : public Range_Ui_Link {
public:
    int Choose_Option(const CString& title, const CStringArray& items, int, int current) override {
        Title = title;
        Items = static_cast<int>(items.GetSize());
        Current = current;
        return Answer;
    }
    void Open_Progress_Window_Max(const CString&, int, int) override {}
    void Step_Progress_Window() override {}
    void Close_Progress_Window() override {}
    CString Title;
    int Items = 0;
    int Current = -2;
    int Answer = 0;
};

TEST_F(FieldTextsTest, EnterTraversesTheChosenSpaces) {
    Open_Fixture("frame_sheets.dxf");
    First_Row_Ui ui;
    Set_Range_Ui(&ui);
    Answer("\n");
    EXPECT_TRUE(m_set.Find_Sheets());
    Set_Range_Ui(nullptr);
    EXPECT_EQ(ui.Title, CString("自动遍历"));
    EXPECT_EQ(ui.Items, 3);
    EXPECT_EQ(ui.Current, 0);
    ASSERT_EQ(m_set.Sheets.GetSize(), 7);
    for (INT_PTR i = 0; i < m_set.Sheets.GetSize(); ++i) {
        EXPECT_EQ(m_set.Sheets[i]->Number, i + 1);
        EXPECT_EQ(m_set.Sheets[i]->Space, Db()->modelSpaceId());
    }
    // The layouts hold no frame.
    ui.Answer = 1;
    Set_Range_Ui(&ui);
    Answer("\n");
    EXPECT_FALSE(m_set.Find_Sheets());
    Set_Range_Ui(nullptr);
    EXPECT_TRUE(m_set.Sheets.IsEmpty());
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("未选择到图框！！！"), std::string::npos);
    EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty());
}

} // namespace
