// Document locks enforced on writes from application context, and the input calls a key watcher and
// a pick tracker use: acedGrRead, held keys, posted characters and directives applied from outside.

#include "drawing_fixture.h"

#include "host/ed/aced.h"

#include <functional>

namespace {

class LockTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        m_host->EnforceDocumentLocks(true);
    }
    // Opens the model space for write and closes it again.
    Acad::ErrorStatus WriteModelSpace() {
        AcDbBlockTableRecord* space = nullptr;
        const Acad::ErrorStatus es = acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
        if (space != nullptr)
            space->close();
        return es;
    }
};

std::function<void()> g_body;
void RunBody() {
    g_body();
}

TEST_F(LockTest, ApplicationContextWritesNeedALock) {
    const AcDbObjectId line = Line("l", 0, 0, 1, 1);
    EXPECT_EQ(WriteModelSpace(), Acad::eLockViolation);
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eLockViolation);
    EXPECT_EQ(entity, nullptr);
    // Reads need no lock; upgrading one to a write does.
    ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->upgradeOpen(), Acad::eLockViolation);
    entity->close();

    {
        AcAxDocLock lock(db);
        ASSERT_EQ(lock.lockStatus(), Acad::eOk);
        EXPECT_EQ(WriteModelSpace(), Acad::eOk);
    }
    EXPECT_EQ(WriteModelSpace(), Acad::eLockViolation);

    // A database that belongs to no document is not checked.
    AcDbDatabase side;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    space->close();

    m_host->EnforceDocumentLocks(false);
    EXPECT_EQ(WriteModelSpace(), Acad::eOk);
}

TEST_F(LockTest, CommandsAndModelessHandlersWrite) {
    Acad::ErrorStatus inCommand = Acad::eLockViolation;
    g_body = [&] {
        // The running command holds the document lock; give it up to see that the command itself
        // is enough.
        AcApDocument* doc = m_host->documents().curDocument();
        ASSERT_EQ(m_host->documents().unlockDocument(doc), Acad::eOk);
        inCommand = WriteModelSpace();
        m_host->documents().lockDocument(doc);
    };
    m_host->commands().addCommand(L"TEST", L"WRITER", L"WRITER", ACRX_CMD_MODAL, &RunBody);
    Run("WRITER\n");
    EXPECT_EQ(inCommand, Acad::eOk);

    // A modeless handler runs while the command line is idle: it locks first.
    ASSERT_TRUE(m_host->processor().IsIdle());
    AcApDocument* doc = m_host->documents().curDocument();
    ASSERT_EQ(m_host->documents().lockDocument(doc, AcAp::kWrite), Acad::eOk);
    EXPECT_EQ(WriteModelSpace(), Acad::eOk);
    ASSERT_EQ(m_host->documents().unlockDocument(doc), Acad::eOk);
    EXPECT_EQ(WriteModelSpace(), Acad::eLockViolation);
}

using DefaultLockTest = DrawingTest;

TEST_F(DefaultLockTest, SessionCommandsAndApplicationContextLockBeforeWriting) {
    // Enforced without being asked: a new host behaves as the platform does.
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eLockViolation);
    EXPECT_EQ(space, nullptr);

    // A session command runs in application context: unlocked it is refused, locked it writes.
    Acad::ErrorStatus unlocked = Acad::eOk;
    Acad::ErrorStatus locked = Acad::eLockViolation;
    g_body = [&] {
        AcDbBlockTableRecord* record = nullptr;
        unlocked = acdbOpenObject(record, db->modelSpaceId(), AcDb::kForWrite);
        if (record != nullptr)
            record->close();
        AcAxDocLock lock;
        locked = acdbOpenObject(record, db->modelSpaceId(), AcDb::kForWrite);
        if (record != nullptr)
            record->close();
    };
    m_host->commands().addCommand(L"TEST", L"SESSIONWRITER", L"SESSIONWRITER", ACRX_CMD_SESSION, &RunBody);
    Run("SESSIONWRITER\n");
    EXPECT_EQ(unlocked, Acad::eLockViolation);
    EXPECT_EQ(locked, Acad::eOk);
}

class InputTest : public DrawingTest {};

