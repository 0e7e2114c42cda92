// Texts are found where the view draws their letters: a pick anywhere on a text's box (its middle,
// its last letter) finds a single-line text, a multiline text, an attribute's reference and a
// reference whose block holds a text; a pick beside the box finds nothing; a crossing window inside
// a text selects it, a window around it too. Boxes are measured in the fonts the texts are drawn in.
#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/text.h"
#include "host/db/text_style_table.h"
#include "host/ed/aced.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/drawn_as_shown.h"

#include <string>
#include <vector>

namespace {

class TextSelectionTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // A style as Chinese drawings have it: SHX fonts with a big font, narrow characters.
        AcDbObjectId narrow;
        {
            AcAxDocLock lock(db);
            AcDbTextStyleTable* table = nullptr;
            ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
            auto* style = new AcDbTextStyleTableRecord();
            style->setName(L"HZ");
            style->setFileName(L"txt.shx");
            style->setBigFontFileName(L"gbcbig.shx");
            style->setXScale(0.7);
            ASSERT_EQ(table->add(narrow, style), Acad::eOk);
            style->close();
            table->close();
        }
        latin =
            Add("latin", new AcDbText(AcGePoint3d(0, 100, 0), L"ABCDEFGHIJKLMNOP", AcDbObjectId::kNull, 10));
        auto* chinese = new AcDbText(AcGePoint3d(0, 60, 0), L"说明：本图尺寸以毫米计（1）", narrow, 10);
        chinese->setWidthFactor(0.7);
        this->chinese = Add("chinese", chinese);
        auto* mtext = new AcDbMText();
        mtext->setLocation(AcGePoint3d(0, 30, 0));
        mtext->setTextHeight(10);
        mtext->setContents(L"{\\fSimSun|b0;设计说明}\\P1. 墙体厚度 240");
        this->mtext = Add("mtext", mtext);
        // A block holding a text, inserted with an attribute below it.
        AcDbObjectId block;
        {
            AcAxDocLock lock(db);
            AcDbBlockTable* table = nullptr;
            ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
            auto* record = new AcDbBlockTableRecord();
            record->setName(L"TB");
            ASSERT_EQ(table->add(block, record), Acad::eOk);
            table->close();
            auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"BLOCKTEXT", AcDbObjectId::kNull, 10);
            ASSERT_EQ(record->appendAcDbEntity(text), Acad::eOk);
            text->close();
            record->close();
        }
        insert = Add("insert", new AcDbBlockReference(AcGePoint3d(250, 100, 0), block));
        AcAxDocLock lock(db);
        AcDbBlockReference* reference = nullptr;
        ASSERT_EQ(acdbOpenObject(reference, insert, AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute(AcGePoint3d(250, 70, 0), L"图号ABC-01", L"NO");
        attribute->setHeight(10);
        ASSERT_EQ(reference->appendAttribute(attribute), Acad::eOk);
        attribute->close();
        reference->close();
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(200, 60);
        view.height = 200;
    }

    // The box a text's drawing covers: lower left and upper right (unrotated texts).
    std::pair<AcGePoint3d, AcGePoint3d> Box(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbExtents box;
        EXPECT_EQ(entity->getGeomExtents(box), Acad::eOk);
        entity->close();
        return {box.minPoint(), box.maxPoint()};
    }
    // The classes of what PICKONE selects from the answer.
    std::vector<std::string> Classes(const CString& answer) {
        std::vector<std::string> found;
        for (const AcDbObjectId& id : PickedBy(answer)) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            found.push_back(CString(entity->isA()->name()).ToUtf8());
            entity->close();
        }
        return found;
    }
    // What one pick at the point selects.
    std::vector<std::string> Pick(const AcGePoint3d& at) {
        CString point;
        point.Format(CString("%.6f,%.6f"), at.x, at.y);
        return Classes(point);
    }

    AcDbObjectId latin, chinese, mtext, insert;
};

