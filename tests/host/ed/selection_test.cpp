#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/ed/aced.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/selection_among.h"
#include "host/ed/user_break.h"
#include "tests/host/db/dxf/round_trip_support.h"
#include "tests/support/small_work_bound.h"

#include <map>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// A filter chain of (code, text) items, as acutBuildList makes it.
resbuf* Filter(std::initializer_list<std::pair<int, const ACHAR*>> items) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const auto& [code, text] : items) {
        *tail = acutNewRb(code);
        (*tail)->resval.rstring = acutNewString(text);
        tail = &(*tail)->rbnext;
    }
    return head;
}

void FreeFilter(resbuf* chain) {
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        delete[] rb->resval.rstring;
        rb->resval.rstring = nullptr;
    }
    acutRelRb(chain);
}

// Lines around a 100 x 100 area (all inside the default view), on visible, off and frozen layers.
class SelectionTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        AddLayer("OFF", true, false);
        AddLayer("ICE", false, true);
        Line("inside", 10, 10, 20, 20);
        Line("diagonal", 0, 50, 50, 0);
        Line("across", -10, 30, 110, 30);
        Add("ring", new AcDbCircle(AcGePoint3d(80, 80, 0), AcGeVector3d(0, 0, 1), 5));
        Line("hidden", 12, 12, 18, 18, "OFF");
        Line("frozen", 14, 12, 16, 18, "ICE");
        Line("far", 5000, 5000, 5010, 5010);
    }
    List Select(const char* mode, const AcGePoint3d& a, const AcGePoint3d& b,
                const resbuf* filter = nullptr) {
        ads_name ss;
        const double p1[3] = {a.x, a.y, a.z};
        const double p2[3] = {b.x, b.y, b.z};
        if (acedSSGet(CString(mode), p1, p2, filter, ss) != RTNORM)
            return {"<none>"};
        List found = Names(ss);
        acedSSFree(ss);
        return found;
    }
};

