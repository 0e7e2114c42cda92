// The private folders of the host's runs (CreatePrivateFolder) are held while their run lives:
// the folders a killed run left behind go, with everything in them, when RemoveStalePrivateFolders
// sweeps their parent; a live run's folders, this process's own, another user's, links (and the
// folders they lead to) and a user's folders that merely look alike stay.

#include "host/os/files.h"
#include "host/os/held_folder.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/unprivileged.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;

Names Entries(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A run in a process of its own that makes a private folder in `parent` for each prefix and puts a
// page, a folder with a file and a link to `outside` in each. A killed run ends with SIGKILL once
// its folders are made; a live one holds them until `release` is closed. The folders' names are
// added to `made`; the run's process id, or -1 when it did not start.
pid_t StartRun(const fs::path& parent, const std::vector<std::string>& prefixes, const fs::path& outside,
               bool killed, Names& made, int& release) {
    int ready[2];
    int wait[2];
    if (pipe(ready) != 0 || pipe(wait) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(wait[1]);
        std::string names;
        for (const std::string& prefix : prefixes) {
            const CString folder =
                host::os::CreatePrivateFolder(CString::FromUtf8(parent.string()), CString::FromUtf8(prefix));
            if (folder.IsEmpty())
                _exit(1);
            const fs::path path = folder.ToUtf8();
            std::ofstream(path / "1.pdf") << "%PDF-1.7 a page";
            fs::create_directory(path / "sub");
            std::ofstream(path / "sub" / "inner.txt") << "inner";
            std::error_code ignored;
            fs::create_directory_symlink(outside, path / "outside", ignored);
            names += path.filename().string() + "\n";
        }
        names += "\n";
        if (write(ready[1], names.data(), names.size()) != static_cast<ssize_t>(names.size()))
            _exit(1);
        if (killed)
            raise(SIGKILL);
        char ignored = 0;
        while (read(wait[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(wait[0]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while (text.find("\n\n") == std::string::npos && (got = read(ready[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(ready[0]);
    std::size_t count = 0;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos && end > start;
         start = end + 1, ++count)
        made.insert(text.substr(start, end - start));
    if (killed) {
        close(wait[1]);
        release = -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && count == prefixes.size() ? child : -1;
    }
    release = wait[1];
    return count == prefixes.size() ? child : -1;
}

class HeldFolderTest : public OsTest {
protected:
    void SetUp() override {
        OsTest::SetUp();
        fs::create_directories(m_dir / "temp");
        fs::create_directories(m_dir / "outside");
        std::ofstream(m_dir / "outside" / "keep.txt") << "the user's";
    }
    fs::path Temp() const { return m_dir / "temp"; }
    CString TempPath() const { return Path("temp"); }

    // A stale folder as a killed run leaves it, by the name it had.
    std::string KilledRunFolder(const std::string& prefix) {
        Names made;
        int release = -1;
        EXPECT_GT(StartRun(Temp(), {prefix}, m_dir / "outside", true, made, release), 0);
        return made.empty() ? std::string() : *made.begin();
    }
};

TEST_F(HeldFolderTest, AFolderMadeHasANameOfTheFormWithItsCheckAndLookAlikesHaveNot) {
    const CString folder = host::os::CreatePrivateFolder(TempPath(), CString("pages-"));
    ASSERT_FALSE(folder.IsEmpty());
    const std::string name = fs::path(folder.ToUtf8()).filename().string();
    ASSERT_EQ(name.size(), std::string("pages-").size() + 10) << name;
    EXPECT_TRUE(host::os::detail::IsPrivateFolderName(name)) << name;
    EXPECT_TRUE(host::os::IsPrivateFolder(folder));
    EXPECT_EQ(fs::status(folder.ToUtf8()).permissions() & fs::perms::all, fs::perms::owner_all);
    std::string other = name;
    other.back() = other.back() == 'A' ? 'B' : 'A';
    for (const std::string& look_alike : {other, std::string("pages-backup"), std::string("pages-Ab3dE9"),
                                          name.substr(0, name.size() - 1), name + "x", name.substr(6)})
        EXPECT_FALSE(host::os::detail::IsPrivateFolderName(look_alike)) << look_alike;
    EXPECT_TRUE(RemoveDirectory(folder.GetString()));
}

TEST_F(HeldFolderTest, AKilledRunsFoldersGoAndTheFoldersOfLiveRunsAndTheUsersStay) {
    // A run still working, and this process's own folder.
    Names live;
    int release = -1;
    const pid_t running =
        StartRun(Temp(), {"pages-", "Stamp_Pictures-"}, m_dir / "outside", false, live, release);
    ASSERT_GT(running, 0);
    const CString own = host::os::CreatePrivateFolder(TempPath(), CString("pages-"));
    ASSERT_FALSE(own.IsEmpty());
    std::ofstream(fs::path(own.ToUtf8()) / "1.pdf") << "mine";

    // Two runs killed while they worked.
    Names killed;
    int unused = -1;
    ASSERT_GT(StartRun(Temp(), {"pages-", "Stamp_Pictures-"}, m_dir / "outside", true, killed, unused), 0);
    ASSERT_GT(StartRun(Temp(), {"pages-", "multi-"}, m_dir / "outside", true, killed, unused), 0);
    ASSERT_EQ(killed.size(), 4u);

    // The user's folders that look alike, a killed run's name taken by a link to a folder of the
    // user's and by a file, and (when the test may make it) a stale folder of another user.
    Names users = {"pages-backup", "pages-Ab3dE9", "Stamp_Pictures-old"};
    for (const std::string& name : users) {
        fs::create_directory(Temp() / name);
        fs::permissions(Temp() / name, fs::perms::owner_all);
        std::ofstream(Temp() / name / "1.pdf") << "the user's";
    }
    const std::string linked = KilledRunFolder("pages-");
    const std::string filed = KilledRunFolder("pages-");
    ASSERT_FALSE(linked.empty());
    ASSERT_FALSE(filed.empty());
    fs::remove_all(Temp() / linked);
    fs::create_directory_symlink(m_dir / "outside", Temp() / linked);
    fs::remove_all(Temp() / filed);
    std::ofstream(Temp() / filed) << "the user's";
    users.insert({linked, filed});
    Names others;
    if (geteuid() == 0) {
        const std::string theirs = KilledRunFolder("pages-");
        ASSERT_FALSE(theirs.empty());
        for (const auto& entry : fs::recursive_directory_iterator(Temp() / theirs))
            ASSERT_EQ(lchown(entry.path().c_str(), quorlin::test::NobodyId, quorlin::test::NobodyId), 0);
        ASSERT_EQ(chown((Temp() / theirs).c_str(), quorlin::test::NobodyId, quorlin::test::NobodyId), 0);
        others.insert(theirs);
    }

    EXPECT_EQ(host::os::RemoveStalePrivateFolders(TempPath()), 4);
    const Names left = Entries(Temp());
    for (const std::string& name : killed)
        EXPECT_FALSE(left.count(name)) << name << " of a killed run was left";
    for (const Names* kept : {&live, &users, &others})
        for (const std::string& name : *kept)
            EXPECT_TRUE(left.count(name)) << name << " was removed";
    EXPECT_TRUE(left.count(fs::path(own.ToUtf8()).filename().string()));
    for (const std::string& name : live)
        EXPECT_TRUE(fs::exists(Temp() / name / "sub" / "inner.txt")) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(Temp() / name / "1.pdf")) << name;
    EXPECT_EQ(Read("temp/pages-backup/1.pdf"), "the user's");
    EXPECT_EQ(Read("outside/keep.txt"), "the user's");
    EXPECT_EQ(Entries(m_dir / "outside"), Names{"keep.txt"});

    // The live run ends: its folders are no longer held and go with the next sweep.
    close(release);
    int status = 0;
    waitpid(running, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(host::os::RemoveStalePrivateFolders(TempPath()), 2);
    EXPECT_TRUE(fs::exists(own.ToUtf8()));
}

TEST_F(HeldFolderTest, AKeptFolderOutlivesTheSessionThatMadeIt) {
    // A session hands the user a book in a kept folder, then ends; the book may still be open.
    const pid_t session = fork();
    if (session == 0) {
        const CString folder = host::os::CreateKeptPrivateFolder(TempPath(), CString("quorlin-books-"));
        std::ofstream(fs::path(folder.ToUtf8()) / "纸张统计.xlsx") << "a book";
        _exit(folder.IsEmpty() || !host::os::IsPrivateFolder(folder) ? 1 : 0);
    }
    ASSERT_GT(session, 0);
    int status = 0;
    waitpid(session, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Names made = Entries(Temp());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->rfind("quorlin-books-", 0), 0u) << *made.begin();

    EXPECT_EQ(host::os::RemoveStalePrivateFolders(TempPath()), 0);
    EXPECT_EQ(Read("temp/" + *made.begin() + "/纸张统计.xlsx"), "a book");
}

TEST_F(HeldFolderTest, AnOrdinaryUserSweepsOnlyTheirOwnKilledRunsFolders) {
    // Run as "nobody" when the test runs as root: a stale folder of root's stays, and with it the
    // live run's and the user's look-alikes; the killed run's go.
    fs::permissions(m_dir, fs::perms::all);
    fs::permissions(Temp(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(m_dir / "outside", fs::perms::all);
    const std::string roots = geteuid() == 0 ? KilledRunFolder("pages-") : std::string();
    const fs::path temp = Temp();
    const fs::path outside = m_dir / "outside";
    EXPECT_TRUE(quorlin::test::RunUnprivileged([&]() {
        Names live;
        Names killed;
        int release = -1;
        int unused = -1;
        const pid_t running = StartRun(temp, {"pages-"}, outside, false, live, release);
        if (running <= 0 || StartRun(temp, {"pages-", "Stamp_Pictures-"}, outside, true, killed, unused) <= 0)
            return false;
        fs::create_directory(temp / "pages-backup");
        const int removed = host::os::RemoveStalePrivateFolders(CString::FromUtf8(temp.string()));
        const Names left = Entries(temp);
        bool right = removed == 2 && left.count("pages-backup") == 1 && left.count(*live.begin()) == 1 &&
                     (roots.empty() || left.count(roots) == 1);
        for (const std::string& name : killed)
            right = right && left.count(name) == 0;
        close(release);
        waitpid(running, nullptr, 0);
        return right;
    }));
    if (!roots.empty()) {
        EXPECT_TRUE(fs::exists(Temp() / roots / "1.pdf"));
    }
}

TEST_F(HeldFolderTest, RemovingAFolderLetsItGo) {
    const auto open_descriptors = []() {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = open_descriptors();
    for (int i = 0; i < 20; ++i) {
        const CString folder = host::os::CreatePrivateFolder(TempPath(), CString("pages-"));
        ASSERT_FALSE(folder.IsEmpty());
        EXPECT_TRUE(RemoveDirectory(folder.GetString()));
    }
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_TRUE(Entries(Temp()).empty());
}

} // namespace
