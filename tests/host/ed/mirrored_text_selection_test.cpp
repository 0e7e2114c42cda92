// Mirrored texts are found where the view draws them: a pick or a window on a backwards, upside-down
// or doubly mirrored text, on an attribute mirrored so and on a text in a block inserted mirrored
// finds it; one where the text would stand upright finds nothing; what the view highlights is the
// drawn box. U takes back a command's change of a text's flag, and the text is found where it was.
#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/ed/aced.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/drawn_as_shown.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

AcDbObjectId g_turned; // the text TURNUPRIGHT makes upright

void TurnUpright() {
    AcDbText* text = nullptr;
    if (acdbOpenObject(text, g_turned, AcDb::kForWrite) != Acad::eOk)
        return;
    text->mirrorInX(false);
    text->mirrorInY(false);
    text->close();
}

AcDbText* Flip(const AcGePoint3d& at, int flags) {
    auto* text = new AcDbText(at, L"FLIP", AcDbObjectId::kNull, 10);
    text->mirrorInX((flags & 2) != 0);
    text->mirrorInY((flags & 4) != 0);
    return text;
}

AcDbExtents BoxOf(const AcDbEntity& entity) {
    AcDbExtents box;
    EXPECT_EQ(entity.getGeomExtents(box), Acad::eOk);
    return box;
}

AcGePoint3d Middle(const AcDbExtents& box) {
    return box.minPoint() + (box.maxPoint() - box.minPoint()) / 2;
}

class MirroredTextSelectionTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        AcDbObjectId letters, tagged;
        {
            AcAxDocLock lock(db);
            AcDbBlockTable* table = nullptr;
            ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
            auto* inner = new AcDbBlockTableRecord();
            inner->setName(L"LETTERS");
            ASSERT_EQ(table->add(letters, inner), Acad::eOk);
            AcDbText* text = Flip({0, 0, 0}, 0);
            ASSERT_EQ(inner->appendAcDbEntity(text), Acad::eOk);
            text->close();
            auto* tag = new AcDbBlockTableRecord();
            tag->setName(L"TAGGED");
            ASSERT_EQ(table->add(tagged, tag), Acad::eOk);
            table->close();
            inner->close();
            tag->close();
        }
        for (const int flags : {2, 4, 6}) {
            const AcGePoint3d at(100.0 * (flags / 2 - 1), 100, 0);
            cases.push_back({"text with flags " + std::to_string(flags), Add("text", Flip(at, flags)), at});
        }
        auto* mirrored = new AcDbBlockReference({300, 100, 0}, letters);
        mirrored->setScaleFactors(AcGeScale3d(-1, 1, 1));
        cases.push_back(
            {"text in a block inserted mirrored", Add("mirrored block", mirrored), {300, 100, 0}});
        const AcDbObjectId reference = Add("tagged", new AcDbBlockReference({400, 100, 0}, tagged));
        {
            AcAxDocLock lock(db);
            AcDbBlockReference* opened = nullptr;
            ASSERT_EQ(acdbOpenObject(opened, reference, AcDb::kForWrite), Acad::eOk);
            auto* attribute = new AcDbAttribute({400, 100, 0}, L"FLIP", L"NO");
            attribute->setHeight(10);
            attribute->mirrorInX(true);
            attribute->mirrorInY(true);
            ASSERT_EQ(opened->appendAttribute(attribute), Acad::eOk);
            attribute->close();
            opened->close();
        }
        cases.push_back({"attribute with both flags", reference, {400, 100, 0}});
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(200, 100);
        view.height = 200;
    }

    // The box the view draws for the entity: the corners of its texts' boxes as drawn.
    AcDbExtents DrawnBox(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        host::RecordingWorldDraw drawn;
        host::DrawAsShown(*entity, drawn);
        entity->close();
        AcDbExtents box;
        for (const host::DrawnPrimitive& primitive : drawn.Primitives())
            if (primitive.kind == host::DrawnPrimitive::Kind::Text)
                for (const AcGePoint3d& corner : host::TextBox(primitive))
                    box.addPoint(corner);
        return box;
    }

    struct Case {
        Case(std::string what, AcDbObjectId id, const AcGePoint3d& start)
            : what(std::move(what)), id(id), start(start),
              upright(BoxOf(*std::unique_ptr<AcDbText>(Flip(start, 0)))) {}
        std::string what;
        AcDbObjectId id;
        AcGePoint3d start;   // of the baseline
        AcDbExtents upright; // where the text would stand without its mirroring
    };
    std::vector<Case> cases;
};