TEST_F(SelectionTest, WindowAndCrossingSeeOnlyWhatTheViewShows) {
    struct Case {
        const char* mode;
        AcGePoint3d a, b;
        List expected;
    };
    const Case cases[] = {
        {"W", {5, 5, 0}, {25, 25, 0}, {"inside"}},
        {"C", {5, 5, 0}, {25, 25, 0}, {"inside", "diagonal"}},
        {"C", {30, 5, 0}, {35, 10, 0}, {"<none>"}},
        {"C", {40, 40, 0}, {60, 60, 0}, {"<none>"}},
        {"W", {-20, -20, 0}, {120, 120, 0}, {"inside", "diagonal", "across", "ring"}},
        {"C", {4000, 4000, 0}, {6000, 6000, 0}, {"<none>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(c.mode, c.a, c.b), c.expected) << c.mode << " " << c.a.x << "," << c.a.y;
}

TEST_F(SelectionTest, AllTakesOffFrozenAndOutOfViewEntities) {
    EXPECT_EQ(Select("X", {}, {}), (List{"inside", "diagonal", "across", "ring", "hidden", "frozen", "far"}));
}

TEST_F(SelectionTest, FiltersByTypeLayerAndOrGroups) {
    struct Case {
        resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {Filter({{0, L"circle"}}), {"ring"}},
        {Filter({{0, L"Text,CIRCLE"}}), {"ring"}},
        {Filter({{0, L"l*"}, {8, L"off,ice"}}), {"hidden", "frozen"}},
        {Filter({{-4, L"<or"}, {0, L"CIRCLE"}, {8, L"ICE"}, {-4, L"or>"}}), {"ring", "frozen"}},
        {Filter({{-4, L"<not"}, {0, L"LINE"}, {-4, L"not>"}}), {"ring"}},
        {Filter({{0, L"INSERT"}}), {"<none>"}},
        {Filter({{-4, L"<or"}, {0, L"LINE"}}), {"<none>"}},
        {Filter({{-4, L"or>"}}), {"<none>"}},
        {Filter({{999, L"x"}}), {"<none>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Select("X", {}, {}, c.filter), c.expected);
        FreeFilter(c.filter);
    }
}

TEST_F(SelectionTest, FenceSelectsWhatItCrosses) {
    const double a[3] = {0, 40, 0}, b[3] = {100, 40, 0}, c[3] = {80, 90, 0};
    resbuf* fence = acutBuildList(RT3DPOINT, a, RT3DPOINT, b, RT3DPOINT, c, RTNONE);
    ads_name ss;
    ASSERT_EQ(acedSSGet(L"F", fence, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(Names(ss), (List{"diagonal", "ring"}));
    acutRelRb(fence);
}

// A circle and an arc of radius 0 (as a drawing may hold them) draw nothing, as the plot draws
// them, so no window or crossing finds them; selecting all takes them, and their extents are their
// centre.
TEST_F(SelectionTest, CurvesOfRadiusZeroDrawNothingAndAreNotPicked) {
    auto* dot = new AcDbCircle(AcGePoint3d(40, 60, 0), AcGeVector3d::kZAxis, 1);
    auto* point = new AcDbArc(AcGePoint3d(60, 60, 0), 1, 0, 1);
    ASSERT_EQ(dot->setRadiusAsRead(0), Acad::eOk);
    ASSERT_EQ(point->setRadiusAsRead(0), Acad::eOk);
    for (AcDbEntity* entity : {static_cast<AcDbEntity*>(dot), static_cast<AcDbEntity*>(point)}) {
        host::RecordingWorldDraw drawn;
        EXPECT_TRUE(entity->worldDraw(&drawn));
        EXPECT_TRUE(drawn.Primitives().empty());
        AcDbExtents box;
        ASSERT_EQ(entity->getGeomExtents(box), Acad::eOk);
        EXPECT_TRUE(box.minPoint().isEqualTo(box.maxPoint()));
    }
    Add("dot", dot);
    Add("point", point);
    EXPECT_EQ(Select("W", {35, 55, 0}, {65, 65, 0}), List{"<none>"});
    EXPECT_EQ(Select("C", {35, 55, 0}, {65, 65, 0}), List{"<none>"});
    const List all = Select("X", {}, {});
    EXPECT_EQ(List(all.end() - 2, all.end()), (List{"dot", "point"}));
}

TEST_F(SelectionTest, FenceAmongSelectsWhatTheFenceSelectsAmongTheEntitiesGiven) {
    std::map<std::string, AcDbObjectId> ids;
    for (const auto& [id, name] : names)
        ids[name] = id;
    const double a[3] = {0, 40, 0}, b[3] = {100, 40, 0}, c[3] = {80, 90, 0};
    resbuf* fence = acutBuildList(RT3DPOINT, a, RT3DPOINT, b, RT3DPOINT, c, RTNONE);
    resbuf* circles = Filter({{0, L"circle"}});
    struct Case {
        List among;
        const resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {{"inside", "diagonal", "across", "ring", "hidden", "frozen", "far"}, nullptr, {"diagonal", "ring"}},
        // Found in the order acedSSGet gives, whatever the order given.
        {{"ring", "far", "diagonal", "inside"}, nullptr, {"diagonal", "ring"}},
        {{"ring", "ring"}, nullptr, {"ring"}},
        {{"inside", "across", "far"}, nullptr, {"<none>"}},
        {{"hidden", "frozen", "diagonal"}, nullptr, {"diagonal"}},
        {{"inside", "diagonal", "across", "ring"}, circles, {"ring"}},
    };
    for (const Case& k : cases) {
        std::vector<AcDbObjectId> among;
        for (const std::string& name : k.among)
            among.push_back(ids[name]);
        AcDbObjectIdArray found;
        List selected;
        if (host::SelectFenceAmong(among, fence, k.filter, found) != RTNORM)
            selected.push_back("<none>");
        for (const AcDbObjectId& id : found)
            selected.push_back(names[id]);
        EXPECT_EQ(selected, k.expected) << k.among.size();
    }
    // Given every entity, it is the fence.
    ads_name ss;
    ASSERT_EQ(acedSSGet(L"F", fence, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(Names(ss), (List{"diagonal", "ring"}));
    acedSSFree(ss);
    FreeFilter(circles);
    acutRelRb(fence);
}

// A reference to a block nesting 100,000 lines, five levels of ten references each: a window that
// holds all it may draw takes it at its first piece, a window it leaves and a crossing test what it
// draws piece by piece, the crossing stopping at its first piece inside, and Esc pressed while a
// window is tested cancels the selection.
TEST_F(SelectionTest, AReferenceNestingManyLinesIsTestedAsItIsDrawnAndEscStopsIt) {
    AcDbObjectId inner;
    {
        AcAxDocLock lock(db);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        for (int level = 0; level <= 5; ++level) {
            auto* block = new AcDbBlockTableRecord();
            block->setName(CString(("FAN" + std::to_string(level)).c_str()));
            AcDbObjectId id;
            ASSERT_EQ(table->add(id, block), Acad::eOk);
            if (level == 0) {
                auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.5, 0, 0));
                ASSERT_EQ(block->appendAcDbEntity(line), Acad::eOk);
                line->close();
            } else {
                // Each level ten copies of the one below, one unit apart: 45.5 units wide at the top.
                for (int k = 0; k < 10; ++k) {
                    auto* reference = new AcDbBlockReference(AcGePoint3d(k, 0, 0), inner);
                    ASSERT_EQ(block->appendAcDbEntity(reference), Acad::eOk);
                    reference->close();
                }
            }
            block->close();
            inner = id;
        }
        table->close();
    }
    Add("fan", new AcDbBlockReference(AcGePoint3d(0, 95, 0), inner));
    EXPECT_EQ(Select("C", {-1, 94, 0}, {0.2, 96, 0}), (List{"fan"}));
    EXPECT_EQ(Select("W", {-1, 94, 0}, {99, 96, 0}), (List{"fan"}));
    EXPECT_EQ(Select("W", {-1, 94, 0}, {45, 96, 0}), (List{"<none>"}));
    // Esc, pressed while the window is tested (its last lines leave it), cancels the selection.
    host::SetUserBreakPump([this] { m_host->keys().Press(VK_ESCAPE, 0x1B); });
    ads_name ss;
    const double p1[3] = {-1, 94, 0}, p2[3] = {45, 96, 0};
    EXPECT_EQ(acedSSGet(L"W", p1, p2, nullptr, ss), RTCAN);
    host::SetUserBreakPump(nullptr);
    EXPECT_EQ(acedUsrBrk(), 0);
    EXPECT_EQ(Select("W", {-1, 94, 0}, {99, 96, 0}), (List{"fan"}));
}

// Block arrays of a block of 1,000 lines: 60 x 60 copies a unit apart, 400 x 300 copies scaled to
// a twentieth (beyond the copies an explode makes), and 32,767 x 32,767 copies of a block whose
// line is on a layer that is off. A pick, a crossing or a window looks at the copies that can meet
// it, each as it is drawn, and none of a block that shows nothing; ERASE takes a whole array.
TEST_F(SelectionTest, BlockArraysOfAnySizeArePickedCrossedAndErasedCopyByCopy) {
    AcDbObjectId cell, unseen;
    {
        AcAxDocLock lock(db);
        cell = dxf_test::AddBlock(*db, L"CELL");
        for (int k = 0; k < 1000; ++k)
            dxf_test::Append(cell,
                             new AcDbLine(AcGePoint3d(0, k * 0.0009, 0), AcGePoint3d(0.9, k * 0.0009, 0)));
        unseen = dxf_test::AddBlock(*db, L"UNSEEN");
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0));
        ASSERT_EQ(line->setLayer(L"OFF"), Acad::eOk);
        dxf_test::Append(unseen, line);
    }
    Add("sixty", new AcDbMInsertBlock(AcGePoint3d(1000, 1000, 0), cell, 60, 60, 1, 1));
    auto* wide = new AcDbMInsertBlock(AcGePoint3d(1070, 1070, 0), cell, 400, 300, 0.05, 0.05);
    ASSERT_EQ(wide->setScaleFactors(AcGeScale3d(0.05)), Acad::eOk);
    Add("wide", wide);
    Add("unseen", new AcDbMInsertBlock(AcGePoint3d(1000, 1062, 0), unseen, 32767, 32767, 0.001, 0.0002));
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d(1045, 1045);
    view.height = 100;
    struct Case {
        const char* mode;
        AcGePoint3d a, b;
        List expected;
    };
    const Case cases[] = {
        {"C", {1000.1, 1000.1, 0}, {1000.2, 1000.2, 0}, {"sixty"}},
        {"C", {1059.1, 1059.1, 0}, {1059.2, 1059.2, 0}, {"sixty"}},
        {"C", {1030.92, 1030.1, 0}, {1030.98, 1030.2, 0}, {"<none>"}},
        {"C", {1070.01, 1070.01, 0}, {1070.02, 1070.02, 0}, {"wide"}},
        {"C", {1089.96, 1084.96, 0}, {1089.97, 1084.97, 0}, {"wide"}},
        {"C", {1089.996, 1070.01, 0}, {1089.999, 1070.02, 0}, {"<none>"}},
        {"C", {1001, 1062.5, 0}, {1030, 1068, 0}, {"<none>"}},
        {"W", {999, 999, 0}, {1061, 1061, 0}, {"sixty"}},
        {"W", {999, 999, 0}, {1059.5, 1061, 0}, {"<none>"}},
        {"W", {1069, 1069, 0}, {1091, 1086, 0}, {"wide"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(c.mode, c.a, c.b), c.expected) << c.mode << " " << c.a.x << "," << c.a.y;
    // Picks on a copy of each array, one in the middle of the big one.
    for (const char* point : {"1030.45,1030.45", "1080.0225,1077.5225"})
        EXPECT_EQ(PickedBy(CString(point)).size(), 1u) << point;
    Run("ERASE\nC\n1089.96,1084.96\n1089.97,1084.97\n\n");
    EXPECT_EQ(Select("C", {1069, 1069, 0}, {1091, 1086, 0}), (List{"<none>"}));
    EXPECT_EQ(Select("C", {999, 999, 0}, {1091, 1086, 0}), (List{"sixty"}));
}

// A block array of 32,767 x 32,767 copies, 100 apart, of a block holding 32,767 x 32,767 copies,
// 0.003 apart, of a line of no length, which no fence meets and the first billion of which lie in
// the window: far more copies than a selection looks at must be seen to tell. Each test ends at
// its work bound (small here) and says so on the command line; the fence takes the array, the
// cautious answer for what may meet it, and the window does not, since it takes only what it saw
// wholly inside; no selection then waits for the array.
TEST_F(SelectionTest, ASelectionCutShortAtItsWorkBoundSaysSoAndAnswersCautiously) {
    {
        AcAxDocLock lock(db);
        const AcDbObjectId dot = dxf_test::AddBlock(*db, L"DOT");
        dxf_test::Append(dot, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)));
        const AcDbObjectId field = dxf_test::AddBlock(*db, L"FIELD");
        dxf_test::Append(field, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), dot, 32767, 32767, 0.003, 0.003));
        Add("nest", new AcDbMInsertBlock(AcGePoint3d(1000, 1000, 0), field, 32767, 32767, 100, 100));
    }
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d(1050, 1050);
    view.height = 100;
    const quorlin::test::SmallWorkBound bound(5'000'000);
    const auto count = [&](const std::string& told) {
        const std::string text = m_host->commandLine().Text().ToUtf8();
        std::size_t found = 0;
        for (std::size_t at = text.find(told); at != std::string::npos; at = text.find(told, at + 1))
            ++found;
        return found;
    };
    const std::string tooLarge = "块阵列“FIELD”（32767 × 32767 个副本）过大，未能逐个副本检查，";
    m_host->commandLine().Clear();
    EXPECT_EQ(Select("W", {990, 990, 0}, {1110, 1110, 0}), List{"<none>"});
    EXPECT_EQ(count(tooLarge + "未选中。"), 1u);
    const double a[3] = {1001.0001, 1001.0001, 0}, b[3] = {1090.0001, 1040.0001, 0};
    resbuf* fence = acutBuildList(RT3DPOINT, a, RT3DPOINT, b, RTNONE);
    ads_name ss;
    ASSERT_EQ(acedSSGet(L"F", fence, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(Names(ss), List{"nest"});
    EXPECT_EQ(count(tooLarge + "已按选中处理。"), 1u);
    acedSSFree(ss);
    acutRelRb(fence);
}

// Six copies, 100 apart, of a block holding 1,000 x 1,000 copies of a line of no length, and a fence
// of six segments, each across one copy: each segment's walk visits a million copies, within the
// bound (small here), but the six together go past it, so the fence gives up on the array, says so
// and takes it: one bound holds for the whole fence.
TEST_F(SelectionTest, AFenceBoundsItsWorkOverAllItsSegments) {
    {
        AcAxDocLock lock(db);
        const AcDbObjectId dot = dxf_test::AddBlock(*db, L"DOT");
        dxf_test::Append(dot, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)));
        const AcDbObjectId field = dxf_test::AddBlock(*db, L"FIELD");
        dxf_test::Append(field, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), dot, 1000, 1000, 0.09, 0.09));
        Add("six", new AcDbMInsertBlock(AcGePoint3d(2000, 0, 0), field, 6, 1, 100, 100));
    }
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d(2300, 50);
    view.height = 400;
    view.width = 800;
    // Each segment runs half a spacing above the diagonal of the copies, so it meets none of them.
    std::vector<double> points;
    for (int k = 0; k < 6; ++k)
        for (const double along : {1.0001, 88.9999})
            points.insert(points.end(), {2000 + 100 * k + along, along + 0.045, 0});
    const auto fenceOf = [&points](std::size_t count) {
        resbuf* fence = nullptr;
        resbuf** tail = &fence;
        for (std::size_t i = 0; i < 3 * count; i += 3) {
            *tail = acutNewRb(RT3DPOINT);
            (*tail)->resval.rpoint[0] = points[i];
            (*tail)->resval.rpoint[1] = points[i + 1];
            (*tail)->resval.rpoint[2] = points[i + 2];
            tail = &(*tail)->rbnext;
        }
        return fence;
    };
    // One segment's walk, counted: it finds nothing.
    ads_name ss;
    resbuf* one = fenceOf(2);
    const std::uint64_t before = host::WorkSpent();
    EXPECT_NE(acedSSGet(L"F", one, nullptr, nullptr, ss), RTNORM);
    const std::uint64_t segment = host::WorkSpent() - before;
    acutRelRb(one);
    // A bound of three segments' walks: the first takes at most half of it, the second half of
    // what is left; a later one is cut short.
    m_host->commandLine().Clear();
    resbuf* fence = fenceOf(points.size() / 3);
    {
        const quorlin::test::SmallWorkBound bound(3 * segment);
        ASSERT_EQ(acedSSGet(L"F", fence, nullptr, nullptr, ss), RTNORM);
    }
    EXPECT_EQ(Names(ss), List{"six"});
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("块阵列“FIELD”（6 × 1 个副本）过大"),
              std::string::npos);
    acedSSFree(ss);
    acutRelRb(fence);
}

