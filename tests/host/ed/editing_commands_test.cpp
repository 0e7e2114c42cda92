#include "drawing_fixture.h"

#include "host/db/database_reactor.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/ed/aced.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class EraseRecorder : public AcDbDatabaseReactor {
public:
    void objectErased(const AcDbDatabase*, const AcDbObject*, bool erased) override {
        events.push_back(erased);
    }
    std::vector<bool> events;
};

using EditingTest = DrawingTest;

TEST_F(EditingTest, EraseAndUndoFireObjectErased) {
    const AcDbObjectId id = Line("a", 0, 0, 10, 10);
    EraseRecorder recorder;
    db->addReactor(&recorder);
    Run("ERASE\n5,5\n\n");
    EXPECT_TRUE(id.isErased());
    Run("U");
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(recorder.events, (std::vector<bool>{true, false}));
    db->removeReactor(&recorder);
}

// Attributes of the reference by tag.
std::map<std::string, std::string> Attributes(AcDbObjectId refId) {
    std::map<std::string, std::string> result;
    AcDbBlockReference* ref = nullptr;
    EXPECT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    for (; !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        std::unique_ptr<ACHAR[]> tag(attribute->tag());
        result[CString(tag.get()).ToUtf8()] = CString(attribute->textStringConst()).ToUtf8();
        attribute->close();
    }
    ref->close();
    return result;
}

TEST_F(EditingTest, AttSyncAddsMissingRemovesStaleKeepsValues) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"TITLE");
    AcDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    table->close();
    for (const auto& [tag, value] : {std::pair{L"NAME", L"default name"}, std::pair{L"DATE", L"today"}}) {
        auto* definition = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), value, tag, L"?");
        ASSERT_EQ(block->appendAcDbEntity(definition), Acad::eOk);
        definition->close();
    }
    block->close();
    const AcDbObjectId refId = Add("ref", new AcDbBlockReference(AcGePoint3d(10, 0, 0), blockId));
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
    for (const auto& [tag, value] : {std::pair{L"NAME", L"kept"}, std::pair{L"OLD", L"stale"}}) {
        auto* attribute = new AcDbAttribute(AcGePoint3d(10, 0, 0), value, tag);
        ASSERT_EQ(ref->appendAttribute(attribute), Acad::eOk);
        attribute->close();
    }
    ref->close();
    Run("_ATTSYNC Name TITLE\n");
    EXPECT_EQ(Attributes(refId), (std::map<std::string, std::string>{{"NAME", "kept"}, {"DATE", "today"}}));
    EXPECT_NE(Run("_ATTSYNC N NOSUCH\n").find("NOSUCH"), std::string::npos);
}

} // namespace
