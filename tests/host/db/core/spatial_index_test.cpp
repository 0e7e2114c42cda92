/*
 * Checks the spatial index of a block against plain walks over its entities. Boxes from seeded
 * generators are appended, moved and erased between queries, and each answer must hold the same
 * ids in the same order as a brute-force pass over the current boxes. Further tests count how
 * often boxes are measured, check candidates and reach when boxes are grown by an overhang, and
 * compare the boxes of block references with those the entities give for themselves. Since one
 * generator feeds both the boxes and the windows of a test, adding or moving a call changes the
 * random data that follows it.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/spatial_index.h"
#include "tests/host/db/core/test_box.h"

#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

// The boxes of model space not erased, in append order.
std::vector<std::pair<AcDbObjectId, AcDbExtents>> LiveBoxes(AcDbDatabase& db) {
    // The stored box is read directly instead of asking for the extents. The measuring test
    // depends on this: it runs this walk between its two counts and still expects one measurement
    // for each box.
    std::vector<std::pair<AcDbObjectId, AcDbExtents>> boxes;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
    for (const AcDbObjectId& id : space->entityIds())
        if (!id.isErased())
            boxes.emplace_back(id, TestBox::cast(host::ObjectOf(id))->box());
    space->close();
    return boxes;
}

// Gives the expected answer of a window query, in append order. Only x and y are compared, so z
// plays no part.
AcDbObjectIdArray BruteForce(AcDbDatabase& db, const AcDbExtents& w, host::WindowMode mode) {
    AcDbObjectIdArray ids;
    for (const auto& [id, b] : LiveBoxes(db)) {
        // Edges count as meeting: with a window from 0 to 10 in x, a box from 10 to 12 meets it in
        // x but is not inside.
        const bool meets = b.minPoint().x <= w.maxPoint().x && b.maxPoint().x >= w.minPoint().x &&
                           b.minPoint().y <= w.maxPoint().y && b.maxPoint().y >= w.minPoint().y;
        // Edges count here too, so a box equal to the window is inside it. The test of reference
        // boxes relies on the index treating edges this way.
        const bool inside = b.minPoint().x >= w.minPoint().x && b.maxPoint().x <= w.maxPoint().x &&
                            b.minPoint().y >= w.minPoint().y && b.maxPoint().y <= w.maxPoint().y;
        if (mode == host::WindowMode::kInside ? inside : meets)
            ids.append(id);
    }
    return ids;
}

// Turns the id array into a vector so that one EXPECT_EQ compares length, ids and order.
std::vector<AcDbObjectId> Vec(const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i)
        out.push_back(ids[i]);
    return out;
}

// The lower corner lies between 0 and span and the size is added to it, so the upper corner can
// pass span: with 1000 and 300 it can come close to 1300. The same seed may give other numbers
// under another standard library, which is why results are compared with a walk and not with fixed
// coordinates.
AcDbExtents RandomBox(std::mt19937& rng, double span, double maxSize) {
    std::uniform_real_distribution<double> pos(0.0, span), size(0.0, maxSize);
    const double x = pos(rng), y = pos(rng);
    return AcDbExtents(AcGePoint3d(x, y, 0), AcGePoint3d(x + size(rng), y + size(rng), 0));
}

// Asks 60 random windows in both modes, 120 queries in all. The vectors are compared element by
// element, so the index must answer in append order and not just find the right set. A failed
// ASSERT leaves this helper only; the calling test goes on.
void ExpectSameAsBruteForce(AcDbDatabase& db, std::mt19937& rng) {
    for (int q = 0; q < 60; ++q) {
        const AcDbExtents window = RandomBox(rng, 1000.0, 300.0);
        for (const host::WindowMode mode : {host::WindowMode::kCrossing, host::WindowMode::kInside}) {
            AcDbObjectIdArray found;
            ASSERT_EQ(host::QueryEntities(db.modelSpaceId(), window, mode, found), Acad::eOk);
            EXPECT_EQ(Vec(found), Vec(BruteForce(db, window, mode)));
        }
    }
}

// Appends random boxes and answers their ids.
std::vector<AcDbObjectId> AppendRandomBoxes(AcDbDatabase& db, std::mt19937& rng, int count, double maxSize) {
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < count; ++i) {
        const AcDbExtents box = RandomBox(rng, 1000.0, maxSize);
        ids.push_back(AppendBox(db, box.minPoint(), box.maxPoint()));
    }
    return ids;
}

// Moves 200 of the boxes and erases 100 (every seventh from the first), then appends 200.
void ChangeBoxes(AcDbDatabase& db, const std::vector<AcDbObjectId>& ids, std::mt19937& rng, double maxSize) {
    for (int i = 0; i < 300; ++i) {
        TestBox* box = nullptr;
        // The highest index used is 299 * 7 = 2093, so the caller must pass at least 2094 ids. The
        // callers here pass 3000 and 2500. No id comes up twice in a call, so a box erased in one
        // step is not opened again in a later one.
        ASSERT_EQ(acdbOpenObject(box, ids[static_cast<std::size_t>(i * 7)], AcDb::kForWrite), Acad::eOk);
        if (i % 3 == 0)
            box->erase();
        else
            box->setBox(RandomBox(rng, 1000.0, maxSize));
        box->close();
    }
    AppendRandomBoxes(db, rng, 200, maxSize);
}

TEST(SpatialIndex, MatchesBruteForceThroughChanges) {
    AcDbDatabase db;
    std::mt19937 rng(12345);
    const std::vector<AcDbObjectId> ids = AppendRandomBoxes(db, rng, 3000, 40.0);
    ExpectSameAsBruteForce(db, rng);

    // Move, erase and append after the build: the index answers the current state.
    ChangeBoxes(db, ids, rng, 40.0);
    ExpectSameAsBruteForce(db, rng);
}

// Windows asked together (a fence's segments) find what each finds alone: while the entries are
// walked unpacked, with changes on the side list, and once the tree is packed.
TEST(SpatialIndex, WindowsAskedTogetherFindWhatEachFindsAlone) {
    AcDbDatabase db;
    std::mt19937 rng(2026);
    const std::vector<AcDbObjectId> ids = AppendRandomBoxes(db, rng, 3000, 40.0);
    // Draws seven windows, asks them in one call and checks that answer k belongs to window k. The
    // windows are new on each call, since the generator moves on.
    const auto expect_each = [&](host::WindowMode mode) {
        std::vector<AcDbExtents> windows;
        for (int k = 0; k < 7; ++k)
            windows.push_back(RandomBox(rng, 1000.0, 300.0));
        std::vector<AcDbObjectIdArray> found;
        ASSERT_EQ(host::QueryEntitiesEach(db.modelSpaceId(), windows, mode, found), Acad::eOk);
        ASSERT_EQ(found.size(), windows.size());
        for (std::size_t k = 0; k < windows.size(); ++k)
            EXPECT_EQ(Vec(found[k]), Vec(BruteForce(db, windows[k], mode)));
    };
    expect_each(host::WindowMode::kCrossing);
    ChangeBoxes(db, ids, rng, 40.0);
    expect_each(host::WindowMode::kInside);
    // These 120 single queries stand between the second and third joint query; without them the
    // third would follow the second directly and meet the index in the same state.
    ExpectSameAsBruteForce(db, rng);
    expect_each(host::WindowMode::kCrossing);

    std::vector<AcDbObjectIdArray> found;
    // One invalid window is enough to refuse the whole call, even though the first window is good.
    // A default-constructed AcDbExtents is the invalid one.
    const std::vector<AcDbExtents> bad{AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
                                       AcDbExtents()};
    EXPECT_EQ(host::QueryEntitiesEach(db.modelSpaceId(), bad, host::WindowMode::kCrossing, found),
              Acad::eInvalidExtents);
}

// Adds up the measurement counters of the entities in model space. Erased entities are not
// skipped, and the cast is unchecked, so the space may hold TestBox entities only.
int MeasuredSoFar(AcDbDatabase& db) {
    int calls = 0;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
    for (const AcDbObjectId& id : space->entityIds())
        calls += TestBox::cast(host::ObjectOf(id))->extentsCalls;
    space->close();
    return calls;
}

TEST(SpatialIndex, MeasuresEachBoxOnceAfterItsChangeAndRepacksFromKnownBoxes) {
    AcDbDatabase db;
    std::mt19937 rng(777);
    AppendRandomBoxes(db, rng, 3000, 40.0);
    AcDbObjectIdArray found;
    // Covers every box: lower corners stay within 1000 and sizes within 40, so no upper corner
    // passes 1040. This single query therefore has to measure all 3000 boxes.
    const AcDbExtents everything(AcGePoint3d(-1, -1, 0), AcGePoint3d(1100, 1100, 0));
    ASSERT_EQ(host::QueryEntities(db.modelSpaceId(), everything, host::WindowMode::kCrossing, found),
              Acad::eOk);
    const int built = MeasuredSoFar(db);
    EXPECT_EQ(built, 3000);
    // Entities appended one by one while queries keep coming (markers placed during a search):
    // each new box is measured at the query after it, and never again.
    for (int i = 0; i < 50; ++i) {
        // Each round adds 40 boxes and then asks 120 queries. An eighth of the first 3000 boxes is
        // 375, which the added boxes pass in the tenth round, at 400; 50 rounds add 2000 boxes in
        // all.
        AppendRandomBoxes(db, rng, 40, 40.0);
        ExpectSameAsBruteForce(db, rng);
    }
    ExpectSameAsBruteForce(db, rng);
    // The side list passed an eighth of the tree and was packed in: nothing was measured twice.
    EXPECT_EQ(MeasuredSoFar(db), built + 2000);
}

// Test overhangs: narrow boxes draw 25 units beyond themselves, the widest an unknown amount.
double TestOverhang([[maybe_unused]] const AcDbEntity& entity, const AcDbExtents& box) {
    // Only the width in x decides: 1.5 gives 25, 10 gives 0 and 39.5 gives infinity.
    const double width = box.maxPoint().x - box.minPoint().x;
    return width < 2 ? 25.0 : width > 39 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Gives the expected candidates in append order. An entity without a valid box could be anywhere,
// so it is a candidate for every window.
std::vector<AcDbObjectId> CandidatesByBruteForce(AcDbDatabase& db, const AcDbExtents& w) {
    std::vector<AcDbObjectId> ids;
    for (const auto& [id, b] : LiveBoxes(db)) {
        if (!b.isValid()) {
            ids.push_back(id);
            continue;
        }
        // An infinite overhang needs no case of its own: the lower sides become minus infinity and
        // the upper ones plus infinity, so all four comparisons hold for any finite window.
        const double by = TestOverhang(*AcDbEntity::cast(host::ObjectOf(id)), b);
        if (b.minPoint().x - by <= w.maxPoint().x && b.maxPoint().x + by >= w.minPoint().x &&
            b.minPoint().y - by <= w.maxPoint().y && b.maxPoint().y + by >= w.minPoint().y)
            ids.push_back(id);
    }
    return ids;
}

// A TestBox made without corners has no valid box, which candidates and reach must both treat as
// unbounded.
AcDbObjectId AppendUnboxed(AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* box = new TestBox();
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, box), Acad::eOk);
    box->close();
    space->close();
    return id;
}

TEST(SpatialIndex, CandidatesAreBoxesGrownByTheirOverhangAndEverythingUnbounded) {
    AcDbDatabase db;
    std::mt19937 rng(4242);
    std::vector<AcDbObjectId> ids;
    // Puts an unboxed entity before each run of 500 boxes, at places 0, 501, 1002 and so on. An
    // index that listed the unbounded entities first or last would fail the comparison, which
    // includes order. Their ids are left out of the list, so ChangeBoxes moves and erases boxed
    // entities only.
    for (int part = 0; part < 5; ++part) {
        AppendUnboxed(db);
        // Sizes up to 41 let widths fall on both sides of 2 and 39, so all three kinds of overhang
        // can occur.
        const std::vector<AcDbObjectId> added = AppendRandomBoxes(db, rng, 500, 41.0);
        ids.insert(ids.end(), added.begin(), added.end());
    }
    const auto check = [&] {
        for (int q = 0; q < 40; ++q) {
            const AcDbExtents window = RandomBox(rng, 1000.0, 100.0);
            std::vector<AcDbObjectId> found;
            AcDbBlockTableRecord* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
            space->spatialIndex().candidates(window, &TestOverhang, found);
            space->close();
            EXPECT_EQ(found, CandidatesByBruteForce(db, window));
        }
    };
    check();
    // Changes after the overhangs were found: moved, erased, new ones with and without boxes.
    ChangeBoxes(db, ids, rng, 41.0);
    AppendUnboxed(db);
    check();
}

// An invalid box from reach has two meanings, told apart by the flag: true when the block holds
// nothing, false when something in it is unbounded.
TEST(SpatialIndex, ReachIsTheUnionOfGrownBoxesUnboundedWithAnUnboxedEntity) {
    AcDbDatabase db;
    bool empty = false;
    const auto reach = [&] {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
        const AcDbExtents box = space->spatialIndex().reach(&TestOverhang, empty);
        space->close();
        return box;
    };
    EXPECT_FALSE(reach().isValid());
    EXPECT_TRUE(empty);
    AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));   // no overhang
    AppendBox(db, AcGePoint3d(50, 50, 0), AcGePoint3d(51, 60, 0)); // narrow: 25 beyond
    const AcDbExtents box = reach();
    EXPECT_FALSE(empty);
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(box.minPoint(), AcGePoint3d(0, 0, 0));
    // The second box is 1 wide, so it grows by 25 from (50, 50)-(51, 60) to (25, 25)-(76, 85). The
    // union with the first box runs from (0, 0) to (76, 85).
    EXPECT_EQ(box.maxPoint(), AcGePoint3d(76, 85, 0));
    AppendUnboxed(db);
    EXPECT_FALSE(reach().isValid());
    EXPECT_FALSE(empty);
}

AcDbBlockReference* Reference(AcDbObjectId block, const AcGePoint3d& at, double degrees,
                              const AcGeScale3d& scale) {
    // The rotation is set in radians, so 90 degrees becomes pi / 2, with pi taken from acos(-1).
    // The new reference belongs to no block until the caller appends it.
    auto* reference = new AcDbBlockReference(at, block);
    reference->setRotation(degrees * std::acos(-1.0) / 180.0);
    reference->setScaleFactors(scale);
    return reference;
}

// The text is 2.5 high and turned by 0.3 radians, so its box is not simply its width by its
// height.
AcDbText* Text(const AcGePoint3d& at, const ACHAR* value) {
    return new AcDbText(at, value, AcDbObjectId::kNull, 2.5, 0.3);
}

// The box updateExt took before the index gave it: every visible entity measured in turn.
AcDbExtents VisibleUnion(AcDbDatabase& db) {
    // An entity that can't give its extents adds nothing, and with no visible entity the result
    // stays an invalid box.
    AcDbExtents total;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
    for (const AcDbObjectId& id : space->entityIds()) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(id));
        AcDbExtents box;
        if (entity != nullptr && !id.isErased() && entity->visibility() == AcDb::kVisible &&
            entity->getGeomExtents(box) == Acad::eOk)
            total.addExt(box);
    }
    space->close();
    return total;
}

// The index measures a block's references through boxes kept once per definition for the whole
// pass, and updateExt takes the visible union from that pass: each box is the one the entity
// measures itself to, to the last bit, for nested, turned, scaled and mirrored references, their
// attributes (the invisible one left out), an attribute definition and an invisible entity in a
// definition, an array, an empty definition and two definitions holding each other.
TEST(SpatialIndex, ReferencesAreMeasuredAsTheyMeasureThemselvesAndExtentsAreTheVisibleUnion) {
    AcDbDatabase db;
    const AcDbObjectId inner = AddBlock(db, L"INNER");
    Append(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    Append(inner, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
    Append(inner, Text(AcGePoint3d(1, 1, 0), L"字A"));
    // This definition at (300, 300) and the hidden line up to (200, 200) lie far from the other
    // geometry of the block. If the index treated either of them differently from the reference's
    // own measurement, the two boxes would differ plainly.
    Append(inner, new AcDbAttributeDefinition(AcGePoint3d(300, 300, 0), L"值", L"TAG", L"提示"));
    auto* hidden = new AcDbLine(AcGePoint3d(100, 100, 0), AcGePoint3d(200, 200, 0));
    hidden->setVisibility(AcDb::kInvisible);
    Append(inner, hidden);
    const AcDbObjectId outer = AddBlock(db, L"OUTER");
    Append(outer, Reference(inner, AcGePoint3d(20, 0, 0), 30, AcGeScale3d(2, 2, 2)));
    Append(outer, new AcDbLine(AcGePoint3d(-5, -5, 0), AcGePoint3d(0, 40, 0)));
    Append(outer, Text(AcGePoint3d(3, 30, 0), L"图名"));
    // Both records must exist before either can refer to the other. Measuring one leads to the
    // other and back, so it has to stop at a definition it is already inside.
    const AcDbObjectId loopA = AddBlock(db, L"LOOP_A");
    const AcDbObjectId loopB = AddBlock(db, L"LOOP_B");
    Append(loopA, Reference(loopB, AcGePoint3d(1, 0, 0), 0, AcGeScale3d(1, 1, 1)));
    Append(loopA, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 3, 0)));
    Append(loopB, Reference(loopA, AcGePoint3d(0, 1, 0), 0, AcGeScale3d(1, 1, 1)));
    Append(loopB, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    const AcDbObjectId empty = AddBlock(db, L"EMPTY");

    const AcDbObjectId model = db.modelSpaceId();
    std::vector<AcDbObjectId> ids;
    // The outer turn and scale combine with those of the nested reference: the inner block ends up
    // turned by 45 + 30 = 75 degrees and scaled by 1.5 * 2 = 3.
    auto* titled = Reference(outer, AcGePoint3d(1000, 500, 0), 45, AcGeScale3d(1.5, 1.5, 1.5));
    ids.push_back(Append(model, titled));
    for (const bool invisible : {false, true}) {
        AcDbBlockReference* reference = nullptr;
        ASSERT_EQ(acdbOpenObject(reference, ids.back(), AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute();
        // The invisible attribute sits at x = 5000, so counting it would stretch the box far
        // beyond the visible one at 1010.
        attribute->setPosition(AcGePoint3d(invisible ? 5000 : 1010, 480, 0));
        attribute->setTextString(invisible ? L"看不见" : L"JS-01");
        attribute->setHeight(3);
        attribute->setTag(invisible ? L"HIDDEN" : L"NO");
        attribute->setInvisible(invisible);
        AcDbObjectId attributeId;
        ASSERT_EQ(reference->appendAttribute(attributeId, attribute), Acad::eOk);
        attribute->close();
        reference->close();
    }
    ids.push_back(Append(model, Reference(inner, AcGePoint3d(-50, 20, 0), 0, AcGeScale3d(-1, 1, 1))));
    ids.push_back(Append(model, Reference(inner, AcGePoint3d(-80, 20, 0), 90, AcGeScale3d(0.5, 0.5, 0.5))));
    ids.push_back(Append(model, Reference(loopA, AcGePoint3d(300, 0, 0), 0, AcGeScale3d(1, 1, 1))));
    ids.push_back(Append(model, Reference(empty, AcGePoint3d(7, 7, 0), 0, AcGeScale3d(1, 1, 1))));
    // Two columns 30 apart and three rows 20 apart put the farthest copy 30 and 40 units from the
    // first.
    auto* array = new AcDbMInsertBlock();
    array->setBlockTableRecord(inner);
    array->setPosition(AcGePoint3d(0, -200, 0));
    array->setColumns(2);
    array->setRows(3);
    array->setColumnSpacing(30);
    array->setRowSpacing(20);
    ids.push_back(Append(model, array));
    // This line would dominate the drawing's extents if it were counted. The window queries below
    // must still find it, as the index holds invisible entities too. It has to stay the last but
    // one in ids, because the end of the test picks it by that place.
    auto* invisible = new AcDbLine(AcGePoint3d(-9000, -9000, 0), AcGePoint3d(9000, 9000, 0));
    invisible->setVisibility(AcDb::kInvisible);
    ids.push_back(Append(model, invisible));
    ids.push_back(Append(model, Text(AcGePoint3d(-300, -300, 0), L"说明")));

    // Called before any query, so the extents can't come from boxes that an earlier query in this
    // test had measured.
    db.updateExt();
    const AcDbExtents walked = VisibleUnion(db);
    EXPECT_EQ(db.extmin(), walked.minPoint());
    EXPECT_EQ(db.extmax(), walked.maxPoint());
    for (const AcDbObjectId& id : ids) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(id));
        AcDbExtents box;
        ASSERT_EQ(entity->getGeomExtents(box), Acad::eOk);
        // The index's box is inside a window of this box, and outside one of its sides pulled in.
        AcDbObjectIdArray found;
        // Being found inside a window equal to the entity's own box shows that the index's box is
        // no larger. The pulled-in windows below show that it is no smaller by more than a
        // millionth of its size on any side.
        ASSERT_EQ(host::QueryEntities(model, box, host::WindowMode::kInside, found), Acad::eOk);
        EXPECT_TRUE(found.contains(id)) << entity->isA()->name();
        const AcGePoint3d low = box.minPoint(), high = box.maxPoint();
        const double dx = (high.x - low.x) / 1e6, dy = (high.y - low.y) / 1e6;
        const AcDbExtents pulled[] = {
            {AcGePoint3d(low.x + dx, low.y, 0), high},
            {AcGePoint3d(low.x, low.y + dy, 0), high},
            {low, AcGePoint3d(high.x - dx, high.y, 0)},
            {low, AcGePoint3d(high.x, high.y - dy, 0)},
        };
        for (const AcDbExtents& window : pulled) {
            // A box flat on one axis gives four windows without extent on that axis, and these can
            // show nothing.
            if (!(window.minPoint().x < window.maxPoint().x && window.minPoint().y < window.maxPoint().y))
                continue;
            // Emptied so that an id left from the query before can't pass for a hit.
            found.setLogicalLength(0);
            ASSERT_EQ(host::QueryEntities(model, window, host::WindowMode::kInside, found), Acad::eOk);
            EXPECT_FALSE(found.contains(id)) << entity->isA()->name();
        }
    }
    // After a change the extents are measured again.
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, ids[ids.size() - 2], AcDb::kForWrite), Acad::eOk);
    line->setVisibility(AcDb::kVisible);
    line->close();
    db.updateExt();
    EXPECT_EQ(db.extmin(), VisibleUnion(db).minPoint());
    EXPECT_EQ(db.extmax(), VisibleUnion(db).maxPoint());
    // The line starts at x = -9000, far left of everything else, so this value shows that making
    // it visible reached the extents.
    EXPECT_EQ(db.extmin().x, -9000);
}

TEST(SpatialIndex, RefusesBadWindowAndNonBlock) {
    AcDbDatabase db;
    AcDbObjectIdArray ids;
    EXPECT_EQ(host::QueryEntities(db.modelSpaceId(), AcDbExtents(), host::WindowMode::kCrossing, ids),
              Acad::eInvalidExtents);
    // The window is good from here on, so each status below comes from the id: a layer is not a
    // block, and a null id has its own status.
    const AcDbExtents window(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    EXPECT_EQ(host::QueryEntities(db.layerZero(), window, host::WindowMode::kCrossing, ids),
              Acad::eWrongObjectType);
    EXPECT_EQ(host::QueryEntities(AcDbObjectId(), window, host::WindowMode::kCrossing, ids),
              Acad::eNullObjectId);
    // An empty block is no error: the query succeeds and finds nothing.
    EXPECT_EQ(host::QueryEntities(db.modelSpaceId(), window, host::WindowMode::kCrossing, ids), Acad::eOk);
    EXPECT_EQ(ids.length(), 0);
}

} // namespace
