// Draw order: the sort-entities table of a space, the DRAWORDER command and what follows it (rank,
// selection order, display recording).

#include "drawing_fixture.h"

#include "host/db/dictionary.h"
#include "host/db/sortents_table.h"
#include "host/ed/aced.h"
#include "host/ed/selection_query.h"

#include <algorithm>
#include <iterator>

namespace {

// The four circles share one centre and differ only in radius, 1 to 4 for a to d, so a radius read
// back from the display recording identifies its circle. They are appended in name order, which is
// also the draw order until something is moved.
class DrawOrderTest : public DrawingTest {
protected:
    // The base SetUp has to run first, because it creates the drawing and sets the db that Circle
    // appends to.
    void SetUp() override {
        DrawingTest::SetUp();
        a = Circle("a", 1.0);
        b = Circle("b", 2.0);
        c = Circle("c", 3.0);
        d = Circle("d", 4.0);
    }
    AcDbObjectId Circle(const std::string& name, double radius) {
        return Add(name, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, radius));
    }
    // An id that was not given a name by Add comes out as an empty string, since operator[]
    // inserts missing keys.
    std::vector<std::string> NamesOf(const std::vector<AcDbObjectId>& ids) {
        std::vector<std::string> result;
        for (AcDbObjectId id : ids)
            result.push_back(names[id]);
        return result;
    }
    std::vector<std::string> DrawOrder() { return NamesOf(host::EntitiesInDrawOrder(db->modelSpaceId())); }
    // Circles of the display recording by their radius.
    std::vector<std::string> Displayed() {
        std::vector<std::string> result;
        // Radius 3 gives 'a' + 3 - 1 = 'c'. The result keeps the order in which the primitives
        // were recorded.
        for (const host::DrawnPrimitive& p : m_host->displayGraphics().Primitives())
            if (p.kind == host::DrawnPrimitive::Kind::Circle)
                result.push_back(std::string(1, static_cast<char>('a' + static_cast<int>(p.radius) - 1)));
        return result;
    }
    // The last argument of OpenSortentsTable asks for the table to be created if it is absent, so
    // even a refused move leaves a table behind. The table is closed whether or not the move
    // worked, before the lock is released.
    Acad::ErrorStatus Move(const std::vector<AcDbObjectId>& ids, bool toTop) {
        AcAxDocLock lock(db);
        AcDbSortentsTable* table = nullptr;
        Acad::ErrorStatus es = host::OpenSortentsTable(db->modelSpaceId(), table, AcDb::kForWrite, true);
        if (es != Acad::eOk)
            return es;
        AcDbObjectIdArray array;
        for (AcDbObjectId id : ids)
            array.append(id);
        es = toTop ? table->moveToTop(array) : table->moveToBottom(array);
        table->close();
        return es;
    }

    AcDbObjectId a, b, c, d;
};

using Order = std::vector<std::string>;

TEST_F(DrawOrderTest, TableIsKeptInTheSpaceExtensionDictionary) {
    AcDbSortentsTable* table = nullptr;
    // Without the create flag a space whose order was never changed has no table to open, and the
    // draw order is then the order of appending.
    EXPECT_EQ(host::OpenSortentsTable(db->modelSpaceId(), table, AcDb::kForRead), Acad::eKeyNotFound);
    EXPECT_EQ(DrawOrder(), (Order{"a", "b", "c", "d"}));
    ASSERT_EQ(Move({c}, false), Acad::eOk);

    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId()), Acad::eOk);
    AcDbDictionary* extension = nullptr;
    ASSERT_EQ(acdbOpenObject(extension, space->extensionDictionary()), Acad::eOk);
    AcDbObjectId tableId;
    EXPECT_EQ(extension->getAt(L"ACAD_SORTENTS", tableId), Acad::eOk);
    extension->close();
    space->close();
    ASSERT_EQ(acdbOpenObject(table, tableId), Acad::eOk);
    EXPECT_EQ(table->blockId(), db->modelSpaceId());
    AcDbObjectIdArray full;
    EXPECT_EQ(table->getFullDrawOrder(full), Acad::eOk);
    EXPECT_EQ(NamesOf(std::vector<AcDbObjectId>(full.begin(), full.end())), (Order{"c", "a", "b", "d"}));
    // Starts false so that the EXPECT_TRUE below can only pass if the call wrote the answer.
    bool before = false;
    EXPECT_EQ(table->firstEntityIsDrawnBeforeSecond(c, a, before), Acad::eOk);
    EXPECT_TRUE(before);
    table->close();
}