TEST_F(TextSelectionTest, APickOnTheMiddleOrTheLastLetterOfATextFindsIt) {
    const auto [latinLow, latinHigh] = Box(latin);
    const auto [chineseLow, chineseHigh] = Box(chinese);
    const auto [insertLow, insertHigh] = Box(insert);
    // The multiline text's first line ("设计说明" in the serif face \f chose) as the view lays it out.
    AcDbMText* multiline = nullptr;
    ASSERT_EQ(acdbOpenObject(multiline, mtext, AcDb::kForRead), Acad::eOk);
    const std::vector<host::ent::PlacedSpan> spans =
        host::ent::LayOutMText(*multiline, host::ent::MTextBaseFormat(*multiline));
    const AcGePoint3d location = multiline->location();
    multiline->close();
    ASSERT_GE(spans.size(), 2u);
    const double firstLine =
        host::text::MeasureText(spans[0].span.format.font, spans[0].span.text).advance * 10;
    const double middleY = (latinLow.y + latinHigh.y) / 2;
    const double chineseY = (chineseLow.y + chineseHigh.y) / 2;
    struct Case {
        const char* what;
        AcGePoint3d at;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"latin middle", {(latinLow.x + latinHigh.x) / 2, middleY, 0}, {"AcDbText"}},
        {"latin last letter", {latinHigh.x - 3, middleY, 0}, {"AcDbText"}},
        {"right of the latin text", {latinHigh.x + 3, middleY, 0}, {}},
        {"above the latin text", {(latinLow.x + latinHigh.x) / 2, latinHigh.y + 3, 0}, {}},
        {"chinese middle", {(chineseLow.x + chineseHigh.x) / 2, chineseY, 0}, {"AcDbText"}},
        {"chinese last letter", {chineseHigh.x - 2, chineseY, 0}, {"AcDbText"}},
        {"multiline first line's last letter",
         {location.x + firstLine - 4, location.y + spans[0].y + 4, 0},
         {"AcDbMText"}},
        {"multiline second line", {location.x + 20, location.y + spans[1].y + 4, 0}, {"AcDbMText"}},
        {"the block's text", {275, 105, 0}, {"AcDbBlockReference"}},
        {"the attribute's last letter", {insertHigh.x - 3, 75, 0}, {"AcDbBlockReference"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(c.at), c.found) << c.what << " at " << c.at.x << "," << c.at.y;
}

TEST_F(TextSelectionTest, AWindowAroundATextOrACrossingInsideItSelectsIt) {
    const auto [low, high] = Box(chinese);
    const double midX = (low.x + high.x) / 2, midY = (low.y + high.y) / 2;
    struct Case {
        std::string script;
        std::vector<std::string> found;
    };
    CString inside, around, half;
    inside.Format(CString("C %f,%f %f,%f"), midX - 2, midY - 1, midX + 2, midY + 1);
    around.Format(CString("W %f,%f %f,%f"), low.x - 1, low.y - 1, high.x + 1, high.y + 1);
    half.Format(CString("W %f,%f %f,%f"), low.x - 1, low.y - 1, midX, high.y + 1);
    const Case cases[] = {
        {inside.ToUtf8(), {"AcDbText"}}, {around.ToUtf8(), {"AcDbText"}}, {half.ToUtf8(), {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Classes(CString::FromUtf8(c.script)), c.found) << c.script;
}

TEST_F(TextSelectionTest, ATextIsMeasuredInTheFontItIsDrawnIn) {
    // The box a text draws is its measured box, not an estimate from its length: the Chinese text's
    // characters are about an em wide each, and the multiline text's spans are measured in their
    // own fonts.
    for (AcDbObjectId id : {latin, chinese}) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        host::RecordingWorldDraw drawn;
        host::DrawAsShown(*entity, drawn);
        AcDbExtents box;
        ASSERT_EQ(entity->getGeomExtents(box), Acad::eOk);
        entity->close();
        ASSERT_EQ(drawn.Primitives().size(), 1u);
        const std::array<AcGePoint3d, 4> corners = host::TextBox(drawn.Primitives()[0]);
        EXPECT_NEAR(corners[0].x, box.minPoint().x, 1e-9);
        EXPECT_NEAR(corners[0].y, box.minPoint().y, 1e-9);
        EXPECT_NEAR(corners[2].x, box.maxPoint().x, 1e-9);
        EXPECT_NEAR(corners[2].y, box.maxPoint().y, 1e-9);
    }
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, mtext, AcDb::kForRead), Acad::eOk);
    host::RecordingWorldDraw drawn;
    host::DrawAsShown(*entity, drawn);
    entity->close();
    ASSERT_EQ(drawn.Primitives().size(), 2u);
    ASSERT_NE(drawn.Primitives()[0].font, nullptr);
    EXPECT_EQ(drawn.Primitives()[0].font->typeface, u"SimSun");
}

} // namespace
