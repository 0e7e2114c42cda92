#include "host/os/process.h"
#include "host/os/shell_execute.h"
#include "os_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

class ProcessTest : public OsTest {
protected:
    // True while the process exists and has not ended (an ended one may wait to be reaped).
    static bool Runs(pid_t pid) {
        for (int tries = 0; tries < 100; ++tries) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line))
                return false;
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z')
                return false;
            usleep(10000);
        }
        return true;
    }

    // A program in a folder with a space in its name: it writes each argument after the first on
    // its own line into the file named by the first, and exits with 7.
    CString MakeArgumentWriter() {
        Write("my tools/write args",
              "#!/bin/sh\nout=\"$1\"\nshift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
              "\"$out\"\nexit 7\n");
        chmod(Native("my tools/write args").c_str(), 0755);
        return Path("my tools/write args");
    }

    DWORD RunAndWait(const CString& program, const std::vector<CString>& arguments,
                     LPCTSTR folder = nullptr) {
        PROCESS_INFORMATION info{};
        EXPECT_TRUE(CreateProcess(program, arguments, folder, &info));
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = STILL_ACTIVE;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        EXPECT_TRUE(CloseHandle(info.hProcess));
        return code;
    }
};

TEST_F(ProcessTest, WaitsForTheExitCode) {
    EXPECT_EQ(RunAndWait(CString("/bin/true"), {}), 0u);
    EXPECT_EQ(RunAndWait(CString("/bin/false"), {}), 1u);
    EXPECT_EQ(RunAndWait(MakeArgumentWriter(), {Path("out.txt")}), 7u);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out.txt"));
}

TEST_F(ProcessTest, ShellMetacharactersReachTheProgramLiterally) {
    const std::vector<CString> arguments = {CString("args.txt"),
                                            CString("$(touch pwned)"),
                                            CString("; touch pwned2"),
                                            CString("`touch pwned3`"),
                                            CString("a | b && c"),
                                            CString("\"quoted\" 'single'"),
                                            CString("*"),
                                            CString("")};
    const CString folder = Path("");
    EXPECT_EQ(RunAndWait(MakeArgumentWriter(), arguments, folder), 7u);
    EXPECT_EQ(Read("args.txt"),
              "$(touch pwned)\n; touch pwned2\n`touch pwned3`\na | b && c\n\"quoted\" 'single'\n*\n\n");
    for (const char* name : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(std::filesystem::exists(m_dir / name)) << name;
}

TEST_F(ProcessTest, MissingProgramsAndBadHandlesFailPlainly) {
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcess(Path("no such program"), {}, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A command line is not a program: nothing parses it.
    EXPECT_FALSE(CreateProcess(CString("/bin/true; touch pwned"), {}, nullptr, &info));
    Write("not executable");
    EXPECT_FALSE(CreateProcess(Path("not executable"), {}, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CreateProcess(Path(""), {}, nullptr, &info));

    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
    EXPECT_FALSE(GetExitCodeProcess(reinterpret_cast<HANDLE>(0x1234), &code));
    EXPECT_FALSE(CloseHandle(nullptr));
}

struct SplitCase {
    const char* parameters;
    std::vector<std::string> arguments;
};

// The bounded wait that wakes for input, and the stop of a program that does not end: a helper
// that started a program of its own (a script with a background sleep) goes with all it started.
TEST_F(ProcessTest, AWaitWakesForInputOrTheLimitAndAStopEndsTheWholeGroup) {
    Write("hang", "#!/bin/sh\nsleep 600 &\necho $! > '" + Native("child") + "'\nwait\n");
    chmod(Native("hang").c_str(), 0755);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(Path("hang"), {}, nullptr, &info));
    while (Read("child").empty() || Read("child").back() != '\n')
        WaitForSingleObject(info.hProcess, 10);
    const pid_t child = static_cast<pid_t>(std::stol(Read("child")));

    EXPECT_EQ(MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 50, QS_ALLINPUT), WAIT_TIMEOUT);
    host::os::SetInputCheck([] { return true; });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    // A caller that asks for no input is not woken by it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 50, 0), WAIT_TIMEOUT);
    host::os::SetInputCheck({});

    EXPECT_TRUE(TerminateProcess(info.hProcess, 3));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(Runs(child)) << "the program the helper started still runs";
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
}

TEST(SplitCommandLineTest, FollowsTheWindowsRules) {
    const SplitCase cases[] = {
        {"", {}},
        {"  a   b ", {"a", "b"}},
        {"\"C:/Program Files/x.ctb\"", {"C:/Program Files/x.ctb"}},
        {"\"a b\"c d", {"a bc", "d"}},
        {"\"\"", {""}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\"b", {"a\"b"}},
        {"$(rm -rf /) ;|&", {"$(rm", "-rf", "/)", ";|&"}},
        {"\"unclosed text", {"unclosed text"}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::string> got;
        for (const CString& argument : host::os::SplitCommandLine(CString(c.parameters)))
            got.push_back(argument.ToUtf8());
        EXPECT_EQ(got, c.arguments) << c.parameters;
    }
}

class ShellExecuteTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        host::os::SetConsoleMode(true);
        host::os::SetOpenLog([this](const CString& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line.ToUtf8());
        });
    }
    void TearDown() override {
        host::os::SetOpenLog(nullptr);
        host::os::SetOpenerWait(15000);
        host::os::SetConsoleMode(false);
        ProcessTest::TearDown();
    }
    // The lines logged so far, once there are `count` of them or 20 seconds passed.
    std::vector<std::string> LogOnceItHas(std::size_t count) {
        for (int tries = 0; tries < 2000; ++tries) {
            {
                std::lock_guard lock(m_logMutex);
                if (m_log.size() >= count)
                    return m_log;
            }
            usleep(10000);
        }
        std::lock_guard lock(m_logMutex);
        return m_log;
    }
    // An xdg-open stand-in in its own folder that runs the shell commands given.
    void MakeOpener(const std::string& folder, const std::string& commands) {
        Write(folder + "/xdg-open", "#!/bin/sh\n" + commands + "\n");
        chmod(Native(folder + "/xdg-open").c_str(), 0755);
    }
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

