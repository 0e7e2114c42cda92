// The temporary files of the host's writers (".save-" of the safe write, ".tmp-" of
// CAtlTemporaryFile, ".copy-" of CopyFile) that a killed run left behind are removed the next time
// a writer writes into their folder; the files of a run still writing there, files of another
// user and a user's files that merely look alike stay.

#include "host/os/files.h"
#include "host/os/held_temporary.h"
#include "host/os/safe_file.h"
#include "host/os/temporary_file.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/unprivileged.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

class HeldTemporaryTest : public OsTest {
protected:
    Names Entries(const std::string& folder) const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Starts each writer of the host in the folder as a run of its own (a process): the safe write
    // and the temporary file with some bytes written, and the copy's temporary file. A killed run is
    // stopped with SIGKILL in the middle of its writes; a live one waits until `release` is closed.
    pid_t StartRun(const std::string& folder, bool killed, int& release) {
        int ready[2];
        int wait[2];
        if (pipe(ready) != 0 || pipe(wait) != 0)
            return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            close(wait[1]);
            const std::string at = Native(folder);
            host::os::SafeFile save(at + "/sheet.pdf");
            CAtlTemporaryFile temporary;
            std::string copy;
            const bool started =
                save.Open() && save.Write("partial") &&
                temporary.Create(CString::FromUtf8(at).GetString()) == S_OK &&
                temporary.Write("partial", 7) == S_OK &&
                host::os::detail::CreateHeldTemporary(at, host::os::detail::CopyTemporaryPrefix, copy) >= 0;
            std::fflush(save.Stream());
            if (killed)
                raise(SIGKILL);
            const char answer = started ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1)
                _exit(1);
            char ignored = 0;
            while (read(wait[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(wait[0]);
        release = wait[1];
        if (killed) {
            close(ready[0]);
            int status = 0;
            waitpid(child, &status, 0);
            close(release);
            release = -1;
            return WIFSIGNALED(status) ? child : -1;
        }
        char answer = 'n';
        const bool started = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
        return started ? child : -1;
    }
};

TEST_F(HeldTemporaryTest, ANameOfTheFormWithItsCheckIsATemporaryAndLookAlikesAreNot) {
    std::string path;
    const int fd =
        host::os::detail::CreateHeldTemporary(Native(""), host::os::detail::SaveTemporaryPrefix, path);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_TRUE(host::os::detail::IsTemporaryName(name)) << name;
    std::string other = name;
    other.back() = other.back() == 'A' ? 'B' : 'A';
    for (const std::string& look_alike :
         {other, std::string(".save-abcdef"), std::string(".tmp-report.txt"),
          std::string(".copy-") + name.substr(6), name + ".pdf", std::string("save-") + name.substr(6)})
        EXPECT_FALSE(host::os::detail::IsTemporaryName(look_alike)) << look_alike;
}

TEST_F(HeldTemporaryTest, StaleTemporariesGoBeforeAWriteAndALiveRunsStay) {
    const std::vector<std::pair<const char*, std::function<bool(const std::string& folder)>>> writers = {
        {"safe write",
         [](const std::string& at) { return host::os::WriteFileSafely(at + "/out.pdf", "whole"); }},
        {"temporary file",
         [](const std::string& at) {
             CAtlTemporaryFile file;
             return file.Create(CString::FromUtf8(at).GetString()) == S_OK &&
                    file.Write("whole", 5) == S_OK &&
                    file.Close(CString::FromUtf8(at + "/out.pdf").GetString()) == S_OK;
         }},
        {"CopyFile",
         [this](const std::string& at) {
             return CopyFile(Path("source.pdf").GetString(), CString::FromUtf8(at + "/out.pdf").GetString(),
                             FALSE) != FALSE;
         }},
    };
    Write("source.pdf", "whole");
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const std::string folder = std::string("folder ") + name;
        std::filesystem::create_directory(m_dir / folder);
        Write(folder + "/sheet.pdf", "the user's earlier sheet");
        // A user's files that look like temporary files.
        const Names users = {".save-abcdef", ".tmp-Q1w2E3r4", ".copy-notes.txt", "sheet.pdf"};
        for (const std::string& file : users)
            Write(folder + "/" + file, "the user's");

        // A run still writing, then a run killed while it wrote.
        int release = -1;
        const pid_t live = StartRun(folder, false, release);
        ASSERT_GT(live, 0);
        Names running;
        for (const std::string& file : Entries(folder))
            if (!users.count(file))
                running.insert(file);
        ASSERT_EQ(running.size(), 3u);
        int unused = -1;
        ASSERT_GT(StartRun(folder, true, unused), 0);
        Names stale;
        for (const std::string& file : Entries(folder))
            if (!users.count(file) && !running.count(file))
                stale.insert(file);
        ASSERT_EQ(stale.size(), 3u);
        // A stale temporary file of another user is not this user's to remove.
        Names others;
        if (geteuid() == 0) {
            const std::string theirs = *stale.begin();
            ASSERT_EQ(chown(Native(folder + "/" + theirs).c_str(), quorlin::test::NobodyId,
                            quorlin::test::NobodyId),
                      0);
            stale.erase(theirs);
            others.insert(theirs);
        }

        EXPECT_TRUE(write(Native(folder)));
        const Names left = Entries(folder);
        for (const std::string& file : stale)
            EXPECT_FALSE(left.count(file)) << file << " of the killed run was left";
        for (const Names* kept : std::vector<const Names*>{&users, &running, &others})
            for (const std::string& file : *kept)
                EXPECT_TRUE(left.count(file)) << file << " was removed";
        EXPECT_EQ(Read(folder + "/sheet.pdf"), "the user's");
        EXPECT_EQ(Read(folder + "/out.pdf"), "whole");

        close(release);
        int status = 0;
        waitpid(live, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

} // namespace
