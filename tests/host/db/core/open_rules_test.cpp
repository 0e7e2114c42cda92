/*
 * Checks which opens of a database object succeed and which error the others give, depending on
 * how it is already open, whether it is erased and whether its layer is locked. A table drives one
 * parameterised test that brings a box into the starting state, tries a single open and then
 * verifies that nothing was left open. Separate tests cover ids that cannot be opened as asked,
 * changing between read and write, and smart pointers. Each successful open has to be matched by
 * one close, or later opens of the same object would fail.
 */
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

namespace {

struct OpenCase {
    const char* name;
    AcDb::OpenMode first;  // how the object is already open (kForNotify: not open)
    bool erased;           // the object was erased before
    bool lockedLayer;      // the entity's layer is locked
    AcDb::OpenMode second; // the open under test
    bool openErased;
    Acad::ErrorStatus expected;
};

class OpenRules : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRules, FollowsThePlatformRules) {
    const OpenCase& c = GetParam();
    AcDbDatabase db;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"L1");
    // The layer is locked before the box is put on it, so the append itself must still succeed, as
    // the check on the id shows.
    layer->setIsLocked(c.lockedLayer);
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), L"L1");
    ASSERT_FALSE(id.isNull());

    // Erasing comes before the holder is opened, because it needs the box open for write and a
    // holder would block that.
    if (c.erased) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(entity->erase(), Acad::eOk);
        entity->close();
    }
    AcDbEntity* holder = nullptr;
    if (c.first != AcDb::kForNotify) {
        ASSERT_EQ(acdbOpenAcDbEntity(holder, id, c.first, true), Acad::eOk);
    }

    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, c.second, c.openErased), c.expected);
    // A failed open must leave the pointer null, so the null checks below decide what has to be
    // closed.
    EXPECT_EQ(entity != nullptr, c.expected == Acad::eOk);
    if (entity != nullptr) {
        EXPECT_EQ(entity->close(), Acad::eOk);
    }
    if (holder != nullptr) {
        EXPECT_EQ(holder->close(), Acad::eOk);
    }
    // Every open was balanced: the object opens for write again unless erased or locked.
    AcDbEntity* again = nullptr;
    // This open accepts erased objects, so an erased box opens here too, and the locked layer is
    // what makes the expected result differ from eOk.
    const Acad::ErrorStatus es = acdbOpenAcDbEntity(again, id, AcDb::kForWrite, true);
    EXPECT_EQ(es, c.lockedLayer ? Acad::eOnLockedLayer : Acad::eOk);
    if (again != nullptr)
        again->close();
}

// The table never opens for notify, which leaves that mode free to mean "no holder".
constexpr AcDb::OpenMode kNotOpen = AcDb::kForNotify;

// The last argument uses the case name as the test name, so names have to be unique and made of
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenRules,
    ::testing::Values(
        OpenCase{"ReadWhileRead", AcDb::kForRead, false, false, AcDb::kForRead, false, Acad::eOk},
        OpenCase{"WriteWhileRead", AcDb::kForRead, false, false, AcDb::kForWrite, false,
                 Acad::eWasOpenForRead},
        OpenCase{"ReadWhileWrite", AcDb::kForWrite, false, false, AcDb::kForRead, false,
                 Acad::eWasOpenForWrite},
        OpenCase{"WriteWhileWrite", AcDb::kForWrite, false, false, AcDb::kForWrite, false,
                 Acad::eWasOpenForWrite},
        OpenCase{"WriteOnLockedLayer", kNotOpen, false, true, AcDb::kForWrite, false, Acad::eOnLockedLayer},
        OpenCase{"ReadOnLockedLayer", kNotOpen, false, true, AcDb::kForRead, false, Acad::eOk},
        OpenCase{"ErasedNotOpened", kNotOpen, true, false, AcDb::kForRead, false, Acad::eWasErased},
        OpenCase{"ErasedOpenedWhenAsked", kNotOpen, true, false, AcDb::kForWrite, true, Acad::eOk}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST(OpenRules, NullIdAndWrongClassFailWithoutOpening) {
    AcDbDatabase db;
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(acdbOpenAcDbEntity(entity, db.layerZero(), AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(entity, nullptr);
    AcDbLayerTableRecord* layer = nullptr;
    // The same id that was just refused as an entity opens for write as a layer record, so the
    // class mismatch left no open behind.
    EXPECT_EQ(acdbOpenObject(layer, db.layerZero(), AcDb::kForWrite), Acad::eOk);
    layer->close();
}

TEST(OpenRules, UpgradeNeedsTheOnlyReader) {
    AcDbDatabase db;
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbEntity* first = nullptr;
    AcDbEntity* second = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(first, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbEntity(second, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(first->upgradeOpen(), Acad::eHadMultipleReaders);
    second->close();
    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(first->isWriteEnabled());
    // Upgrading and downgrading change the mode of the one open and add none, so a single close
    // balances it and the second close returns eInvalidOpenState.
    EXPECT_EQ(first->downgradeOpen(), Acad::eOk);
    EXPECT_FALSE(first->isWriteEnabled());
    first->close();
    EXPECT_EQ(first->close(), Acad::eInvalidOpenState);
}

TEST(OpenRules, ObjectPointerClosesAtScopeEnd) {
    AcDbDatabase db;
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    {
        AcDbObjectPointer<TestBox> box(id, AcDb::kForWrite);
        ASSERT_EQ(box.openStatus(), Acad::eOk);
        // This pointer never gets the box open, so its destructor must leave the first pointer's
        // write open alone. Both end with the block, and the write open after it shows that the
        // box was released.
        AcDbObjectPointer<TestBox> other(id, AcDb::kForRead);
        EXPECT_EQ(other.openStatus(), Acad::eWasOpenForWrite);
    }
    AcDbEntityPointer entity(id, AcDb::kForWrite);
    EXPECT_EQ(entity.openStatus(), Acad::eOk);
}

} // namespace