int Result(HINSTANCE instance) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(instance));
}

TEST_F(ShellExecuteTest, ConsoleModeLogsTheRequestAndOpensNothing) {
    Write("sheets/all.pdf");
    EXPECT_EQ(Result(ShellExecute(nullptr, L"open", Path("sheets/all.pdf"), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    // A relative name is taken in the given folder; a folder opens the same way.
    EXPECT_EQ(Result(ShellExecute(nullptr, nullptr, L"all.pdf", nullptr, Path("sheets"), 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(Result(ShellExecute(nullptr, L"open", L"mailto:someone@example.com", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log[0].rfind("打开: " + Native("sheets/all.pdf"), 0), 0u) << m_log[0];
    EXPECT_NE(m_log[0].find("未打开"), std::string::npos) << m_log[0];
    EXPECT_EQ(m_log[1].rfind("打开: " + Native("sheets/all.pdf"), 0), 0u) << m_log[1];
    EXPECT_EQ(m_log[2].rfind("打开: mailto:someone@example.com", 0), 0u) << m_log[2];

    EXPECT_EQ(Result(ShellExecute(nullptr, L"open", Path("missing.pdf"), nullptr, nullptr, 1)), SE_ERR_FNF);
    EXPECT_EQ(Result(ShellExecute(nullptr, L"open", nullptr, nullptr, nullptr, 1)), SE_ERR_FNF);
    EXPECT_EQ(Result(ShellExecute(nullptr, L"print", Path("sheets/all.pdf"), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(ShellExecuteTest, ProgramsStartWithTheirParametersSplitAndCanBeAwaited) {
    const CString program = MakeArgumentWriter();
    const CString folder = Path("");
    SHELLEXECUTEINFO info{sizeof(SHELLEXECUTEINFO),
                          SEE_MASK_NOCLOSEPROCESS,
                          nullptr,
                          L"open",
                          program,
                          L"out.txt \"two words\" $(touch pwned)",
                          folder,
                          1,
                          nullptr,
                          nullptr};
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_GT(Result(info.hInstApp), 32);
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(info.hProcess);
    EXPECT_EQ(Read("out.txt"), "two words\n$(touch\npwned)\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "pwned"));
    EXPECT_TRUE(m_log.empty());
}

// In windowed mode the log says where the file is and whether the desktop's program opened it:
// xdg-open's answer decides, told once it came (the call itself answers at once).
TEST_F(ShellExecuteTest, WindowedModeLogsWhatTheOpenerAnswered) {
    Write("sheets/all.pdf");
    const std::string target = Native("sheets/all.pdf");
    MakeOpener("opens", "printf '%s\\n' \"$1\" > \"${0%/*}/asked.txt\"");
    // As xdg-open without a program for the file: a note on standard error, status 3.
    MakeOpener("no program", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3");
    MakeOpener("fails", "exit 4");
    // As the generic xdg-open, which waits for the program it started.
    MakeOpener("stays", "/bin/sleep 2");
    std::filesystem::create_directories(m_dir / "empty");
    const struct {
        const char* path;
        int result;
        std::string line;
    } cases[] = {
        {"opens", 33, "打开: " + target},
        {"no program", 33, "打开: " + target + "（未打开：没有能打开它的程序，xdg-open 退出状态 3）"},
        {"fails", 33, "打开: " + target + "（未打开：打开它的程序失败了，xdg-open 退出状态 4）"},
        {"stays", 33, "打开: " + target},
        {"empty", SE_ERR_NOASSOC, "打开: " + target + "（未打开：没有 xdg-open）"},
    };
    host::os::SetConsoleMode(false);
    host::os::SetOpenerWait(300);
    for (const auto& c : cases) {
        {
            std::lock_guard lock(m_logMutex);
            m_log.clear();
        }
        SetVariable("PATH", Native(c.path));
        EXPECT_EQ(Result(ShellExecute(nullptr, L"open", Path("sheets/all.pdf"), nullptr, nullptr, 1)),
                  c.result)
            << c.path;
        EXPECT_EQ(LogOnceItHas(1), std::vector<std::string>{c.line}) << c.path;
    }
    EXPECT_EQ(Read("opens/asked.txt"), target + "\n");
}

// What an opener answers after its sink was replaced (the window it was meant for is gone) is
// told to nobody. The opener ends only when the test lets it, after the sink was replaced; the
// test then waits until the opener's watcher has truly reported.
TEST_F(ShellExecuteTest, AnOpenersLineGoesOnlyToTheSinkItWasStartedUnder) {
    Write("sheets/all.pdf");
    MakeOpener("held", "while [ ! -e '" + Native("go") + "' ]; do /bin/sleep 0.05; done\nexit 3");
    host::os::SetConsoleMode(false);
    SetVariable("PATH", Native("held"));
    EXPECT_EQ(Result(ShellExecute(nullptr, L"open", Path("sheets/all.pdf"), nullptr, nullptr, 1)), 33);
    EXPECT_FALSE(host::os::WaitForOpenerAnswers(0)) << "the opener is not watched";
    std::vector<std::string> later;
    std::mutex laterMutex;
    host::os::SetOpenLog([&](const CString& line) {
        std::lock_guard lock(laterMutex);
        later.push_back(line.ToUtf8());
    });
    Write("go");
    ASSERT_TRUE(host::os::WaitForOpenerAnswers(20000)) << "the opener's watcher never reported";
    host::os::SetOpenLog(nullptr);
    std::lock_guard lock(laterMutex);
    EXPECT_TRUE(later.empty()) << later.front();
    std::lock_guard logLock(m_logMutex);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

} // namespace
