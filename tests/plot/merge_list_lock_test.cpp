// Two sessions of one user merging through the fallback program at once: the list files plot2.tm
// and plot3.tm are the user's, one pair for every session, and the program is started without
// arguments. While another session holds the merge lock (from writing its list until its program
// returned), this session waits, says so once, and neither writes its list nor starts the program;
// then it merges its own list.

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

} // namespace
