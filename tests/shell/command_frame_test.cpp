// Command echo is off while a framed handler runs and comes back on every way out.

#include "host/ed/aced.h"
#include "shell/command_frame.h"
#include "tests/shell/shell_test_host.h"

#include <stdexcept>

// Registers small handlers as commands, runs them by script and checks what CMDECHO was inside the
// handler and what it is afterwards. A handler reaches the runner with a flag that turns the frame
// on or off, and reports the echo it saw through g_echo_seen. The last tests run a command of the
// loaded module and call the prologue and epilogue directly.
ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

namespace {

// Holds -1 until a handler runs; echo is 0 or 1 here, so a handler that never started cannot pass
// for one that saw echo off.
short g_echo_seen = -1;

short Echo() {
    resbuf value{};
    acedGetVar(L"CMDECHO", &value);
    return value.resval.rint;
}

void Ends_Normally() {
    g_echo_seen = Echo();
}

void Cancelled_At_Prompt() {
    g_echo_seen = Echo();
    ads_point point;
    // The \x03 in the script cancels this prompt, so the call returns something other than RTNORM
    // and the handler leaves early by a plain return.
    if (acedGetPoint(nullptr, L"\nPoint: ", point) != RTNORM)
        return;
    acutPrintf(L"\nnot reached");
}

void Throws() {
    g_echo_seen = Echo();
    // The runner has to catch this: the test expects the exception's text in the command output
    // and echo restored.
    throw std::runtime_error("disk full");
}

void Framed_Normal() {
    Run_Command_Handler(Ends_Normally, true);
}
void Framed_Cancel() {
    Run_Command_Handler(Cancelled_At_Prompt, true);
}
void Framed_Throw() {
    Run_Command_Handler(Throws, true);
}
void Unframed_Normal() {
    Run_Command_Handler(Ends_Normally, false);
}

class CommandFrameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_host->documents().New();
        auto& commands = m_host->commands();
        commands.addCommand(L"FRAME_TEST", L"FrameNormal", L"FrameNormal", ACRX_CMD_MODAL, Framed_Normal);
        commands.addCommand(L"FRAME_TEST", L"FrameCancel", L"FrameCancel", ACRX_CMD_MODAL, Framed_Cancel);
        commands.addCommand(L"FRAME_TEST", L"FrameThrow", L"FrameThrow", ACRX_CMD_MODAL, Framed_Throw);
        commands.addCommand(L"FRAME_TEST", L"Unframed", L"Unframed", ACRX_CMD_MODAL, Unframed_Normal);
        g_echo_seen = -1;
    }
};

TEST_F(CommandFrameTest, EchoIsRestoredOnEveryWayOut) {
    const struct {
        const char* script;
        const char* output;
    } cases[] = {
        {"FrameNormal", ""},
        {"FrameCancel\n\x03", "\nPoint: *取消*"},
        {"FrameThrow", "\n命令出错：disk full"},
    };
    // Starting from 0 as well as 1 tells restoring from switching on: an epilogue that always set
    // 1 would fail the second round.
    for (const short before : {1, 0}) {
        for (const auto& c : cases) {
            m_host->SetSysVar(CString("CMDECHO"), before);
            g_echo_seen = -1;
            const std::string output = Run(c.script);
            EXPECT_NE(output.find(c.output), std::string::npos) << c.script << ": " << output;
            EXPECT_EQ(g_echo_seen, 0) << c.script;
            EXPECT_EQ(Echo(), before) << c.script;
        }
    }
}

TEST_F(CommandFrameTest, UnframedHandlersLeaveEchoAlone) {
    m_host->SetSysVar(CString("CMDECHO"), 1);
    Run("Unframed");
    EXPECT_EQ(g_echo_seen, 1);
}

TEST_F(CommandFrameTest, NumberedCommandsOfTheDrawingRunFramed) {
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    m_host->SetSysVar(CString("CMDECHO"), 1);
    // The command runs between the init and unload messages, and its whole output must equal the
    // prompt, so any extra echoed text fails the test.
    EXPECT_EQ(Run("ZK_RudavUriz_17"), "\n选择图形：( 按S键设置 )");
    EXPECT_EQ(Echo(), 1);
    acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
}

TEST_F(CommandFrameTest, PrologueSavesAndEpilogueRestores) {
    m_host->SetSysVar(CString("CMDECHO"), 1);
    resbuf saved{};
    // The caller owns the buffer holding the old value and must pass the same one to End_Command.
    Begin_Command(saved);
    EXPECT_EQ(saved.restype, RTSHORT);
    EXPECT_EQ(saved.resval.rint, 1);
    EXPECT_EQ(Echo(), 0);
    End_Command(saved);
    EXPECT_EQ(Echo(), 1);

    m_host->SetSysVar(CString("FILEDIA"), 0);
    Filedia_On();
    resbuf filedia{};
    acedGetVar(L"FILEDIA", &filedia);
    EXPECT_EQ(filedia.resval.rint, 1);
}

} // namespace
