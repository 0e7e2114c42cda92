// Two sessions of one user merging through the fallback program at once: the list files plot2.tm
// and plot3.tm are the user's, one pair for every session, and the program is started without
// arguments. While another session holds the merge lock (from writing its list until its program
// returned), this session waits, says so once, and neither writes its list nor starts the program;
// then it merges its own list. A lock never let go is waited for with word every few seconds, until
// Esc ends the wait and the merge does not run; a lock file that cannot be locked is told with its
// cause, a link in its place as a link.

#include "host/gui/application.h"
#include "host/gui/main_window.h"
#include "host/os/clock.h"
#include "host/os/file_lock.h"
#include "plot/merge_list_lock.h"
#include "plot/pdf_merge.h"
#include "tests/plot/plot_batch_test_host.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Text_Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MergeListLockTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        fs::create_directories(m_dir / "plugin");
        fs::create_directories(g_User_Data_Folder.ToUtf8());
        g_Plugin_Folder = CString::FromUtf8((m_dir / "plugin").string());
        std::ofstream(m_dir / "plugin" / "itextsharp.dll") << "merge library";
        // The stand-in program takes its job as Kolder.exe does, from plot2.tm, keeps what it read
        // and writes the merged file.
        const fs::path program = m_dir / "plugin" / "Kolder.exe";
        std::ofstream(program) << "#!/bin/sh\ncp '" << List().string() << "' '"
                               << (m_dir / "read.tm").string() << "'\necho merged > '"
                               << Out("合并.pdf").string() << "'\n";
        chmod(program.c_str(), 0755);
    }
    fs::path List() const { return fs::path(g_User_Data_Folder.ToUtf8()) / "plot2.tm"; }
};

