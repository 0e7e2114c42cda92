#pragma once
// A fresh host per test with a fixture drawing (or a new drawing) open as the working drawing.

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/input.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "tests/shell/shell_test_host.h"

#include <memory>
#include <string>

class ToolkitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Reset_Ucs_Transform(g_Ucs_Transform);
        Toolkit_Spaces_Entities::Frozen_Layer_Ids.removeAll();
        Toolkit_Spaces_Entities::Off_Layer_Ids.removeAll();
    }
    void TearDown() override {
        m_lock.reset();
        Reset_Ucs_Transform(g_Ucs_Transform);
        ShellTest::TearDown();
    }

    AcDbDatabase* Open_Fixture(const char* name) {
        Acad::ErrorStatus status = Acad::eOk;
        const std::string path = std::string(QUORLIN_FIXTURES) + "/" + name;
        m_lock.reset();
        AcApDocument* document = m_host->documents().Open(CString(path.c_str()), status);
        EXPECT_EQ(status, Acad::eOk) << name;
        Lock();
        return document != nullptr ? Db() : nullptr;
    }
    AcDbDatabase* New_Drawing() {
        m_lock.reset();
        m_host->documents().New();
        Lock();
        return Db();
    }

public:
    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // The toolkit changes a document's drawing only under its write lock, as a command or a
    // modeless dialog holds it.
    void Lock() {
        m_lock = std::make_unique<Current_Document_Lock>();
        ASSERT_TRUE(m_lock->Locked());
    }

    // Answers for the next prompts, one per line.
    void Answer(const char* lines) {
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(lines)));
    }

    static AcDbObjectId Layer(const char* name) {
        AcDbLayerTable* table = nullptr;
        AcDbObjectId id;
        if (Db()->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
            table->getAt(CString(name), id);
            table->close();
        }
        return id;
    }

    // The model-space entities in order.
    static AcDbObjectIdArray Model_Ids() {
        AcDbObjectIdArray ids;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, Db()->modelSpaceId());
        return ids;
    }

private:
    std::unique_ptr<Current_Document_Lock> m_lock;
};

inline void Expect_Box(const AcDbExtents& box, double min_x, double min_y, double max_x, double max_y,
                       double tolerance = 1e-6) {
    EXPECT_NEAR(box.minPoint().x, min_x, tolerance);
    EXPECT_NEAR(box.minPoint().y, min_y, tolerance);
    EXPECT_NEAR(box.maxPoint().x, max_x, tolerance);
    EXPECT_NEAR(box.maxPoint().y, max_y, tolerance);
}