TEST_F(MirroredTextSelectionTest, TheViewDrawsTheMirroredBoxAwayFromTheUprightOne) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AcDbExtents drawn = DrawnBox(c.id);
        ASSERT_TRUE(drawn.isValid());
        // Mirrored about the start of the baseline.
        const AcGePoint3d& start = c.start;
        const bool backwards = Middle(drawn).x < start.x, upsideDown = Middle(drawn).y < start.y;
        EXPECT_EQ(backwards, c.what != "text with flags 4");
        EXPECT_EQ(upsideDown, c.what == "text with flags 4" || c.what == "text with flags 6" ||
                                  c.what == "attribute with both flags");
        const double width = c.upright.maxPoint().x - c.upright.minPoint().x;
        EXPECT_NEAR(drawn.maxPoint().x - drawn.minPoint().x, width, 1e-6);
        EXPECT_NEAR(backwards ? drawn.maxPoint().x : drawn.minPoint().x,
                    backwards ? 2 * start.x - c.upright.minPoint().x : c.upright.minPoint().x, 1e-6);
        EXPECT_NEAR(upsideDown ? drawn.minPoint().y : drawn.maxPoint().y,
                    upsideDown ? 2 * start.y - c.upright.maxPoint().y : c.upright.maxPoint().y, 1e-6);
    }
}

TEST_F(MirroredTextSelectionTest, APickOrAWindowFindsTheTextWhereDrawnNotWhereItWouldStandUpright) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AcDbExtents drawn = DrawnBox(c.id);
        const AcGePoint3d there = Middle(drawn), upright = Middle(c.upright);
        CString pick;
        pick.Format(CString("%.6f,%.6f"), there.x, there.y);
        EXPECT_EQ(PickedBy(pick), std::vector<AcDbObjectId>{c.id});
        pick.Format(CString("%.6f,%.6f"), upright.x, upright.y);
        EXPECT_EQ(PickedBy(pick), std::vector<AcDbObjectId>{});
        CString window;
        window.Format(CString("W %f,%f %f,%f"), drawn.minPoint().x - 1, drawn.minPoint().y - 1,
                      drawn.maxPoint().x + 1, drawn.maxPoint().y + 1);
        EXPECT_EQ(PickedBy(window), std::vector<AcDbObjectId>{c.id});
        window.Format(CString("W %f,%f %f,%f"), c.upright.minPoint().x - 1, c.upright.minPoint().y - 1,
                      c.upright.maxPoint().x + 1, c.upright.maxPoint().y + 1);
        EXPECT_EQ(PickedBy(window), std::vector<AcDbObjectId>{});
    }
}

TEST_F(MirroredTextSelectionTest, UndoTakesBackAFlagsChangeAndTheTextIsFoundWhereItWasDrawn) {
    acedRegCmds->addCommand(L"T", L"TURNUPRIGHT", L"TURNUPRIGHT", ACRX_CMD_MODAL, TurnUpright);
    const Case& c = cases[2]; // both flags
    g_turned = c.id;
    const AcGePoint3d drawn = Middle(DrawnBox(c.id)), upright = Middle(c.upright);
    CString atDrawn, atUpright;
    atDrawn.Format(CString("%.6f,%.6f"), drawn.x, drawn.y);
    atUpright.Format(CString("%.6f,%.6f"), upright.x, upright.y);
    EditorTest::Run("TURNUPRIGHT");
    EXPECT_EQ(PickedBy(atUpright), std::vector<AcDbObjectId>{c.id});
    EXPECT_EQ(PickedBy(atDrawn), std::vector<AcDbObjectId>{});
    EditorTest::Run("U");
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, c.id, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(text->isMirroredInX());
    EXPECT_TRUE(text->isMirroredInY());
    text->close();
    EXPECT_EQ(PickedBy(atDrawn), std::vector<AcDbObjectId>{c.id});
    EXPECT_EQ(PickedBy(atUpright), std::vector<AcDbObjectId>{});
}

} // namespace