TEST_F(InputTest, GrReadAnswersTheNextCursorEvent) {
    struct Case {
        int track;
        const char* script;
        int type;
        double x, y;
        short character;
    };
    const Case cases[] = {
        {1, "::move 3,4\n", 5, 3, 4, 0}, {0, "::move 3,4\n7,8\n", 3, 7, 8, 0},
        {1, "9,2\n", 3, 9, 2, 0},        {0, "q\n", 2, 0, 0, 'q'},
        {0, "\n", 2, 0, 0, 13},
    };
    for (const Case& test : cases) {
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(test.script)));
        int type = 0;
        resbuf result{};
        ASSERT_EQ(acedGrRead(test.track, &type, &result), RTNORM) << test.script;
        EXPECT_EQ(type, test.type) << test.script;
        if (type == 2) {
            EXPECT_EQ(result.restype, RTSHORT);
            EXPECT_EQ(result.resval.rint, test.character);
        } else {
            EXPECT_EQ(result.restype, RT3DPOINT);
            EXPECT_DOUBLE_EQ(result.resval.rpoint[0], test.x);
            EXPECT_DOUBLE_EQ(result.resval.rpoint[1], test.y);
        }
    }
    int type = 0;
    resbuf result{};
    m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString("")));
    EXPECT_EQ(acedGrRead(1, &type, &result), RTCAN);
    m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString("\x03\n")));
    EXPECT_EQ(acedGrRead(1, &type, &result), RTCAN);
    EXPECT_EQ(acedGrRead(1, nullptr, &result), RTERROR);
    EXPECT_EQ(acedGrRead(1, &type, nullptr), RTERROR);
}

// A pick with Tab held, then the tracked point after it, as a pick handler reads them.
bool g_tabHeld = false;
int g_trackType = 0;
AcGePoint3d g_tracked;
void PickAndTrack() {
    ads_point picked;
    if (acedGetPoint(nullptr, L"\nPick: ", picked) != RTNORM)
        return;
    g_tabHeld = (GetAsyncKeyState(VK_TAB) & 0x8000) != 0;
    resbuf result{};
    if (acedGrRead(1, &g_trackType, &result) == RTNORM)
        g_tracked.set(result.resval.rpoint[0], result.resval.rpoint[1], result.resval.rpoint[2]);
}

TEST_F(InputTest, HeldKeyIsSeenWhenThePickReturns) {
    m_host->commands().addCommand(L"TEST", L"PICKTRACK", L"PICKTRACK", ACRX_CMD_MODAL, &PickAndTrack);
    Run("PICKTRACK\n::hold Tab\n1,1\n::move 6,7\n::release Tab\n");
    EXPECT_TRUE(g_tabHeld);
    EXPECT_EQ(g_trackType, 5);
    EXPECT_EQ(g_tracked, AcGePoint3d(6, 7, 0));
    EXPECT_EQ(GetAsyncKeyState(VK_TAB), 0);
    Run("PICKTRACK\n1,1\n2,3\n");
    EXPECT_FALSE(g_tabHeld);
    EXPECT_EQ(g_trackType, 3);
}

// A watcher that answers every key-down with a backspace, as the outer-frame prompt's does.
void PostBackspace(const MSG* msg) {
    if (msg->message == WM_KEYDOWN)
        host::PostInputCharacter(L'\b');
}

TEST_F(InputTest, PostedCharactersJoinTheInput) {
    ASSERT_TRUE(acedRegisterWatchWinMsg(&PostBackspace));
    ACHAR answer[32] = {};
    // "ab" waits unended; the key's posted backspace erases "b" before "c" arrives.
    m_host->processor().Type(CString("ab"));
    m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString("::key S\nc\n")));
    ASSERT_EQ(acedGetString(0, L"\nText: ", answer, 32), RTNORM);
    EXPECT_EQ(CString(answer), CString("ac"));
    EXPECT_TRUE(acedRemoveWatchWinMsg(&PostBackspace));
    EXPECT_FALSE(host::PostInputCharacter(0));
}

TEST_F(InputTest, DirectivesApplyFromOutsideTheInputLoop) {
    host::CommandProcessor& processor = m_host->processor();
    EXPECT_TRUE(processor.ApplyDirective(CString("::hold Tab")));
    EXPECT_NE(GetKeyState(VK_TAB) & 0x8000, 0);
    EXPECT_TRUE(processor.ApplyDirective(CString("::release Tab")));
    EXPECT_EQ(GetKeyState(VK_TAB), 0);
    EXPECT_TRUE(processor.InputError().IsEmpty());

    EXPECT_FALSE(processor.ApplyDirective(CString("LINE")));
    EXPECT_TRUE(processor.InputError().IsEmpty());
    EXPECT_FALSE(processor.ApplyDirective(CString("::hold NoSuchKey")));
    EXPECT_FALSE(processor.InputError().IsEmpty());
}

} // namespace
