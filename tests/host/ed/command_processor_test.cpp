#include "test_host.h"

#include "host/ed/aced.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the command events it receives.
class Recorder : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* name) override { events.push_back("start " + CString(name).ToUtf8()); }
    void commandEnded(const ACHAR* name) override { events.push_back("end " + CString(name).ToUtf8()); }
    void commandCancelled(const ACHAR* name) override {
        events.push_back("cancel " + CString(name).ToUtf8());
    }
    void commandFailed(const ACHAR* name) override { events.push_back("fail " + CString(name).ToUtf8()); }
    void sysVarChanged(const ACHAR* name, Adesk::Boolean ok) override {
        events.push_back("var " + CString(name).ToUtf8() + (ok ? " ok" : " no"));
    }
    std::vector<std::string> events;
};

void AskPoint() {
    ads_point pt;
    acedInitGet(0, L"Skip");
    const int status = acedGetPoint(nullptr, L"\nPoint: ", pt);
    if (status == RTNORM)
        acutPrintf(L"[pt %g,%g,%g]", pt[0], pt[1], pt[2]);
    else
        acutPrintf(L"[status %d]", status);
}

void QueueAndPrint() {
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"ASK\n3,4\n", true, false, false);
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"ASK 5,6 ", true, false, false);
    acutPrintf(L"[queued]");
}

void Throws() {
    throw 1;
}

void RunsView() {
    acutPrintf(L"[cmds %d]", acedCommandS(RTSTR, L"-view", RTSTR, L"_top", RTNONE));
}

void AskText() {
    ACHAR text[64];
    if (acedGetString(1, L"\nText: ", text, 64) == RTNORM)
        acutPrintf(L"[text %s]", text);
}

void AskWord() {
    ACHAR word[64];
    if (acedGetString(0, L"\nWord: ", word, 64) == RTNORM)
        acutPrintf(L"[word %s]", word);
}

void Fails() {
    acutPrintf(L"[failing]");
    host::EditorHost::Current()->processor().MarkFailed();
}

void RunsFails() {
    acutPrintf(L"[nested %d]", acedCommandS(RTSTR, L"FAILS", RTNONE));
}

// A module's command that tells the user its work was not all done.
void ModuleFails() {
    acutPrintf(L"[sheets left]");
    host::MarkCommandFailed();
}

// A module's command that judges the command it runs: the nested failure is its to tell.
void JudgesFails() {
    host::JudgeNestedCommands();
    RunsFails();
}

// The same, telling that its work was not all done after all.
void JudgesFailsAndFails() {
    JudgesFails();
    ModuleFails();
}

class CommandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_host->documents().New();
        m_host->editor().addReactor(&recorder);
        AcEdCommandStack* stack = acedRegCmds;
        stack->addCommand(L"T", L"ASK", L"ASK", ACRX_CMD_MODAL, AskPoint);
        stack->addCommand(L"T", L"QUEUE", L"QUEUE", ACRX_CMD_MODAL, QueueAndPrint);
        stack->addCommand(L"T", L"BOOM", L"BOOM", ACRX_CMD_MODAL, Throws);
        stack->addCommand(L"T", L"RUNVIEW", L"RUNVIEW", ACRX_CMD_MODAL, RunsView);
        stack->addCommand(L"T", L"ASKTEXT", L"ASKTEXT", ACRX_CMD_MODAL, AskText);
        stack->addCommand(L"T", L"ASKWORD", L"ASKWORD", ACRX_CMD_MODAL, AskWord);
        stack->addCommand(L"T", L"FAILS", L"FAILS", ACRX_CMD_MODAL, Fails);
        stack->addCommand(L"T", L"RUNFAILS", L"RUNFAILS", ACRX_CMD_MODAL, RunsFails);
        stack->addCommand(L"T", L"MODFAILS", L"MODFAILS", ACRX_CMD_MODAL, ModuleFails);
        stack->addCommand(L"T", L"JUDGES", L"JUDGES", ACRX_CMD_MODAL, JudgesFails);
        stack->addCommand(L"T", L"JUDGESFAILS", L"JUDGESFAILS", ACRX_CMD_MODAL, JudgesFailsAndFails);
    }
    Recorder recorder;
};

