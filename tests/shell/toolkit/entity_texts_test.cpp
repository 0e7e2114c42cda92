// Reading texts of every kind, and writing attribute values by tag.

#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/text.h"
#include "shell/entity_texts.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

namespace {

using EntityTextsTest = ToolkitTest;

// Holds one answer of Read_Entity_Text: the kind it returns and both strings it fills. The strings
// are kept as UTF-8 so that tests can compare them with plain literals.
struct Read {
    int kind;
    std::string text;
    std::string second;
};

Read Read_Text(const AcDbEntity* entity) {
    // Both outputs start as "stale", so a reader that returns without writing one of them fails
    // the comparisons with an empty string below.
    CString text("stale"), second("stale");
    const int kind = Toolkit_Entity_Texts::Read_Entity_Text(entity, text, second);
    return {kind, text.ToUtf8(), second.ToUtf8()};
}

// Goes through model space in order and gives the first entity whose class has this DXF name, or
// the null id when there is none. Each entity is open for reading only during its own turn of the
// loop.
AcDbObjectId First_Of(const char* dxf_class_name) {
    for (const AcDbObjectId& id : ToolkitTest::Model_Ids()) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (CString(entity->isA()->dxfName()) == CString(dxf_class_name))
            return id;
    }
    return AcDbObjectId::kNull;
}

// A custom text of another application, as the host reads it: a proxy with the texts it draws.
std::unique_ptr<AcDbProxyEntity> Custom_Text(const wchar_t* dxf_name,
                                             std::vector<AcDbProxyEntity::GraphicsText> texts) {
    // The proxy stays outside any drawing. The caller owns it and must keep it alive while
    // Read_Text uses the raw pointer.
    auto proxy = std::make_unique<AcDbProxyEntity>();
    proxy->setOriginalClass(dxf_name, dxf_name, L"TArch");
    proxy->setGraphicsTexts(std::move(texts));
    return proxy;
}

AcDbProxyEntity::GraphicsText Piece(const char* text, double x, double y) {
    AcDbProxyEntity::GraphicsText piece;
    piece.text = CString(text);
    piece.position = AcGePoint3d(x, y, 0);
    // Pieces share one height, so in the cases below a shift of 10 in y is two text heights and a
    // shift of 0 leaves them on one line.
    piece.height = 5.0;
    return piece;
}

TEST_F(EntityTextsTest, TextsAndMultilineTextsReadBackAsStored) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbEntityPointer text(First_Of("TEXT"), AcDb::kForRead);
    const Read single = Read_Text(text);
    EXPECT_EQ(single.kind, kText_Single);
    // A plain TEXT keeps its "^C" in the first string and leaves the second empty. Custom texts
    // differ: they drop the "^C" from the first string and keep it in the second.
    EXPECT_EQ(single.text, "图号^C01");
    EXPECT_EQ(single.second, "");
    AcDbEntityPointer mtext(First_Of("MTEXT"), AcDb::kForRead);
    const Read multiline = Read_Text(mtext);
    EXPECT_EQ(multiline.kind, kText_Multiline);
    // The contents come back with their format codes in place: the font group in braces, \P for a
    // paragraph break and \C1 for a colour. Nothing is reduced to plain text here.
    EXPECT_EQ(multiline.text, "{\\fSimSun|b0|i0|c134;标题}\\P第二行\\P\\C1;红色");
    EXPECT_EQ(multiline.second, "");
}

TEST_F(EntityTextsTest, CustomTextsJoinTheirPiecesWithoutCaretC) {
    New_Drawing();
    struct Case {
        const wchar_t* dxf_name;
        std::vector<AcDbProxyEntity::GraphicsText> pieces;
        Read expected;
    };
    // In the first case "A^C" and "B" join to "AB" as the text and "A^CB" as the second string.
    // Pieces at one height join directly, while a lower piece starts a new paragraph with \P in a
    // multiline kind. In the single-line IAEC_TEXT case the lower "Y" is simply appended, giving
    // "XY". The lower-case tch_mtext shows that the class name is matched without regard to case.
    const Case cases[] = {
        {L"TCH_TEXT", {Piece("A^C", 0, 0), Piece("B", 20, 0)}, {kText_Custom_Single, "AB", "A^CB"}},
        {L"tch_mtext", {Piece("甲", 0, 0), Piece("乙", 20, 0)}, {kText_Custom_Multiline, "甲乙", "甲乙"}},
        {L"TCH_MTEXT",
         {Piece("甲", 0, 10), Piece("乙", 0, 0)},
         {kText_Custom_Multiline, "甲\\P乙", "甲\\P乙"}},
        {L"IAEC_TEXT", {Piece("X", 0, 0), Piece("Y", 0, -10)}, {kText_Custom_Single, "XY", "XY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.dxf_name).ToUtf8());
        const auto proxy = Custom_Text(c.dxf_name, c.pieces);
        const Read read = Read_Text(proxy.get());
        EXPECT_EQ(read.kind, c.expected.kind);
        EXPECT_EQ(read.text, c.expected.text);
        EXPECT_EQ(read.second, c.expected.second);
    }
}

TEST_F(EntityTextsTest, OtherEntitiesAnswerNothing) {
    New_Drawing();
    // The line lives on the stack and belongs to no database, so reading must work from the object
    // alone. Both strings must come back emptied although they went in as "stale".
    const AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    const Read read = Read_Text(&line);
    EXPECT_EQ(read.kind, kText_None);
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(read.second, "");
    // This proxy also draws a text, yet its kind is kText_None: the class name decides, not the
    // presence of drawn texts.
    const auto other = Custom_Text(L"TCH_DIMENSION", {Piece("3000", 0, 0)});
    EXPECT_EQ(Read_Text(other.get()).kind, kText_None);
    // A null pointer gives an empty optional, which callers can tell apart from a text that is an
    // empty string.
    EXPECT_FALSE(Get_Text_String(nullptr).has_value());
    const AcDbText text(AcGePoint3d(0, 0, 0), L"值");
    EXPECT_EQ(Get_Text_String(&text).value_or(CString("none")).ToUtf8(), "值");
}

TEST_F(EntityTextsTest, AttributesAreSetByTagWithoutRegardToCase) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbObjectIdArray references;
    for (const AcDbObjectId& id : Model_Ids()) {
        CString name;
        // The name lookup serves as the filter: it returns false for ids that are not block
        // references, so the fixture's other entities stay out of the list.
        if (Toolkit_Spaces_Entities::Block_Reference_Name(id, name))
            references.append(id);
    }
    ASSERT_EQ(references.length(), 2);
    // A third id, the first entity of model space, follows the two references. The loop below
    // reads indexes 0 and 1, so this one merely has to pass through the call.
    references.append(Model_Ids()[0]);
    Toolkit_Entity_Texts::Set_Attributes_By_Tag(references, CString("drawing_no"), CString("新图号"));
    for (int i = 0; i < 2; ++i) {
        AcDbObjectPointer<AcDbBlockReference> reference(references[i], AcDb::kForRead);
        std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
            // Attributes with other tags are checked too: they must still hold the fixture's
            // value. A write that ignored the tag would fail here, as would one that missed
            // DRAWING_NO because the tag was passed in lower case.
            const std::string expected =
                CString(attribute->tagConst()) == CString("DRAWING_NO") ? "新图号" : "2024.05.10";
            EXPECT_EQ(CString(attribute->textStringConst()).ToUtf8(), expected);
        }
    }
}

} // namespace
