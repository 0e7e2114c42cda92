/*
 * Checks what a database tells its reactors when boxes are appended, erased, unerased and
 * modified, and what erase returns when it is repeated, refused by the object or tried on one open
 * for read. The recorder turns notifications into short strings, so comparing the whole list at
 * the end catches missing, extra and misordered calls at once. It is attached before the first
 * append, and it is removed before the test returns because it is destroyed ahead of the database
 * declared above it.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/database_reactor.h"
#include "host/db/open.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each notification with what the object showed during the call.
class Recorder : public AcDbDatabaseReactor {
public:
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override {
        if (TestBox::cast(object) != nullptr)
            log.push_back("append");
    }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
        if (TestBox::cast(object) != nullptr)
            log.push_back("modify");
    }
    // The ":box" suffix is added when the object casts to TestBox and is readable during the call,
    // so "erase:box" in the log proves both. Objects of other classes are logged here too, without
    // the suffix.
    void objectErased(const AcDbDatabase* db, const AcDbObject* object, bool erased) override {
        const auto* box = TestBox::cast(object);
        log.push_back(std::string(erased ? "erase" : "unerase") +
                      (box && object->isReadEnabled() ? ":box" : ""));
        EXPECT_EQ(object->database(), db);
    }
    std::vector<std::string> log;
};

// Gives the ids of model space in drawing order, as the default iterator finds them. The iterator
// belongs to the caller and is deleted before the block is closed.
std::vector<AcDbObjectId> LiveEntities(AcDbDatabase& db) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        ids.push_back(id);
    }
    delete it;
    space->close();
    return ids;
}

TEST(EraseReactor, EraseAndUneraseNotifyAndIteratorsSkipErased) {
    AcDbDatabase db;
    Recorder recorder;
    db.addReactor(&recorder);
    const AcDbObjectId a = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    const AcDbObjectId b = AppendBox(db, AcGePoint3d(2, 0, 0), AcGePoint3d(3, 1, 0));

    TestBox* box = nullptr;
    ASSERT_EQ(acdbOpenObject(box, a, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(box->erase(), Acad::eOk);
    EXPECT_EQ(box->erase(), Acad::eWasErased);
    box->close();
    EXPECT_TRUE(a.isErased());
    EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{b}));

    ASSERT_EQ(acdbOpenObject(box, a, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(box->erase(false), Acad::eOk);
    // Three calls of erase have been made by now, but the repeated one that returned eWasErased is
    // not counted.
    EXPECT_EQ(box->eraseCalls, 2);
    box->close();
    EXPECT_EQ(LiveEntities(db), (std::vector<AcDbObjectId>{a, b}));

    ASSERT_EQ(acdbOpenObject(box, b, AcDb::kForWrite), Acad::eOk);
    box->setBox(AcDbExtents(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0)));
    box->close();

    db.removeReactor(&recorder);
    AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    // The repeated erase adds no entry, "modify" comes from setBox on b, and the box appended
    // after removeReactor is missing.
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"append", "append", "erase:box", "unerase:box", "modify"}));
}

TEST(EraseReactor, RefusedSubEraseLeavesTheObject) {
    AcDbDatabase db;
    Recorder recorder;
    db.addReactor(&recorder);
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    TestBox* box = nullptr;
    ASSERT_EQ(acdbOpenObject(box, id, AcDb::kForWrite), Acad::eOk);
    box->refuseErase = Acad::eCannotBeErasedByCaller;
    EXPECT_EQ(box->erase(), Acad::eCannotBeErasedByCaller);
    box->close();
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"append"}));
    db.removeReactor(&recorder);
}

TEST(EraseReactor, EraseNeedsWriteAccess) {
    AcDbDatabase db;
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    TestBox* box = nullptr;
    ASSERT_EQ(acdbOpenObject(box, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(box->erase(), Acad::eNotOpenForWrite);
    box->close();
    EXPECT_FALSE(id.isErased());
}

} // namespace