TEST_F(CommandTest, UnknownCommandPrintsTheHostLineAndFiresNoEvent) {
    EXPECT_EQ(Run("foo"), "\n未知命令“FOO”。按 F1 查看帮助。");
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(CommandTest, PromptAnswersByCase) {
    struct Case {
        const char* script;
        const char* printed;
        const char* lastEvent;
    };
    const Case cases[] = {
        {"ask\n1.5,2", "\nPoint: [pt 1.5,2,0]", "end ASK"},
        {"_Ask 1,2,3", "\nPoint: [pt 1,2,3]", "end ASK"},
        {"ASK\ns", "\nPoint: [status -5005]", "end ASK"},
        {"ASK\n\n", "\nPoint: [status 5000]", "end ASK"},
        {"ASK\nnonsense\n7,8", "\nPoint: \n需要点或选项关键字。\nPoint: [pt 7,8,0]", "end ASK"},
        {"ASK\n\x03", "\nPoint: *取消*[status -5002]", "cancel ASK"},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        EXPECT_EQ(Run(c.script), c.printed) << c.script;
        ASSERT_FALSE(recorder.events.empty()) << c.script;
        EXPECT_EQ(recorder.events.front(), "start ASK");
        EXPECT_EQ(recorder.events.back(), c.lastEvent) << c.script;
    }
}

TEST_F(CommandTest, QueuedTextRunsAfterTheQueuingCommandInOrder) {
    const std::string printed = Run("QUEUE");
    EXPECT_EQ(printed, "[queued]\nPoint: [pt 3,4,0]\nPoint: [pt 5,6,0]");
    const std::vector<std::string> expected = {"start QUEUE", "end QUEUE", "start ASK",
                                               "end ASK",     "start ASK", "end ASK"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(CommandTest, TextQueuedWhileIdleFeedsTheNextPromptAndCancelAtIdleDoesNothing) {
    acDocManager->sendStringToExecute(acDocManager->curDocument(),
                                      L"\x03\x03"
                                      L"ASK\n\x03\x03",
                                      true, false, false);
    EXPECT_EQ(Run(""), "\nPoint: *取消*[status -5002]");
    const std::vector<std::string> expected = {"start ASK", "cancel ASK"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(CommandTest, InputEndingWhilePromptWaitsNamesThePrompt) {
    Run("ASK");
    EXPECT_EQ(m_host->processor().InputError().ToUtf8(), "the input ended while this prompt waited: Point:");
}

TEST_F(CommandTest, ThrowingCommandFailsWithoutCrashing) {
    const std::string printed = Run("BOOM");
    EXPECT_NE(printed.find("BOOM"), std::string::npos);
    EXPECT_EQ(recorder.events.back(), "fail BOOM");
}

TEST_F(CommandTest, CommandSRunsHostCommandNestedWithItsGlobalName) {
    m_host->sysVars().SetInternal(CString("VIEWDIR"), AcGePoint3d(1.0, 1.0, 1.0));
    resbuf echo{nullptr, RTSHORT, {}};
    echo.resval.rint = 0;
    ASSERT_EQ(acedSetVar(L"CMDECHO", &echo), RTNORM);
    EXPECT_EQ(Run("RUNVIEW"), "[cmds 5100]");
    const std::vector<std::string> expected = {"var CMDECHO ok", "start RUNVIEW", "start -VIEW", "end -VIEW",
                                               "end RUNVIEW"};
    EXPECT_EQ(recorder.events, expected);
    const std::optional<host::SysVarValue> dir = m_host->sysVars().Get(CString("VIEWDIR"));
    EXPECT_TRUE(std::get<AcGePoint3d>(*dir).isEqualTo(AcGePoint3d(0.0, 0.0, 1.0)));
}

TEST_F(CommandTest, BlanksEndCommandNamesAndAnswersExceptAtTextPrompts) {
    struct Case {
        const char* script;
        const char* printed;
    };
    const Case cases[] = {
        // A blank ends a command name, a point and a word; the rest of the line is the next input.
        {"ASK 1,2 ASK 3,4", "\nPoint: [pt 1,2,0]\nPoint: [pt 3,4,0]"},
        {"ASKWORD Model Quorlin_PDF.pc3",
         "\nWord: [word Model]\n未知命令“QUORLIN_PDF.PC3”。按 F1 查看帮助。"},
        // A text prompt that accepts blanks (cronly) ends only at the end of the line.
        {"ASKTEXT Model Quorlin_PDF.pc3", "\nText: [text Model Quorlin_PDF.pc3]"},
        {"ASKTEXT\n a b \nASK 5,6", "\nText: [text  a b ]\nPoint: [pt 5,6,0]"},
        // An empty line at a text prompt is Enter.
        {"ASKTEXT\n\nASK 7,8", "\nText: [text ]\nPoint: [pt 7,8,0]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.script), c.printed) << c.script;
    // A macro as a menu item or the plug-in queues it: the trailing blank ends the command name.
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"ASKWORD one two ", true, false, false);
    EXPECT_EQ(Run(""), "\nWord: [word one]\n未知命令“TWO”。按 F1 查看帮助。");
}

TEST_F(CommandTest, EnterOrABlankAtTheIdleCommandLineRepeatsTheLastCommand) {
    struct Case {
        const char* script;
        const char* printed;
    };
    const Case cases[] = {
        // Before any command Enter does nothing.
        {"\n", ""},
        {"ASK 1,2\n\n3,4", "\nPoint: [pt 1,2,0]\nPoint: [pt 3,4,0]"},
        // A blank at the idle command line is Enter.
        {" 5,6", "\nPoint: [pt 5,6,0]"},
        // An unknown name does not become the last command.
        {"foo\n\n7,8", "\n未知命令“FOO”。按 F1 查看帮助。\nPoint: [pt 7,8,0]"},
        // Enter at a prompt answers it; only at the idle command line does it repeat.
        {"ASK\n\n\n9,9", "\nPoint: [status 5000]\nPoint: [pt 9,9,0]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.script), c.printed) << c.script;
    EXPECT_EQ(m_host->processor().LastCommand(), CString("ASK"));
}

TEST_F(CommandTest, FailedCommandIsNamedWithTheLineThatStartedItAndInputGoesOn) {
    struct Case {
        const char* script;
        const char* failure;
        const char* printed;
    };
    const Case cases[] = {
        {"ASK 1,1\nFAILS\nASK 2,2", "line 2 (FAILS): the command FAILS failed",
         "\nPoint: [pt 1,1,0][failing]\nPoint: [pt 2,2,0]"},
        // Nested through acedCommandS: the inner command is named, the outer line is the one read.
        {"ASK 1,1\nRUNFAILS\nFAILS", "line 2 (RUNFAILS): the command FAILS failed",
         "\nPoint: [pt 1,1,0][failing][nested -5003][failing]"},
        {"ASK 1,1\nASK\n\x03\nfoo", "",
         "\nPoint: [pt 1,1,0]\nPoint: *取消*[status -5002]\n未知命令“FOO”。按 F1 查看帮助。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), c.printed) << c.script;
        EXPECT_EQ(m_host->processor().CommandFailure().ToUtf8(), c.failure) << c.script;
        EXPECT_TRUE(m_host->processor().InputError().IsEmpty()) << c.script;
    }
}

// A module's word that its work failed ends its command as the host's own failed commands end, and
// outside any command (a modeless dialog's button, applied from a script line) names that line.
TEST_F(CommandTest, AModulesFailureIsTheCommandsOrTheLinesThatStartedIt) {
    EXPECT_EQ(Run("ASK 1,1\nMODFAILS\nASK 2,2"), "\nPoint: [pt 1,1,0][sheets left]\nPoint: [pt 2,2,0]");
    EXPECT_EQ(m_host->processor().CommandFailure().ToUtf8(),
              "line 2 (MODFAILS): the command MODFAILS failed");
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "fail MODFAILS"),
              recorder.events.end());

    m_host->processor().AddDirective(CString("button"), [](const CString&) {
        host::MarkCommandFailed();
        return true;
    });
    EXPECT_EQ(Run("ASK 1,1\n::button\nASK 2,2"), "\nPoint: [pt 1,1,0]\nPoint: [pt 2,2,0]");
    EXPECT_EQ(m_host->processor().CommandFailure().ToUtf8(), "line 2 (::button): the work it started failed");
    EXPECT_TRUE(m_host->processor().InputError().IsEmpty());
}

// A command that judges the commands it runs alone decides whether the work failed: the nested
// failure still ends the nested command as failed and answers RTREJ, and the judging command's
// own word names the failure. Once that command has ended, a nested failure counts again.
TEST_F(CommandTest, ACommandThatJudgesItsNestedCommandsAloneDecidesTheFailure) {
    struct Case {
        const char* script;
        const char* failure;
        const char* printed;
    };
    const Case cases[] = {
        {"ASK 1,1\nJUDGES\nASK 2,2", "", "\nPoint: [pt 1,1,0][failing][nested -5003]\nPoint: [pt 2,2,0]"},
        {"JUDGES\nJUDGESFAILS", "line 2 (JUDGESFAILS): the command JUDGESFAILS failed",
         "[failing][nested -5003][failing][nested -5003][sheets left]"},
        {"JUDGES\nRUNFAILS", "line 2 (RUNFAILS): the command FAILS failed",
         "[failing][nested -5003][failing][nested -5003]"},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        EXPECT_EQ(Run(c.script), c.printed) << c.script;
        EXPECT_EQ(m_host->processor().CommandFailure().ToUtf8(), c.failure) << c.script;
        EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "fail FAILS"),
                  recorder.events.end())
            << c.script;
    }
}

TEST_F(CommandTest, CommandSWithUnknownNameAnswersError) {
    EXPECT_EQ(acedCommandS(RTSTR, L"NO_SUCH_COMMAND", RTNONE), RTERROR);
    EXPECT_EQ(acedCommandS(RTSTR, L"-view", RTSTR, L"sideways", RTNONE), RTCAN);
}

} // namespace
