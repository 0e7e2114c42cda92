// The text brush's pieces: separators, the single-line form and preview, and the attributes of a
// block reference under a position, read and written.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"
#include "tools/text_brush.h"

#include <memory>
#include <vector>

namespace {

TEST(TextBrushTextsTest, SeparatorsGoOnlyWhereTheyAreMissing) {
    // A blank is added when the text is not empty and does not already end in one, so joining
    // never doubles a blank or starts an empty text with one.
    const std::pair<const char*, const char*> blanks[] = {{"A", "A "}, {"A ", "A "}, {"", ""}, {"中", "中 "}};
    for (const auto& [text, expected] : blanks) {
        CString value(text);
        Add_Blank_Separator(value);
        EXPECT_EQ(value.ToUtf8(), expected) << text;
    }
    // Either a closing \P or a closing line feed counts as a paragraph end already there, and an
    // empty text stays empty.
    const std::pair<const char*, const char*> paragraphs[] = {
        {"A", "A\\P"}, {"A\\P", "A\\P"}, {"A\n", "A\n"}, {"", ""}, {"A\\", "A\\\\P"}};
    for (const auto& [text, expected] : paragraphs) {
        CString value(text);
        Add_Paragraph_Separator(value);
        EXPECT_EQ(value.ToUtf8(), expected) << text;
    }
}

TEST(TextBrushTextsTest, TheSingleLineFormAndThePreview) {
    struct Case {
        const char* source;
        const char* single_line;
        const char* preview;
    };
    // Paragraph codes and line feeds both turn into one blank, and blanks at the ends are trimmed,
    // so a \P at either end vanishes. The preview keeps four characters and adds dots when there
    // are more: "L1 L2" has five and gives "L1 L...", while "ABCD" stays whole. The Chinese row
    // shows that characters are counted, not UTF-8 bytes.
    const Case cases[] = {
        {"ABCDE", "ABCDE", "ABCD..."},   {"ABCD", "ABCD", "ABCD"},
        {"L1\\PL2", "L1 L2", "L1 L..."}, {" L1\nL2 ", "L1 L2", "L1 L..."},
        {"\\P图号\\P", "图号", "图号"},  {"设计说明书", "设计说明书", "设计说明..."},
    };
    for (const Case& c : cases) {
        const CString single = Single_Line_Form(CString(c.source));
        EXPECT_EQ(single.ToUtf8(), c.single_line) << c.source;
        // The preview is made from the single-line form, not from the source, so no paragraph code
        // can take up its four characters.
        EXPECT_EQ(Source_Preview(single).ToUtf8(), c.preview) << c.source;
    }
    // A source of blanks alone counts as empty; blanks around real text do no harm.
    EXPECT_FALSE(Is_Usable_Source(CString("   ")));
    EXPECT_FALSE(Is_Usable_Source(CString("")));
    EXPECT_TRUE(Is_Usable_Source(CString(" x ")));
}

// A reference of a 100 x 40 block with attributes placed in its area.
class TextBrushAttributesTest : public ToolkitTest {
protected:
    // Builds the layer, the block, its reference and then the attributes, in that order, because
    // each step needs the id or the open object of the one before.
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        int existed = 0;
        m_frozen = Toolkit_Layers::Find_Or_Create_Layer(CString("FROZEN"), existed);
        Toolkit_Layers::Set_Layer_State(m_frozen, kLayer_Frozen, true);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(L"TB");
        AcDbObjectId block_id;
        table->add(block_id, block);
        auto* outline = new AcDbPolyline;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 40.0}, {0.0, 40.0}})
            outline->addVertexAt(outline->numVerts(), AcGePoint2d(x, y));
        outline->setClosed(true);
        block->appendAcDbEntity(outline);
        outline->close();
        block->close();
        table->close();
        // Inserted at the origin without scale or rotation, so block coordinates and drawing
        // coordinates are the same in the tests.
        auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), block_id);
        AcDbBlockTableRecord* space = Toolkit_Spaces_Entities::Open_Model_Space(Db(), true);
        // The reference joins model space before it gets attributes, so they become database
        // objects that are closed, not deleted, and can later be opened by id.
        ASSERT_EQ(space->appendAcDbEntity(m_reference, reference.get()), Acad::eOk);
        space->close();
        // Five attributes share the point 10, 10, so their order matters: the invisible, the
        // frozen and the empty one come before NO, and a lookup that failed to skip them would
        // return the wrong text.
        Add_Attribute(reference.get(), "HIDDEN", "invisible", 10, 10, false, true);
        Add_Attribute(reference.get(), "COLD", "on a frozen layer", 10, 10, true, false);
        Add_Attribute(reference.get(), "EMPTY", "", 10, 10, false, false);
        Add_Attribute(reference.get(), "NO", "A-01", 10, 10, false, false);
        Add_Attribute(reference.get(), "NO2", "A-02", 10, 10, false, false);
        Add_Attribute(reference.get(), "TITLE", "总图", 60, 10, false, false);
        // Hangs from its top left corner: from y = 25 down to about 14.
        auto* multiline = new AcDbAttribute(AcGePoint3d(10, 25, 0), L"", L"NOTE");
        multiline->setHeight(4);
        multiline->convertIntoMTextAttribute();
        // The contents hold a colour code in braces and a \P, so that reading can be seen to drop
        // the formatting and keep the paragraph break.
        multiline->setTextString(L"{\\C1;第一行}\\P第二行");
        multiline->updateMTextAttribute();
        reference->appendAttribute(multiline);
        multiline->close();
        // The database owns the reference since the append, so the smart pointer must let go of it
        // here; otherwise it would delete an object of the database.
        reference.release()->close();
        // Runs last, when the FROZEN layer exists and is already frozen.
        Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    }

    // The reference must be open for write. An attribute that is not meant to be frozen keeps its
    // default layer, and after the append it is closed because the database owns it.
    void Add_Attribute(AcDbBlockReference* reference, const char* tag, const char* text, double x, double y,
                       bool frozen, bool invisible) {
        auto* attribute = new AcDbAttribute(AcGePoint3d(x, y, 0), CString(text), CString(tag));
        attribute->setHeight(5);
        if (frozen)
            attribute->setLayer(m_frozen);
        attribute->setInvisible(invisible);
        reference->appendAttribute(attribute);
        attribute->close();
    }

    std::string Text_At(double x, double y) {
        AcDbObjectPointer<AcDbBlockReference> reference(m_reference, AcDb::kForRead);
        return Attribute_Text_Under(reference.object(), AcGePoint2d(x, y)).ToUtf8();
    }

    // Both forms of the source are handed over, and the kind of attribute found decides which is
    // used: ordinary ones take the single-line form, the multiline one takes the paragraphs.
    void Write_At(double x, double y, const char* multi_line, const char* single_line, bool append) {
        AcDbObjectPointer<AcDbBlockReference> reference(m_reference, AcDb::kForWrite);
        Write_Attributes_Under(reference.object(), AcGePoint2d(x, y), CString(multi_line),
                               CString(single_line), append);
    }

    // Tag and text (the multiline attribute's contents) of every attribute, in order.
    std::vector<std::string> Attributes() {
        std::vector<std::string> rows;
        AcDbObjectPointer<AcDbBlockReference> reference(m_reference, AcDb::kForRead);
        // The caller owns the iterator, hence the smart pointer.
        std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
            CString text(attribute->textStringConst());
            if (attribute->isMTextAttribute()) {
                // The multiline object is a copy that the caller must delete. Its contents still
                // carry the format codes, which lets the write test see that they survive.
                std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
                text = CString(mtext->contentsConst());
            }
            rows.push_back(CString(attribute->tagConst()).ToUtf8() + "=" + text.ToUtf8());
        }
        return rows;
    }

    AcDbObjectId m_reference;
    AcDbObjectId m_frozen;
};