TEST_F(MergeListLockTest, AMergeWaitsWhileAnotherSessionHoldsTheListFiles) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string list = List().string();
    const std::string verdict = (m_dir / "other.txt").string();
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other session: its lock, its list, its program running for a while.
        const HANDLE lock = CreateFile(Merge_List_Lock_Path().GetString(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
        OVERLAPPED whole{};
        const bool held =
            lock != INVALID_HANDLE_VALUE && LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
        std::ofstream(list) << "the other session's list";
        const char sign = held ? 'y' : 'n';
        (void)!write(ready[1], &sign, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::ofstream(verdict) << (Text_Of(list) == "the other session's list" ? "kept" : "overwritten");
        _exit(0);
    }
    char sign = 0;
    ASSERT_EQ(read(ready[0], &sign, 1), 1);
    ASSERT_EQ(sign, 'y');
    Merge_Job job;
    job.Pages = {{CString(L"/pages/1.pdf"), CString(L"一")}, {CString(L"/pages/2.pdf"), CString(L"二")}};
    job.Output = CString::FromUtf8(Out("合并.pdf").string());
    m_host->commandLine().Clear();
    EXPECT_TRUE(Write_Merge_List_File(job));
    int status = 0;
    waitpid(other, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(Text_Of(verdict), "kept") << "this session wrote its list while the other's program ran";
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("等待其完成"), std::string::npos);
    const std::string read = Text_Of(m_dir / "read.tm");
    EXPECT_NE(read.find("/pages/2.pdf\r\n二\r\n"), std::string::npos) << read;
    EXPECT_NE(read.find(Out("合并.pdf").string()), std::string::npos) << read;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(MergeListLockTest, EscEndsTheWaitForALockNeverLetGoAndTheMergeDoesNotRun) {
    // The host's window system, whose messages (the script's keys) are pumped while the merge waits.
    host::gui::EnsureApplication();
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other session takes the lock and never lets go while it lives.
        close(ready[0]);
        close(release[1]);
        const HANDLE lock = CreateFile(Merge_List_Lock_Path().GetString(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
        OVERLAPPED whole{};
        const char sign =
            lock != INVALID_HANDLE_VALUE && LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) ? 'y'
                                                                                                       : 'n';
        (void)!write(ready[1], &sign, 1);
        char ignored = 0;
        while (read(release[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char sign = 0;
    ASSERT_EQ(read(ready[0], &sign, 1), 1);
    close(ready[0]);
    ASSERT_EQ(sign, 'y');

    // A second of the host's clock passes at every look at it; the user presses Esc once the wait
    // has said twice that it still waits.
    ULONGLONG now = 0;
    host::os::SetTickSource([&now] { return now += 1000; });
    bool pressed = false;
    host::gui::SetPendingInput([&]() -> std::function<void()> {
        if (pressed || Count(m_host->commandLine().Text().ToUtf8(), "仍在等待另一个程序合并PDF，已等待 ") < 2)
            return {};
        return [&] {
            pressed = true;
            m_host->keys().Press(VK_ESCAPE, 0x1B);
        };
    });
    Merge_Job job;
    job.Pages = {{CString(L"/pages/1.pdf"), CString(L"一")}, {CString(L"/pages/2.pdf"), CString(L"二")}};
    job.Output = CString::FromUtf8(Out("合并.pdf").string());
    m_host->commandLine().Clear();
    const bool merged = Write_Merge_List_File(job);
    host::gui::SetPendingInput({});
    host::os::SetTickSource(nullptr);
    close(release[1]);
    waitpid(other, nullptr, 0);

    EXPECT_FALSE(merged);
    EXPECT_TRUE(pressed);
    const std::string text = m_host->commandLine().Text().ToUtf8();
    EXPECT_EQ(Count(text, "另一个程序正在用 Kolder.exe 合并PDF，等待其完成…（按 Esc 键停止等待）"), 1u)
        << text;
    EXPECT_EQ(Count(text, "仍在等待另一个程序合并PDF，已等待 "), 2u) << text;
    EXPECT_NE(text.find("已按 Esc 键停止等待，本次PDF合并未能进行。"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(List())) << "the list was written";
    EXPECT_FALSE(fs::exists(m_dir / "read.tm")) << "the program was started";
    EXPECT_FALSE(fs::exists(Out("合并.pdf")));
}

TEST_F(MergeListLockTest, ALockFileThatIsAPipeIsToldWithItsCause) {
    ASSERT_EQ(mkfifo(Merge_List_Lock_Path().ToUtf8().c_str(), 0600), 0);
    Merge_Job job;
    job.Pages = {{CString(L"/pages/1.pdf"), CString(L"一")}, {CString(L"/pages/2.pdf"), CString(L"二")}};
    job.Output = CString::FromUtf8(Out("合并.pdf").string());
    m_answers.PushMessageBox(IDOK);
    EXPECT_FALSE(Write_Merge_List_File(job));
    EXPECT_TRUE(Box_Shown("合并列表文件无法锁定，无法合并 !\n\n" + Merge_List_Lock_Path().ToUtf8()))
        << ::testing::PrintToString(m_boxes);
    EXPECT_TRUE(Box_Shown("\n\n原因：该位置不是普通文件（是管道或设备） !"))
        << ::testing::PrintToString(m_boxes);
    EXPECT_FALSE(fs::exists(m_dir / "read.tm")) << "the program was started";
}

// A link where the lock file goes is refused, wherever it leads: the box names the link as the
// cause, the program does not start, and nothing is made or changed through the link.
TEST_F(MergeListLockTest, ALockFileThatIsALinkIsToldAsALink) {
    const fs::path lock = Merge_List_Lock_Path().ToUtf8();
    const fs::path kept = m_dir / "kept.txt";
    std::ofstream(kept) << "the user's file";
    fs::create_directories(m_dir / "a folder");
    for (const fs::path& target : {m_dir / "missing.lock", kept, m_dir / "a folder"}) {
        SCOPED_TRACE(target.filename().string());
        fs::remove(lock);
        fs::create_symlink(target, lock);
        m_boxes.clear();
        Merge_Job job;
        job.Pages = {{CString(L"/pages/1.pdf"), CString(L"一")}, {CString(L"/pages/2.pdf"), CString(L"二")}};
        job.Output = CString::FromUtf8(Out("合并.pdf").string());
        m_answers.PushMessageBox(IDOK);
        EXPECT_FALSE(Write_Merge_List_File(job));
        EXPECT_TRUE(Box_Shown("合并列表文件无法锁定，无法合并 !\n\n" + lock.string() +
                              "\n\n原因：该位置是一个链接，不是普通文件，为安全起见不写入 !"))
            << ::testing::PrintToString(m_boxes);
        EXPECT_TRUE(fs::is_symlink(lock));
        EXPECT_FALSE(fs::exists(m_dir / "missing.lock"));
        EXPECT_EQ(Text_Of(kept), "the user's file");
        EXPECT_TRUE(fs::is_empty(m_dir / "a folder"));
        EXPECT_FALSE(fs::exists(List())) << "the list was written";
        EXPECT_FALSE(fs::exists(m_dir / "read.tm")) << "the program was started";
    }
}

} // namespace
