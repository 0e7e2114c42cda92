#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open.h"
#include "host/db/spatial_index.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

AcDbObjectIdArray BruteForce(AcDbDatabase& db, const AcDbExtents& w, host::WindowMode mode) {
    AcDbObjectIdArray ids;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId()), Acad::eOk);
    for (const AcDbObjectId& id : space->entityIds()) {
        if (id.isErased())
            continue;
        const AcDbExtents b = TestBox::cast(host::ObjectOf(id))->box();
        const bool meets = b.minPoint().x <= w.maxPoint().x && b.maxPoint().x >= w.minPoint().x &&
                           b.minPoint().y <= w.maxPoint().y && b.maxPoint().y >= w.minPoint().y;
        const bool inside = b.minPoint().x >= w.minPoint().x && b.maxPoint().x <= w.maxPoint().x &&
                            b.minPoint().y >= w.minPoint().y && b.maxPoint().y <= w.maxPoint().y;
        if (mode == host::WindowMode::kInside ? inside : meets)
            ids.append(id);
    }
    space->close();
    return ids;
}

std::vector<AcDbObjectId> Vec(const AcDbObjectIdArray& ids) {
    std::vector<AcDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i)
        out.push_back(ids[i]);
    return out;
}

AcDbExtents RandomBox(std::mt19937& rng, double span, double maxSize) {
    std::uniform_real_distribution<double> pos(0.0, span), size(0.0, maxSize);
    const double x = pos(rng), y = pos(rng);
    return AcDbExtents(AcGePoint3d(x, y, 0), AcGePoint3d(x + size(rng), y + size(rng), 0));
}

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

TEST(SpatialIndex, MatchesBruteForceThroughChanges) {
    AcDbDatabase db;
    std::mt19937 rng(12345);
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < 3000; ++i) {
        const AcDbExtents box = RandomBox(rng, 1000.0, 40.0);
        ids.push_back(AppendBox(db, box.minPoint(), box.maxPoint()));
    }
    ExpectSameAsBruteForce(db, rng);

    // Move, erase and append after the build: the index answers the current state.
    for (int i = 0; i < 300; ++i) {
        TestBox* box = nullptr;
        ASSERT_EQ(acdbOpenObject(box, ids[static_cast<std::size_t>(i * 7)], AcDb::kForWrite), Acad::eOk);
        if (i % 3 == 0)
            box->erase();
        else
            box->setBox(RandomBox(rng, 1000.0, 40.0));
        box->close();
    }
    for (int i = 0; i < 200; ++i) {
        const AcDbExtents box = RandomBox(rng, 1000.0, 40.0);
        AppendBox(db, box.minPoint(), box.maxPoint());
    }
    ExpectSameAsBruteForce(db, rng);
}

TEST(SpatialIndex, RefusesBadWindowAndNonBlock) {
    AcDbDatabase db;
    AcDbObjectIdArray ids;
    EXPECT_EQ(host::QueryEntities(db.modelSpaceId(), AcDbExtents(), host::WindowMode::kCrossing, ids),
              Acad::eInvalidExtents);
    const AcDbExtents window(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    EXPECT_EQ(host::QueryEntities(db.layerZero(), window, host::WindowMode::kCrossing, ids),
              Acad::eWrongObjectType);
    EXPECT_EQ(host::QueryEntities(AcDbObjectId(), window, host::WindowMode::kCrossing, ids),
              Acad::eNullObjectId);
    EXPECT_EQ(host::QueryEntities(db.modelSpaceId(), window, host::WindowMode::kCrossing, ids), Acad::eOk);
    EXPECT_EQ(ids.length(), 0);
}

} // namespace
