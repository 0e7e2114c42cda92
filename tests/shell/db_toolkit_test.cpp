// System variables, undo recording and the document lock through the toolkit.

#include "host/ed/display.h"
#include "host/ed/documents.h"
#include "shell/db_toolkit.h"
#include "tests/shell/shell_test_host.h"

namespace {

using DbToolkitTest = ShellTest;

// Exercises the toolkit object against the test host: typed reads and writes of system variables,
// the error from undo recording, the scoped document lock and the display refresh. Reads are
// judged by both the returned status and the output argument, since a failed read also overwrites
// the latter.
TEST_F(DbToolkitTest, GettersReportWhetherTheVariableExists) {
    m_host->documents().New();
    short number = 99;
    EXPECT_TRUE(g_Db_Toolkit.Get_Int_Sysvar(CString("CMDECHO"), number));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(g_Db_Toolkit.Get_Int_Sysvar(CString("NO_SUCH_VAR"), number));
    EXPECT_EQ(number, 0);
    // ACADVER exists but holds text, so a variable of the wrong type fails just like a missing
    // one, and the output is zeroed.
    EXPECT_FALSE(g_Db_Toolkit.Get_Int_Sysvar(CString("ACADVER"), number));
    EXPECT_EQ(number, 0);

    CString text("stale");
    EXPECT_TRUE(g_Db_Toolkit.Get_Text_Sysvar(CString("DWGNAME"), text));
    EXPECT_EQ(text.ToUtf8(), "Drawing1.dxf");
    EXPECT_FALSE(g_Db_Toolkit.Get_Text_Sysvar(CString("NO_SUCH_VAR"), text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(g_Db_Toolkit.Get_Text_Sysvar(CString("CMDECHO"), text));
    EXPECT_TRUE(text.IsEmpty());

    double real = 5.0;
    // This getter answers with a request code, not a bool, so its result must not be tested as
    // true or false.
    EXPECT_EQ(g_Db_Toolkit.Get_Real_Sysvar(CString("NO_SUCH_VAR"), real), RTERROR);
    EXPECT_EQ(real, 0.0);
}

TEST_F(DbToolkitTest, SettersAnswerWhetherTheHostTookTheValue) {
    m_host->documents().New();
    EXPECT_TRUE(g_Db_Toolkit.Set_Int_Sysvar(CString("FILEDIA"), 1));
    // FILEDIA accepts only 0 or 1, so the host refuses 7; DWGNAME below is read-only.
    EXPECT_FALSE(g_Db_Toolkit.Set_Int_Sysvar(CString("FILEDIA"), 7));
    EXPECT_FALSE(g_Db_Toolkit.Set_Text_Sysvar(CString("DWGNAME"), CString("x.dwg")));
    EXPECT_FALSE(g_Db_Toolkit.Set_Int_Sysvar(CString("NO_SUCH_VAR"), 1));
}

TEST_F(DbToolkitTest, UndoRecordingOfAnObjectThatCannotBeOpenedAnswersTheOpenError) {
    EXPECT_NE(g_Db_Toolkit.Set_Undo_Recording(AcDbObjectId(), false), Acad::eOk);
}

TEST_F(DbToolkitTest, TheDocumentLockLastsForItsScope) {
    AcApDocument* document = m_host->documents().New();
    const int before = document->LockCount();
    {
        // The lock is released when this object leaves the inner block. The count is compared with
        // its earlier value, so locks already held do not matter.
        const Current_Document_Lock lock;
        EXPECT_TRUE(lock.Locked());
        EXPECT_EQ(document->LockCount(), before + 1);
    }
    EXPECT_EQ(document->LockCount(), before);
}

} // namespace

namespace {

// The refresh flushes the graphics the current document queued and redraws the view; without a
// document it still redraws.
TEST_F(DbToolkitTest, RegenDisplayFlushesTheQueuedGraphicsAndRedraws) {
    int redraws = 0;
    host::SetDisplayRefresh([&] { ++redraws; });
    g_Db_Toolkit.Regen_Display();
    EXPECT_EQ(redraws, 1);

    m_host->documents().New();
    AcTransactionManager* transactions = actrTransactionManager;
    ASSERT_NE(transactions, nullptr);
    transactions->queueForGraphicsFlush();
    g_Db_Toolkit.Regen_Display();
    EXPECT_FALSE(transactions->graphicsFlushQueued());
    // A lower bound, so redraws beyond the two explicit refreshes are allowed.
    EXPECT_GE(redraws, 2);
    // The callback refers to the local counter and must be removed before that counter goes out of
    // scope.
    host::SetDisplayRefresh(nullptr);
}

} // namespace