// Layer "0" inside a block stands for the layer of the reference the block is drawn through,
// level by level; any other layer is itself. A line of a block shows, and a crossing or a pick
// finds it, only when the layer it takes is on and thawed.
TEST_F(SelectionTest, LayerZeroInsideABlockTakesItsReferencesLayer) {
    AddLayer("SHOWN", false, false);
    struct Case {
        const char* what;
        const char* inner; // the layer of the reference the line's block is drawn through; null: none
        const char* line;  // the line's own layer
        bool zero_off;     // layer "0" turned off
        bool found;
    };
    const Case cases[] = {
        {"a line on 0 in a reference on a shown layer, 0 off", nullptr, "0", true, true},
        {"a line on an off layer in a reference on a shown layer", nullptr, "OFF", false, false},
        {"a line on 0 in a reference on an off layer", "OFF", "0", false, false},
        {"a line on 0 in a reference on a frozen layer", "ICE", "0", false, false},
        {"a line on 0 in a reference on a shown layer, 0 off, a level down", "SHOWN", "0", true, true},
        {"a line on 0 in a reference on 0 in a reference on a shown layer, 0 off", "0", "0", true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        const double x = 1000 + 100 * k;
        AcDbObjectId block;
        {
            AcAxDocLock lock(db);
            block = dxf_test::AddBlock(*db, CString(("LINE" + std::to_string(k)).c_str()));
            auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
            ASSERT_EQ(line->setLayer(CString(c.line)), Acad::eOk);
            dxf_test::Append(block, line);
            if (c.inner != nullptr) {
                const AcDbObjectId holder =
                    dxf_test::AddBlock(*db, CString(("HOLDER" + std::to_string(k)).c_str()));
                auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
                ASSERT_EQ(reference->setLayer(CString(c.inner)), Acad::eOk);
                dxf_test::Append(holder, reference);
                block = holder;
            }
            AcDbLayerTableRecord* zero = nullptr;
            ASSERT_EQ(acdbOpenObject(zero, db->layerZero(), AcDb::kForWrite), Acad::eOk);
            zero->setIsOff(c.zero_off);
            zero->close();
        }
        const std::string name = "case" + std::to_string(k);
        Add(name, new AcDbBlockReference(AcGePoint3d(x, 0, 0), block), "SHOWN");
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(x + 5, 5);
        view.height = 40;
        const List expected = c.found ? List{name} : List{"<none>"};
        EXPECT_EQ(Select("C", {x + 4, 4, 0}, {x + 6, 6, 0}), expected) << c.what;
        const std::vector<AcDbObjectId> picked = PickedBy(CString((std::to_string(x + 5) + ",5").c_str()));
        EXPECT_EQ(picked.size(), c.found ? 1u : 0u) << c.what;
        ++k;
    }
}

TEST_F(SelectionTest, SetFunctionsAndEntityNames) {
    ads_name empty, ent, last;
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, empty), RTNORM);
    Adesk::Int32 length = -1;
    EXPECT_EQ(acedSSLength(empty, &length), RTNORM);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    EXPECT_EQ(acedSSAdd(last, empty, empty), RTNORM);
    EXPECT_EQ(acedSSAdd(last, empty, empty), RTNORM);
    EXPECT_EQ(Names(empty), (List{"far"}));
    EXPECT_EQ(acedSSDel(last, empty), RTNORM);
    EXPECT_EQ(acedSSDel(last, empty), RTERROR);
    ASSERT_EQ(acdbEntNext(nullptr, ent), RTNORM);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
    EXPECT_EQ(names[id], "inside");
    const ads_name forged = {12345, 0};
    EXPECT_EQ(acdbGetObjectId(id, forged), Acad::eInvalidAdsName);
    EXPECT_EQ(acedSSFree(empty), RTNORM);
    EXPECT_EQ(acedSSLength(empty, &length), RTERROR);
}

