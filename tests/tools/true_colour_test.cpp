// True colours to index colours: the inline codes of multiline texts, and the conversion of
// objects, the block definitions they use (nested and cyclic ones each once) and their layers.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/layer_table.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"
#include "tools/true_colour.h"

#include <memory>

namespace {

TEST(TrueColourCodesTest, OnlyUnescapedTrueColourCodesGo) {
    struct Case {
        const char* contents;
        const char* stripped;
        bool removed;
    };
    // A code goes when an unescaped \c is followed by at least one digit and then directly by a
    // semicolon. Capital \C is an index colour and stays. Backslashes pair up from the left: two
    // before c255; are an escaped backslash and plain text, while with three the first two are the
    // escape and the third starts a real code, leaving the pair and x.
    const Case cases[] = {
        {"{\\c16711680;Red} text", "{Red} text", true},
        {"\\C1;Red", "\\C1;Red", false},
        {"\\c255", "\\c255", false},
        {"\\c255 hello\\C1;x", "\\c255 hello\\C1;x", false},
        {"\\\\c255;x", "\\\\c255;x", false},
        {"\\\\\\c255;x", "\\\\x", true},
        {"a\\c1;b\\c22;c\\P\\c333;d", "abc\\Pd", true},
        {"\\c;x", "\\c;x", false},
        {"\\c12", "\\c12", false},
        {"tail\\", "tail\\", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        CString contents(c.contents);
        // The result tells whether anything was removed, and the text is changed in place; without
        // a match it must come back unaltered.
        EXPECT_EQ(Strip_True_Colour_Codes(contents), c.removed) << c.contents;
        EXPECT_EQ(contents.ToUtf8(), c.stripped) << c.contents;
    }
}

AcCmColor True_Colour(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    AcCmColor colour;
    colour.setRGB(red, green, blue);
    return colour;
}

class ColourConversionTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        int existed = 0;
        m_layer = Toolkit_Layers::Find_Or_Create_Layer(CString("TRUE"), existed);
        AcDbObjectPointer<AcDbLayerTableRecord> layer(m_layer, AcDb::kForWrite);
        // 250,0,0 is close to index colour 1 (255,0,0) but not equal to it, so the expected index
        // 1 needs a nearest match.
        layer->setColor(True_Colour(250, 0, 0));
        // Locked on purpose: the conversion has to unlock the layer for its work, and the lock
        // must be there again afterwards.
        layer->setIsLocked(true);
    }

    AcDbObjectId Add_Block(const wchar_t* name) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(name);
        AcDbObjectId id;
        table->add(id, block);
        block->close();
        table->close();
        return id;
    }
    // Closes the entity once the block owns it, so callers go on with the id and must not use the
    // pointer again.
    static AcDbObjectId Append(AcDbObjectId owner, AcDbEntity* entity) {
        AcDbObjectPointer<AcDbBlockTableRecord> block(owner, AcDb::kForWrite);
        AcDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        return id;
    }
    // Returns the entity it was given, so that a new object can be coloured and appended in one
    // expression.
    static AcDbEntity* Coloured(AcDbEntity* entity, const AcCmColor& colour) {
        entity->setColor(colour);
        return entity;
    }
    // A colour that is still true gives a word instead of a number, so a missed conversion shows
    // plainly in the failure. Index 256 means by layer and 0 by block.
    static std::string Colour_Of(AcDbObjectId id) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        const AcCmColor colour = entity->color();
        return colour.isByColor() ? "true colour" : std::to_string(colour.colorIndex());
    }

    AcDbObjectId m_layer;
};

TEST_F(ColourConversionTest, ObjectsBlocksAndLayersGetIndexColours) {
    const AcDbObjectId inner = Add_Block(L"INNER");
    const AcDbObjectId outer = Add_Block(L"OUTER");
    const AcDbObjectId loop = Add_Block(L"LOOP");
    // The circle is not picked itself and no picked reference names INNER; it is reached through
    // OUTER, and again through LOOP.
    const AcDbObjectId circle =
        Append(inner, Coloured(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5),
                               True_Colour(0, 0, 255)));
    Append(outer, new AcDbBlockReference(AcGePoint3d(0, 0, 0), inner));
    // A definition that holds a reference of itself, and one more reference of the inner block.
    Append(loop, new AcDbBlockReference(AcGePoint3d(1, 0, 0), loop));
    Append(loop, new AcDbBlockReference(AcGePoint3d(2, 0, 0), inner));
    const AcDbObjectId model = Db()->modelSpaceId();
    const AcDbObjectId line = Append(
        model, Coloured(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0)), True_Colour(255, 0, 0)));
    auto* by_layer = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 9, 0));
    // Has no colour of its own, so its look comes from the layer's true colour.
    by_layer->setLayer(m_layer);
    const AcDbObjectId on_layer = Append(model, by_layer);
    auto* index_five = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9, 0, 0));
    index_five->setColorIndex(5);
    const AcDbObjectId five = Append(model, index_five);
    auto* block_coloured = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    block_coloured->setColorIndex(0);
    const AcDbObjectId by_block = Append(model, block_coloured);
    auto* mtext = new AcDbMText;
    mtext->setContents(L"{\\c16711680;Red} text");
    const AcDbObjectId text = Append(model, mtext);
    AcDbObjectIdArray picked;
    for (const AcDbObjectId& id : {line, on_layer, five, by_block, text,
                                   Append(model, new AcDbBlockReference(AcGePoint3d(0, 0, 0), outer)),
                                   Append(model, new AcDbBlockReference(AcGePoint3d(0, 0, 0), loop))})
        picked.append(id);

    {
        // The conversion lives in this block alone. The layer is unlocked inside it and must be
        // locked again once it has ended, so the checks on results wait until after the brace.
        Colour_Conversion conversion;
        // Must come before the conversion, since one of the picked lines lies on the locked layer.
        conversion.Unlock_Locked_Layers();
        EXPECT_FALSE(Toolkit_Layers::Get_Layer_State(m_layer, kLayer_Locked));
        conversion.Convert_Objects(picked);
    }
    EXPECT_EQ(Colour_Of(line), "1");
    // The line stays by layer and its layer takes the index colour instead, so later changes to
    // the layer still reach the line. By block and existing index colours are left alone in the
    // same way.
    EXPECT_EQ(Colour_Of(on_layer), "256");
    EXPECT_EQ(Colour_Of(five), "5");
    EXPECT_EQ(Colour_Of(by_block), "0");
    // Pure blue is index 5, which shows that the walk went down into nested definitions; that the
    // test ends at all shows that LOOP's reference to itself does not trap it.
    EXPECT_EQ(Colour_Of(circle), "5");
    AcDbObjectPointer<AcDbMText> converted(text, AcDb::kForRead);
    EXPECT_EQ(CString(converted->contentsConst()).ToUtf8(), "{Red} text");
    AcDbObjectPointer<AcDbLayerTableRecord> layer(m_layer, AcDb::kForRead);
    // The layer was never picked; it is converted because a picked line lies on it.
    EXPECT_FALSE(layer->color().isByColor());
    EXPECT_EQ(layer->color().colorIndex(), 1);
    EXPECT_TRUE(layer->isLocked());
}

} // namespace
