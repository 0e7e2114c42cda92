// The temporary files of the host's writers (".save-" of the safe write, ".tmp-" of
// CAtlTemporaryFile, ".copy-" of CopyFile) that a killed run left behind are removed the next time
// a writer writes into their folder; the files of a run still writing there, files of another
// user and a user's files that merely look alike stay. So are those of the previous form (six
// random characters, no check, no lock) when provably left by a killed writer.

#include "host/os/files.h"
#include "host/os/held_temporary.h"
#include "host/os/safe_file.h"
#include "host/os/temporary_file.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/unprivileged.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

TEST_F(HeldTemporaryTest, FilesOfThePreviousFormGoOnlyWhenProvablyLeftByAKilledWriter) {
    const std::string folder = "previous";
    std::filesystem::create_directory(m_dir / folder);
    // name, mode, left unchanged for two minutes (else written a moment ago), removed
    const struct {
        const char* name;
        mode_t mode;
        bool quiet;
        bool removed;
    } cases[] = {
        {".save-aB3dE9", 0600, true, true},   // a safe write killed mid-write
        {".tmp-Zq81Lm", 0600, true, true},    // a temporary file killed mid-write
        {".copy-X7yKp2", 0600, true, true},   // a copy killed mid-write
        {".save-abcdef", 0600, true, false},  // a word of one case, as a user names a file
        {".tmp-BACKUP", 0600, true, false},   // the same in capitals
        {".save-Ab3dE9", 0644, true, false},  // not the mode mkstemp gave
        {".copy-Ab3dE9x", 0600, true, false}, // seven characters
        {".tmp-Ab3_E9", 0600, true, false},   // a character mkstemp never draws
        {".save-Qw3rTy", 0600, false, false}, // changed a moment ago: its writer may be renaming it
    };
    const timespec two_minutes_ago[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    const auto leave = [&](const std::string& name, mode_t mode, bool quiet) {
        const std::string path = Native(folder + "/" + name);
        Write(folder + "/" + name, "partial");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (quiet) {
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), two_minutes_ago, AT_SYMLINK_NOFOLLOW), 0);
        }
    };
    for (const auto& c : cases)
        leave(c.name, c.mode, c.quiet);
    // One still open in a live process, as the previous writers kept theirs; one with a second name;
    // a link of that form; and another user's.
    leave(".save-Op3nEd", 0600, true);
    leave(".copy-Tw0Nam", 0600, true);
    ASSERT_EQ(link(Native(folder + "/.copy-Tw0Nam").c_str(), Native(folder + "/second-name").c_str()), 0);
    leave("target", 0600, true);
    std::filesystem::create_symlink("target", m_dir / folder / ".tmp-L1nkEd");
    Names kept = {".save-Op3nEd", ".copy-Tw0Nam", "second-name", "target", ".tmp-L1nkEd"};
    if (geteuid() == 0) {
        leave(".save-N0b0dY", 0600, true);
        ASSERT_EQ(
            chown(Native(folder + "/.save-N0b0dY").c_str(), quorlin::test::NobodyId, quorlin::test::NobodyId),
            0);
        kept.insert(".save-N0b0dY");
    }
    int release[2];
    int ready[2];
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(release[1]);
        close(ready[0]);
        const int fd = open(Native(folder + "/.save-Op3nEd").c_str(), O_RDWR);
        const char sign = fd >= 0 ? 'y' : 'n';
        if (write(ready[1], &sign, 1) != 1)
            _exit(1);
        char ignored = 0;
        while (read(release[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    close(release[0]);
    close(ready[1]);
    char sign = 'n';
    ASSERT_EQ(read(ready[0], &sign, 1), 1);
    close(ready[0]);
    ASSERT_EQ(sign, 'y');

    EXPECT_EQ(host::os::detail::RemoveStaleTemporaries(Native(folder)), 3);
    const Names left = Entries(folder);
    for (const auto& c : cases)
        EXPECT_EQ(left.count(c.name) == 0, c.removed) << c.name;
    for (const std::string& name : kept)
        EXPECT_TRUE(left.count(name)) << name << " was removed";

    close(release[1]);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Closed, the file left is one of a killed writer's and goes.
    EXPECT_EQ(host::os::detail::RemoveStaleTemporaries(Native(folder)), 1);
    EXPECT_FALSE(Entries(folder).count(".save-Op3nEd"));
}

} // namespace