std::string g_result;

void SelectCommand() {
    const ACHAR* prompts[2] = {L"\nPick: ", L""};
    ads_name ss;
    const int status = acedSSGet(L"_:$", prompts, nullptr, nullptr, ss);
    g_result = std::to_string(status);
    if (status == RTNORM) {
        Adesk::Int32 length = 0;
        acedSSLength(ss, &length);
        g_result += " " + std::to_string(length);
        acedSSFree(ss);
    }
}

void SingleCommand() {
    const ACHAR* prompts[2] = {L"\nOne: ", L""};
    ads_name ss;
    g_result = std::to_string(acedSSGet(L"_:S:$", prompts, nullptr, nullptr, ss));
}

TEST_F(SelectionTest, PromptedSelectionAnswersFromTheScript) {
    acedRegCmds->addCommand(L"T", L"SEL", L"SEL", ACRX_CMD_MODAL, SelectCommand);
    acedRegCmds->addCommand(L"T", L"ONE", L"ONE", ACRX_CMD_MODAL, SingleCommand);
    struct Case {
        const char* script;
        std::string result;
    };
    const Case cases[] = {
        {"SEL\n15,15\n\n", "5100 1"},
        {"SEL\n15,15\nW 70,70 90,90\n\n", "5100 2"},
        {"SEL\nC 5,5 25,25\nR\n15,15\n\n", "5100 1"},
        {"SEL\n300,300\n\n", "-5001"},
        {"SEL\n\n", "-5001"},
        {"SEL\n\x03", "-5002"},
        {"SEL\nF 0,40 100,40 80,90\n\n\n", "5100 2"},
        {"ONE\n300,300\n15,15\n", "5100"},
    };
    for (const Case& c : cases) {
        g_result.clear();
        Run(c.script);
        EXPECT_EQ(g_result, c.result) << c.script;
    }
}

} // namespace