TEST_F(DrawOrderTest, MovesKeepTheMovedEntitiesInTheirOrder) {
    struct Case {
        std::vector<AcDbObjectId> ids;
        bool toTop;
        Order expected;
    };
    // Each case starts from the order the one before it left. Moving {d, b} to the bottom of a b c
    // d gives b d a c: b stays before d as in the drawing, whatever the order of the list. An
    // empty list succeeds and changes nothing.
    const Case cases[] = {
        {{d, b}, false, {"b", "d", "a", "c"}},
        {{b, a}, true, {"d", "c", "b", "a"}},
        {{c}, false, {"c", "d", "b", "a"}},
        {{}, true, {"c", "d", "b", "a"}},
    };
    for (const Case& test : cases) {
        ASSERT_EQ(Move(test.ids, test.toTop), Acad::eOk);
        EXPECT_EQ(DrawOrder(), test.expected);
    }
    // Entities appended later are drawn on top; erased ones drop out.
    AcDbObjectId e = Circle("e", 5.0);
    {
        AcAxDocLock lock(db);
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, d, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
    }
    // From c d b a, erasing d leaves c b a, and e goes on the end although no move ever recorded
    // it.
    EXPECT_EQ(DrawOrder(), (Order{"c", "b", "a", "e"}));
    // A lower rank means drawn earlier, hence further back.
    EXPECT_LT(host::DrawRank(a), host::DrawRank(e));
    EXPECT_LT(host::DrawRank(c), host::DrawRank(b));
}

TEST_F(DrawOrderTest, SomeEntitiesSortIntoTheFullDrawOrder) {
    const AcDbObjectId e = Circle("e", 5.0);
    // Takes the expected result from the full order by filtering it, then compares it with what
    // SortIntoDrawOrder makes of the reversed subset. An empty subset stands for the whole space,
    // whose reversal is the exact opposite of the draw order.
    const auto check = [&](const std::vector<std::vector<AcDbObjectId>>& subsets) {
        const std::vector<AcDbObjectId> full = host::EntitiesInDrawOrder(db->modelSpaceId());
        for (std::vector<AcDbObjectId> some : subsets) {
            if (some.empty())
                some = full;
            std::vector<AcDbObjectId> sorted(some.rbegin(), some.rend());
            host::SortIntoDrawOrder(db->modelSpaceId(), sorted);
            std::vector<AcDbObjectId> expected;
            std::copy_if(full.begin(), full.end(), std::back_inserter(expected), [&](AcDbObjectId id) {
                return std::find(some.begin(), some.end(), id) != some.end();
            });
            EXPECT_EQ(NamesOf(sorted), NamesOf(expected));
        }
    };
    // The steps build on each other: a b c d e, then c e a b d, then c e b d a, then c d a e b.
    const struct {
        std::vector<AcDbObjectId> moved;
        bool toTop;
    } steps[] = {{{}, false}, {{c, e}, false}, {{a}, true}, {{e, b}, true}};
    for (const auto& step : steps) {
        // The first step must not call Move, which would create the table; its check covers a
        // space that has none.
        if (!step.moved.empty()) {
            ASSERT_EQ(Move(step.moved, step.toTop), Acad::eOk);
        }
        check({{e, d, a}, {b, e}, {}});
    }
    // Appended after the table was last changed: after the recorded ones.
    const AcDbObjectId f = Circle("f", 6.0);
    check({{f, e, d}, {f, a}, {}});
}

