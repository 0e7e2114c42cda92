#include "host/os/safe_file.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

using host::os::SafeFile;
using host::os::SafeWriteError;
using host::os::WriteFileSafely;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class SafeFileTest : public OsTest {
protected:
    void SetUp() override {
        OsTest::SetUp();
        // The unprivileged checks write here too.
        chmod(m_dir.c_str(), 0777);
    }
};

} // namespace

TEST_F(SafeFileTest, WritesANewFileWithTheUsualModeAndLeavesNoTemporary) {
    const std::string path = Native("new.txt");
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(WriteFileSafely(path, "hello"));
    EXPECT_EQ(Read("new.txt"), "hello");
    EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~mask);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(SafeFileTest, KeepsTheModeOfTheFileItReplaces) {
    Write("private.txt", "old");
    chmod(Native("private.txt").c_str(), 0600);
    ASSERT_TRUE(WriteFileSafely(Native("private.txt"), "new"));
    EXPECT_EQ(Read("private.txt"), "new");
    EXPECT_EQ(ModeOf(Native("private.txt")) & 07777, 0600u);
}

TEST_F(SafeFileTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    Write("real.txt", "old");
    ASSERT_EQ(symlink("real.txt", Native("link.txt").c_str()), 0);
    SafeFile file(Native("link.txt"));
    ASSERT_TRUE(file.Open() && file.Write("new") && file.Commit());
    EXPECT_TRUE(S_ISLNK(ModeOf(Native("link.txt"))));
    EXPECT_EQ(Read("real.txt"), "new");
    EXPECT_EQ(file.Target(), Native("real.txt"));
}

TEST_F(SafeFileTest, RefusesAReadOnlyFileEvenForRootAndLeavesIt) {
    Write("locked.txt", "old");
    chmod(Native("locked.txt").c_str(), 0444);
    SafeWriteError error = SafeWriteError::None;
    EXPECT_FALSE(WriteFileSafely(Native("locked.txt"), "new", &error));
    EXPECT_EQ(error, SafeWriteError::ReadOnly);
    EXPECT_EQ(Read("locked.txt"), "old");
    EXPECT_EQ(ModeOf(Native("locked.txt")) & 07777, 0444u);
    EXPECT_NE(host::os::SafeWriteMessage(error, "locked.txt").find("只读"), std::string::npos);
}

TEST_F(SafeFileTest, AsAnOrdinaryUserTheSameRulesHold) {
    Write("locked.txt", "old");
    chmod(Native("locked.txt").c_str(), 0444);
    Write("mine.txt", "old");
    chmod(Native("mine.txt").c_str(), 0666);
    Write("theirs.txt", "old");
    chmod(Native("theirs.txt").c_str(), 0644);
    const std::string locked = Native("locked.txt");
    const std::string mine = Native("mine.txt");
    const std::string theirs = Native("theirs.txt");
    const bool asRoot = geteuid() == 0;
    EXPECT_TRUE(quorlin::test::RunUnprivileged([&] {
        SafeWriteError lockedError = SafeWriteError::None;
        SafeWriteError theirsError = SafeWriteError::None;
        const bool lockedRefused =
            !WriteFileSafely(locked, "new", &lockedError) && lockedError == SafeWriteError::ReadOnly;
        // Someone else's file with no write permission for us is refused, not replaced.
        const bool theirsRefused = !asRoot || (!WriteFileSafely(theirs, "new", &theirsError) &&
                                               theirsError == SafeWriteError::AccessDenied);
        return lockedRefused && theirsRefused && WriteFileSafely(mine, "new");
    }));
    EXPECT_EQ(Read("locked.txt"), "old");
    EXPECT_EQ(Read("theirs.txt"), "old");
    EXPECT_EQ(Read("mine.txt"), "new");
    EXPECT_EQ(ModeOf(mine) & 07777, 0666u);
}

TEST_F(SafeFileTest, ReportsAMissingFolderAndAFolderTarget) {
    SafeWriteError error = SafeWriteError::None;
    EXPECT_FALSE(WriteFileSafely(Native("missing/file.txt"), "x", &error));
    EXPECT_EQ(error, SafeWriteError::NoFolder);
    std::filesystem::create_directory(m_dir / "folder");
    EXPECT_FALSE(WriteFileSafely(Native("folder"), "x", &error));
    EXPECT_EQ(error, SafeWriteError::NotAFile);
}

TEST_F(SafeFileTest, AFileNotCommittedLeavesTheOldOneAndNoTemporary) {
    Write("keep.txt", "old");
    {
        SafeFile file(Native("keep.txt"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half"));
    }
    EXPECT_EQ(Read("keep.txt"), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir))
        ++entries;
    EXPECT_EQ(entries, 1u);
}
