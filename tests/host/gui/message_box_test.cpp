// Message boxes in console mode: answered by the script provider, logged with caption and text,
// and a plain failure when no answer waits.

#include "gui_test_env.h"

#include "host/gui/cwnd.h"

using MessageBoxTest = GuiTest;

TEST_F(MessageBoxTest, ScriptedAnswersAreReturnedAndEveryBoxIsLogged) {
    answers.PushMessageBox(IDYES);
    answers.PushMessageBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, L"是否中断打印 ？", L"Zenkor打印", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(AfxMessageBox(L"第一行\n第二行"), IDOK);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "[Zenkor打印] 是否中断打印 ？");
    EXPECT_EQ(log[1], "[Quorlin] 第一行\n第二行");
}

TEST_F(MessageBoxTest, NoWaitingAnswerFailsNamingTheBox) {
    CWnd owner;
    EXPECT_EQ(owner.MessageBox(L"文件已存在", L"Zenkor", MB_OK), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "no scripted answer for the message box \"Zenkor\" (文件已存在)");
}