TEST_F(DrawOrderTest, RefusesEntitiesOfAnotherSpaceAndClosedTables) {
    AcDbObjectId paperLine;
    {
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        ASSERT_EQ(paper->appendAcDbEntity(paperLine, line), Acad::eOk);
        line->close();
        paper->close();
    }
    // One id from another space, or a null id, makes the whole call fail, so a is not moved
    // either.
    EXPECT_EQ(Move({a, paperLine}, true), Acad::eInvalidInput);
    EXPECT_EQ(Move({AcDbObjectId::kNull}, true), Acad::eInvalidInput);
    EXPECT_EQ(DrawOrder(), (Order{"a", "b", "c", "d"}));

    AcDbSortentsTable* table = nullptr;
    // Opens without the create flag because the refused moves above already created the table.
    ASSERT_EQ(host::OpenSortentsTable(db->modelSpaceId(), table, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray ids;
    ids.append(a);
    EXPECT_EQ(table->moveToTop(ids), Acad::eNotOpenForWrite);
    table->close();
    EXPECT_EQ(host::OpenSortentsTable(a, table, AcDb::kForRead), Acad::eInvalidInput);
}

void RunDrawOrderItems();
// A command function takes no arguments, so the test hands over the entities and the option
// through these globals before it runs MOVEORDER.
AcDbObjectIdArray g_moved;
const wchar_t* g_option = L"B";

void RunDrawOrderItems() {
    ads_name ss = {0, 0};
    for (AcDbObjectId id : g_moved) {
        ads_name ent;
        acdbGetAdsName(ent, id);
        // While ss is still zero the null set argument makes acedSSAdd start a new set; after that
        // each entity joins the existing one.
        acedSSAdd(ent, ss[0] == 0 ? nullptr : ss, ss);
    }
    // The set answers the selection prompt, the empty string ends the selection and g_option
    // answers the prompt for the placement.
    acedCommandS(RTSTR, L"draworder", RTPICKS, ss, RTSTR, L"", RTSTR, g_option, RTNONE);
    acedSSFree(ss);
}

TEST_F(DrawOrderTest, CommandFromItemsReordersDisplaySelectionAndRank) {
    m_host->commands().addCommand(L"TEST", L"MOVEORDER", L"MOVEORDER", ACRX_CMD_MODAL, &RunDrawOrderItems);
    struct Case {
        std::vector<AcDbObjectId> ids;
        const wchar_t* option;
        Order expected;
    };
    // The cases accumulate. In the last one {a, c} goes to the front of c a b d and gives b d c a,
    // because c was drawn before a.
    const Case cases[] = {
        {{c, d}, L"B", {"c", "d", "a", "b"}},
        {{d}, L"F", {"c", "a", "b", "d"}},
        {{a, c}, L"F", {"b", "d", "c", "a"}},
    };
    for (const Case& test : cases) {
        g_moved.setLogicalLength(0);
        for (AcDbObjectId id : test.ids)
            g_moved.append(id);
        g_option = test.option;
        Run("MOVEORDER\n");
        EXPECT_EQ(DrawOrder(), test.expected);
        EXPECT_EQ(Displayed(), test.expected);
        ads_name ss;
        // The window encloses even the largest circle, which reaches from 1 to 9 on both axes, so
        // the set holds all four.
        const ads_point p1 = {-10, -10, 0}, p2 = {20, 20, 0};
        ASSERT_EQ(acedSSGet(L"W", p1, p2, nullptr, ss), RTNORM);
        EXPECT_EQ(Names(ss), test.expected);
        acedSSFree(ss);
    }
}

TEST_F(DrawOrderTest, TypedCommandDefaultsToBack) {
    // L selects the last entity, d, and the blank line ends the selection. As d is already on top,
    // F leaves the order as it was.
    Run("draworder\nL\n\nF\n");
    EXPECT_EQ(DrawOrder(), (Order{"a", "b", "c", "d"}));
    // Here the option prompt gets a bare Enter, and d goes to the back.
    Run("draworder\nL\n\n\n");
    EXPECT_EQ(DrawOrder(), (Order{"d", "a", "b", "c"}));
    Run("REGEN\n");
    EXPECT_EQ(Displayed(), (Order{"d", "a", "b", "c"}));
}

} // namespace
