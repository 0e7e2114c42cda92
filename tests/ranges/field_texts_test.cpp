// Field texts written back and read again, centring, unusable attributes, and the discovery's
// traversal of the spaces.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/work_budget.h"
#include "ranges/field_texts.h"
#include "ranges/range_ui_link.h"
#include "shell/extents.h"
#include "shell/spaces_entities.h"
#include "shell/viewport_zoom.h"
#include "tests/ranges/frame_sheet_test_host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

AcDbObjectId Block_Named(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(RangesTest::Db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(table->getAt(name, id), Acad::eOk);
    table->close();
    return id;
}

// The first reference of model space to the block.
AcDbObjectId Reference_Of(AcDbObjectId block) {
    for (const AcDbObjectId& id : RangesTest::Model_Ids()) {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        if (reference.openStatus() == Acad::eOk && reference->blockTableRecord() == block)
            return id;
    }
    return AcDbObjectId::kNull;
}

// The texts inside the frame "TK_TEXTS" are read where each reference places them: turned, mirrored
// and scaled alike.
TEST_F(FieldTextsTest, TextsInsideAFrameAreReadWhereverItIsPlaced) {
    Open_Fixture("frame_sheets.dxf");
    const AcDbObjectId frame = Block_Named(L"TK_TEXTS");
    struct Case {
        const char* what;
        AcGePoint3d at;
        double rotation;
        double x_scale, scale;
    };
    const Case cases[] = {
        {"turned a quarter", {300000, 0, 0}, 3.14159265358979323846 / 2, 1, 1},
        {"mirrored", {500000, 0, 0}, 0, -1, 1},
        {"twice the size", {600000, 0, 0}, 0, 2, 2},
    };
    for (const Case& c : cases) {
        auto* reference = new AcDbBlockReference(c.at, frame);
        ASSERT_EQ(reference->setRotation(c.rotation), Acad::eOk);
        ASSERT_EQ(reference->setScaleFactors(AcGeScale3d(c.x_scale, c.scale, c.scale)), Acad::eOk);
        AcDbObjectIdArray ids;
        ids.append(Add_Entity(reference));
        // The fences see what the view shows, as the user sees it.
        Zoom_To_Window(c.at - AcGeVector3d(100000, 100000, 0), c.at + AcGeVector3d(100000, 100000, 0));
        m_set.Remove_All_Sheets();
        m_set.Match_Frames(ids, AcDbObjectId::kNull);
        ASSERT_EQ(m_set.Sheets.GetSize(), 1) << c.what;
        EXPECT_EQ(Sheet(0).Texts[0].ToUtf8(), "结施-01") << c.what;
        EXPECT_EQ(Sheet(0).Texts[2].ToUtf8(), "结构平面图") << c.what;
    }
}

// A frame attached as an external reference (tests/fixtures/make_xref_fixtures.py) is matched by its
// block's name and its fields read from the texts its file holds; a text on a layer the sheet froze
// ("TK_A3|NOTE") is not read there, and is in a sheet that holds no record of that layer.
TEST_F(FieldTextsTest, FieldsOfAFrameAttachedAsAnExternalReferenceReadItsFilesTexts) {
    struct Case {
        const char* drawing;
        std::size_t sheets;
        const char* revision;
    };
    const Case cases[] = {{"xref/sheets/sheet.dxf", 2, ""},
                          {"xref/far/deeper/sheet_far.dxf", 1, "FROZEN-NOTE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        Open_Fixture(c.drawing);
        Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
        m_set.Remove_All_Sheets();
        m_set.Match_Frames(Model_Ids(), AcDbObjectId::kNull);
        ASSERT_EQ(static_cast<std::size_t>(m_set.Sheets.GetSize()), c.sheets);
        for (INT_PTR i = 0; i < m_set.Sheets.GetSize(); ++i) {
            EXPECT_EQ(Sheet(static_cast<int>(i)).Texts[0].ToUtf8(), "图号 XR-01");
            EXPECT_EQ(Sheet(static_cast<int>(i)).Texts[1].ToUtf8(), c.revision);
            EXPECT_EQ(Sheet(static_cast<int>(i)).Texts[2].ToUtf8(), "XREF-TITLE 总平面图");
        }
    }
}

// Block arrays over a field: 300 x 300 copies of a block of 100 lines over the drawing number of a
// title block whose texts are inside it, and 400 x 400 copies (more than an explode makes) of a
// block holding a text, one of which lies in the title field of the frame "TK_DEF". Each field
// reads the text it shows; no copy of an array is made.
TEST_F(FieldTextsTest, FieldsUnderBlockArraysReadTheTextsTheyShow) {
    Open_Fixture("frame_sheets.dxf");
    std::vector<AcDbEntity*> strokes;
    for (int k = 0; k < 100; ++k)
        strokes.push_back(new AcDbLine(AcGePoint3d(0, k * 0.03, 0), AcGePoint3d(20, k * 0.03, 0)));
    const AcDbObjectId hatching = Add_Block(L"STROKES", strokes);
    // The frame goes after the array, so that the fences through its fields meet the array first.
    Add_Entity(
        new AcDbMInsertBlock(AcGePoint3d(33000, -199000, 0), hatching, 300, 300, 8000.0 / 300, 1000.0 / 300));
    const AcDbObjectId texts =
        Add_Entity(new AcDbBlockReference(AcGePoint3d(0, -200000, 0), Block_Named(L"TK_TEXTS")));
    const AcDbObjectId label =
        Add_Block(L"LABEL", {new AcDbText(AcGePoint3d(0, 0, 0), L"阵列标题", AcDbObjectId::kNull, 350)});
    Add_Entity(new AcDbMInsertBlock(AcGePoint3d(133500, -46500, 0), label, 400, 400, 10000, 10000));
    const AcDbObjectId definition = Reference_Of(Block_Named(L"TK_DEF"));
    struct Case {
        const char* what;
        AcDbObjectId frame;
        int record;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {"the drawing number under 90,000 copies of 100 lines", texts, 1, 1, "结施-01"},
        {"the title under 90,000 copies of 100 lines", texts, 1, 3, "结构平面图"},
        {"a title drawn by one of 160,000 copies", definition, 2, 3, "阵列标题"},
    };
    Zoom_To_Window(AcGePoint3d(-10000, -210000, 0), AcGePoint3d(150000, 0, 0));
    for (const Case& c : cases) {
        AcDbObjectIdArray sources;
        EXPECT_EQ(Read_Field_Text(g_TK_Library.Records[c.record], c.frame, c.kind, sources).ToUtf8(), c.text)
            << c.what;
    }
    EXPECT_FALSE(Take_Field_Read_Stop());
}

// 100 x 100 copies of a block holding the letter "W", every copy in the title field of the frame
// "TK_DEF", would give a field text of 50,000 characters, one letter per copy: it keeps at most 1,000,
// whole letters and joiners, and the command line says so.
TEST_F(FieldTextsTest, AFieldTextReadFromAnArrayIsBoundedInLengthAndSaysSo) {
    Open_Fixture("frame_sheets.dxf");
    const AcDbObjectId letter =
        Add_Block(L"LETTER", {new AcDbText(AcGePoint3d(0, 0, 0), L"W", AcDbObjectId::kNull, 350)});
    Add_Entity(new AcDbMInsertBlock(AcGePoint3d(134000, -46500, 0), letter, 100, 100, 10, 10));
    Zoom_To_Window(AcGePoint3d(90000, -60000, 0), AcGePoint3d(150000, -10000, 0));
    m_host->commandLine().Clear();
    AcDbObjectIdArray sources;
    const std::uint64_t before = host::WorkSpent();
    const std::string text =
        Read_Field_Text(g_TK_Library.Records[2], Reference_Of(Block_Named(L"TK_DEF")), 3, sources).ToUtf8();
    // The walk ends at the first text past the length kept: the read costs less than visiting a
    // quarter of the array's 10,000 copies.
    EXPECT_LT(host::WorkSpent() - before, 10'000 / 4 * host::kVisitWork);
    EXPECT_LE(text.size(), 1000u);
    EXPECT_GT(text.size(), 900u);
    EXPECT_EQ(text.rfind("W[++}W", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.back(), 'W');
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find(
                  "图块“LETTER”在字段范围内的文字超过 1000 个字符，字段文字只取了前 1000 个字符。"),
              std::string::npos)
        << m_host->commandLine().Text().ToUtf8();
    EXPECT_FALSE(Take_Field_Read_Stop());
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