// The point 12, 11 lies in the box of the attributes at 10, 10 and below the multiline one, which
// ends near y = 14; 12, 20 lies above the ordinary texts of height 5 and meets the multiline one
// alone. The point 90, 35 is inside the block's outline but on no attribute, so it gives an empty
// text just as a point outside does.
TEST_F(TextBrushAttributesTest, TheFirstUsableAttributeUnderThePositionGivesTheText) {
    EXPECT_EQ(Text_At(12, 11), "A-01");
    EXPECT_EQ(Text_At(62, 11), "总图");
    EXPECT_EQ(Text_At(12, 20), "第一行\\P第二行");
    EXPECT_EQ(Text_At(90, 35), "");
    EXPECT_EQ(Text_At(-50, -50), "");
}

TEST_F(TextBrushAttributesTest, EveryUsableAttributeUnderThePositionIsWritten) {
    // Reading stops at the first usable attribute, but writing reaches NO and NO2 alike. Without
    // append the old text is replaced.
    Write_At(12, 11, "L1\\PL2", "L1 L2", false);
    // Appending puts a paragraph separator between old and new: the old contents, then \P, then
    // L1\PL2. The colour code of the old text stays.
    Write_At(12, 20, "L1\\PL2", "L1 L2", true);
    // On an ordinary attribute the separator is a blank, so 总图 and X give "总图 X".
    Write_At(62, 11, "X", "X", true);
    // The empty attribute has no extents that could hold the position.
    const std::vector<std::string> expected = {"HIDDEN=invisible",
                                               "COLD=on a frozen layer",
                                               "EMPTY=",
                                               "NO=L1 L2",
                                               "NO2=L1 L2",
                                               "TITLE=总图 X",
                                               "NOTE={\\C1;第一行}\\P第二行\\PL1\\PL2"};
    EXPECT_EQ(Attributes(), expected);
}

} // namespace
