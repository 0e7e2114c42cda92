/*
 * Checks that a safe write either replaces its target whole or leaves the old file untouched and
 * tells the cause. A SafeFile is opened, filled by Write or through its stream, and takes effect
 * only with Commit; WriteFileSafely does all of it in one call. Many tests also count the folder's
 * entries, since a temporary left behind would show as one more. Lack of space is produced by a
 * set limit and by a real small disk, and the permission and link rules are tried both as root and
 * as an ordinary user.
 */
#include "host/os/safe_file.h"

#include "host/os/files.h"
#include "host/os/temporary_file.h"
#include "tests/host/os/os_test_support.h"
#include "tests/support/small_disk.h"
#include "tests/support/unprivileged.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

using host::os::SafeFile;
using host::os::SafeWriteError;
using host::os::WriteFileSafely;

namespace {

// lstat describes a link itself, which the S_ISLNK checks need. The result holds the file type
// too, so callers mask it with 07777 to compare permissions. A path that cannot be examined gives
// 0.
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
    void TearDown() override {
        // The limit is not tied to one SafeFile, so it is lifted here as well, in case an ASSERT
        // ended a test before it did so itself.
        host::os::LimitSafeWriteSpace(std::nullopt);
        OsTest::TearDown();
    }
    // Counts hidden names too, but not "." and "..", so 1 means that only the target is there.
    std::size_t Entries(const std::string& relative = "") const {
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir / relative))
            ++entries;
        return entries;
    }
};

// Fills the file through its stream the way a library does that ignores what fwrite answers and
// only flushes at the end (as qpdf's writer does).
void FillThroughStream(SafeFile& file, std::size_t bytes) {
    // Whole blocks are written, so the total is rounded up: 200000 bytes become 49 blocks, or
    // 200704 bytes.
    const std::string block(4096, 'x');
    for (std::size_t done = 0; done < bytes; done += block.size())
        std::fwrite(block.data(), 1, block.size(), file.Stream());
    // A failed flush here may leave nothing for a later one to report, so Commit has to notice the
    // earlier failure and cannot go by its own flush alone.
    std::fflush(file.Stream());
}

} // namespace

TEST_F(SafeFileTest, WritesANewFileWithTheUsualModeAndLeavesNoTemporary) {
    const std::string path = Native("new.txt");
    // The mask can only be read by setting it, so it is replaced and put back at once. With a mask
    // of 022 the expected mode is 0644.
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

// The new content must not become readable to more users than the old was: a file made with the
// usual mode under a mask of 022 would be 0644, not 0600.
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
    // The target is the file behind the link, not the name the SafeFile was given.
    EXPECT_EQ(file.Target(), Native("real.txt"));
}

// The kernel lets root write to a 0444 file, and replacing a file by renaming asks only for rights
// on its folder. The refusal therefore has to come from looking at the file's mode.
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

// When the test runs as root the files belong to root, so the unprivileged writer meets them as
// another user's. Mode 0444 grants writing to nobody and is told as ReadOnly; 0644 grants it to
// the owner alone and is told as AccessDenied.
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
    // Asked before the switch to an ordinary user, where the answer would be different. Without
    // root the writer owns theirs.txt and may write to it, so that check is left out.
    const bool asRoot = geteuid() == 0;
    EXPECT_TRUE(quorlin::test::RunUnprivileged([&] {
        SafeWriteError lockedError = SafeWriteError::None;
        SafeWriteError theirsError = SafeWriteError::None;
        const bool lockedRefused =
            !WriteFileSafely(locked, "new", &lockedError) && lockedError == SafeWriteError::ReadOnly;
        // Someone else's file with no write permission for us is refused, not replaced.
        const bool theirsRefused = !asRoot || (!WriteFileSafely(theirs, "new", &theirsError) &&
                                               theirsError == SafeWriteError::AccessDenied);
        // This one may be replaced although root owns it: its mode lets everyone write, and the
        // test's folder is 0777 without the sticky bit.
        return lockedRefused && theirsRefused && WriteFileSafely(mine, "new");
    }));
    EXPECT_EQ(Read("locked.txt"), "old");
    EXPECT_EQ(Read("theirs.txt"), "old");
    EXPECT_EQ(Read("mine.txt"), "new");
    EXPECT_EQ(ModeOf(mine) & 07777, 0666u);
}

// A missing folder is reported and not created, and a folder in the target's place has an error of
// its own.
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
        // The block ends the SafeFile's life without a Commit, so its destruction has to remove
        // the temporary before the entries are counted.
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

TEST_F(SafeFileTest, AWriteThatRunsOutOfSpaceFailsTheCommitAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(SafeFile&)> write;
    };
    // The cases differ in when the failure shows: during Write, in a flush whose result the writer
    // ignores, or not before Commit. None of them looks at a result before Commit.
    const Case cases[] = {
        {"Write", [](SafeFile& file) { file.Write(std::string(200000, 'x')); }},
        {"stream flushed by its writer", [](SafeFile& file) { FillThroughStream(file, 200000); }},
        // Still in the stream's buffer: the failure only shows when Commit flushes it.
        {"stream left buffered", [](SafeFile& file) { std::fwrite("new content", 1, 11, file.Stream()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("out.pdf", "old");
        // Four bytes is less than even the 11 of "new content", so every case runs out. The limit
        // is set after the old file was written and for each case anew.
        host::os::LimitSafeWriteSpace(4);
        SafeFile file(Native("out.pdf"));
        ASSERT_TRUE(file.Open());
        c.write(file);
        EXPECT_FALSE(file.Commit());
        host::os::LimitSafeWriteSpace(std::nullopt);
        EXPECT_EQ(file.Error(), SafeWriteError::DiskFull);
        EXPECT_NE(file.Message().find("磁盘已满"), std::string::npos) << file.Message();
        EXPECT_EQ(Read("out.pdf"), "old");
        // The SafeFile is still alive here, so the failed Commit itself must have removed the
        // temporary.
        EXPECT_EQ(Entries(), 1u);
    }
}

TEST_F(SafeFileTest, OnAFullTmpfsTheCommitFailsAndTheOldFileStays) {
    std::filesystem::create_directory(m_dir / "disk");
    const std::string folder = Native("disk");
    const std::string first(16 * 1024, 'a');
    // The first 16 KiB fit on the 64 KiB disk, but the 256 KiB replacement cannot, so the error
    // comes from the file system and not from a set limit.
    const auto run = quorlin::test::RunOnSmallDisk(folder, 64 * 1024, [&] {
        const std::string path = folder + "/sheet.pdf";
        if (!WriteFileSafely(path, first))
            return false;
        SafeFile file(path);
        if (!file.Open())
            return false;
        FillThroughStream(file, 256 * 1024);
        // The callable answers with a single bool, so the refusal, the old content and the entry
        // count are gathered and returned together.
        const bool refused = !file.Commit() && file.Error() == SafeWriteError::DiskFull;
        std::ifstream in(path, std::ios::binary);
        const std::string kept(std::istreambuf_iterator<char>(in), {});
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++entries;
        return refused && kept == first && entries == 1;
    });
    // Mounting needs rights that the machine running the tests may not give; that skips the test
    // and does not fail it.
    if (run == quorlin::test::SmallDiskRun::Unavailable)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(run, quorlin::test::SmallDiskRun::Passed);
}

// A file system mounted read-only is told as a read-only disk, in the words the settings use, not
// as a permission the user lacks; the file already there stays.
TEST_F(SafeFileTest, OnAReadOnlyFileSystemTheDiskIsToldAsReadOnly) {
    std::filesystem::create_directory(m_dir / "disk");
    const std::string folder = Native("disk");
    const auto run = quorlin::test::RunOnSmallDisk(folder, 64 * 1024, [&] {
        const std::string old = folder + "/old.ctb";
        // The old file has to be written while the disk still takes writes; only then is the disk
        // remounted read-only.
        if (!WriteFileSafely(old, "old") ||
            ::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return false;
        bool told = true;
        // Both a file that exists and a name that is new are tried, since replacing and creating
        // must give the same answer.
        for (const std::string& path : {old, folder + "/new.pc3"}) {
            SafeWriteError error = SafeWriteError::None;
            SetLastError(ERROR_SUCCESS);
            // The order matters: the write comes first because the checks after it read what it
            // left in `error` and in the last error. Once one path fails, `told` stays false and
            // the next is not tried.
            told =
                told && !WriteFileSafely(path, "new", &error) && error == SafeWriteError::ReadOnlyDisk &&
                GetLastError() == ERROR_WRITE_PROTECT &&
                host::os::SafeWriteMessage(error, path) == "文件所在的磁盘是只读的，不能写入“" + path + "”。";
        }
        std::ifstream in(old, std::ios::binary);
        const std::string kept(std::istreambuf_iterator<char>(in), {});
        return told && kept == "old";
    });
    if (run == quorlin::test::SmallDiskRun::Unavailable)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(run, quorlin::test::SmallDiskRun::Passed);
}

// Each cause of a failed write or create is told by its own error, Win32 error and words.
TEST(SafeWriteErrors, EachErrnoIsToldByItsCause) {
    struct Case {
        int errnoValue;
        SafeWriteError error;
        DWORD win32;
        const char* words;
    };
    // ENOENT is told as a missing folder, because a missing target is simply created and only the
    // way to it can be absent.
    const Case cases[] = {
        {EACCES, SafeWriteError::AccessDenied, ERROR_ACCESS_DENIED, "没有写入“f”的权限。"},
        {EPERM, SafeWriteError::AccessDenied, ERROR_ACCESS_DENIED, "没有写入“f”的权限。"},
        {EROFS, SafeWriteError::ReadOnlyDisk, ERROR_WRITE_PROTECT, "文件所在的磁盘是只读的，不能写入“f”。"},
        {ENOSPC, SafeWriteError::DiskFull, ERROR_DISK_FULL, "磁盘已满，不能写入“f”。"},
        {ENOENT, SafeWriteError::NoFolder, ERROR_PATH_NOT_FOUND, "文件夹不存在，不能写入“f”。"},
        {EIO, SafeWriteError::Failed, ERROR_WRITE_FAULT, "写入“f”时出错。"},
    };
    for (const Case& c : cases) {
        // The Win32 error and the words are derived from this value and not from errno, so two
        // errno values that share it, such as EACCES and EPERM, read the same.
        const SafeWriteError error = host::os::SafeWriteErrorFromErrno(c.errnoValue);
        EXPECT_EQ(error, c.error) << c.errnoValue;
        EXPECT_EQ(host::os::SafeWriteWin32Error(error), c.win32) << c.errnoValue;
        EXPECT_EQ(host::os::SafeWriteMessage(error, "f"), c.words) << c.errnoValue;
    }
}

TEST_F(SafeFileTest, ALinkAnotherUserPlantedInASharedStickyFolderIsNotFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "planting a link of another user needs root";
    std::filesystem::create_directory(m_dir / "shared");
    // In a sticky folder that everyone can write to, any user can add a link, but only its owner,
    // the folder's owner or root can remove it.
    chmod(Native("shared").c_str(), 01777);
    Write("precious.txt", "old");
    const std::string dangling = Native("shared/纸张统计.xlsx");
    const std::string existing = Native("shared/list.xlsx");
    // Following the first link would create planted.txt where its owner chose, and following the
    // second would overwrite precious.txt.
    ASSERT_EQ(symlink(Native("planted.txt").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(symlink(Native("precious.txt").c_str(), existing.c_str()), 0);
    // Neither the writer nor the folder's owner: another ordinary user.
    constexpr uid_t Other = quorlin::test::NobodyId - 1;
    // lchown changes the owner of the link itself; chown would go through it, and the first link
    // leads to nothing.
    ASSERT_EQ(lchown(dangling.c_str(), Other, Other), 0);
    ASSERT_EQ(lchown(existing.c_str(), Other, Other), 0);
    const auto refused = [&] {
        SafeWriteError danglingError = SafeWriteError::None;
        SafeWriteError existingError = SafeWriteError::None;
        return !WriteFileSafely(dangling, "new", &danglingError) &&
               danglingError == SafeWriteError::UnsafeLink &&
               !WriteFileSafely(existing, "new", &existingError) &&
               existingError == SafeWriteError::UnsafeLink;
    };
    // Root is refused as well, although no permission would stop it.
    EXPECT_TRUE(refused());
    EXPECT_TRUE(quorlin::test::RunUnprivileged(refused));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "planted.txt"));
    EXPECT_EQ(Read("precious.txt"), "old");
    // The refused link stays a link and is not replaced by a file.
    EXPECT_TRUE(S_ISLNK(ModeOf(dangling)));
    EXPECT_NE(host::os::SafeWriteMessage(SafeWriteError::UnsafeLink, dangling).find("链接"),
              std::string::npos);

    // The writer's own link there is followed as anywhere else.
    const std::string own = Native("shared/own.txt");
    // The target and the folder are the same as for the refused link, so only the link's owner
    // makes the difference.
    ASSERT_EQ(symlink(Native("precious.txt").c_str(), own.c_str()), 0);
    EXPECT_TRUE(WriteFileSafely(own, "new"));
    EXPECT_EQ(Read("precious.txt"), "new");
}

// A folder link another user planted in a shared sticky folder ("PDF" beside a drawing, pointing at
// a folder of the user's) is refused wherever it stands on the path, by every writer that makes a
// file of its own there: the safe write, CopyFile and the temporary file; for root and for an
// ordinary user alike. Links of the writer or of the folder's owner are followed.
TEST_F(SafeFileTest, AFolderLinkAnotherUserPlantedOnThePathIsNotFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "planting a link of another user needs root";
    std::filesystem::create_directories(m_dir / "shared");
    chmod(Native("shared").c_str(), 01777);
    // Everyone may write to these folders, so a refusal for the ordinary user cannot come from
    // missing permissions there.
    std::filesystem::create_directories(m_dir / "victim/deeper");
    chmod(Native("victim").c_str(), 0777);
    chmod(Native("victim/deeper").c_str(), 0777);
    Write("source.txt", "copied");
    // Readable by everyone, so that CopyFile as an ordinary user fails because of its destination
    // and not its source.
    chmod(Native("source.txt").c_str(), 0644);
    ASSERT_EQ(symlink(Native("victim").c_str(), Native("shared/PDF").c_str()), 0);
    // Neither the writer nor the folder's owner: another ordinary user.
    constexpr uid_t Other = quorlin::test::NobodyId - 1;
    ASSERT_EQ(lchown(Native("shared/PDF").c_str(), Other, Other), 0);
    // A relative way through the planted link, and a link of the user's that leads to the planted
    // one: both are walked as the kernel walks them.
    ASSERT_EQ(symlink("shared/PDF/deeper", Native("own_way").c_str()), 0);

    // Each entry returns true when the writer refused for the expected reason; another error, such
    // as a denied access, counts as a failure of the test.
    const std::vector<std::pair<const char*, std::function<bool(const std::string& folder)>>> writers = {
        {"safe write",
         [](const std::string& folder) {
             SafeWriteError error = SafeWriteError::None;
             return !WriteFileSafely(folder + "/sheet.pdf", "new", &error) &&
                    error == SafeWriteError::UnsafeLink && GetLastError() == ERROR_STOPPED_ON_SYMLINK;
         }},
        {"CopyFile",
         [this](const std::string& folder) {
             return !CopyFile(Path("source.txt").GetString(),
                              CString::FromUtf8(folder + "/font.ttf").GetString(), FALSE) &&
                    GetLastError() == ERROR_STOPPED_ON_SYMLINK;
         }},
        {"CAtlTemporaryFile",
         [](const std::string& folder) {
             CAtlTemporaryFile file;
             return file.Create(CString::FromUtf8(folder).GetString()) ==
                    HRESULT_FROM_WIN32(ERROR_STOPPED_ON_SYMLINK);
         }},
    };
    // The planted link is in turn the last folder, one in the middle of the path, and one reached
    // only through another link.
    for (const std::string& folder : {Native("shared/PDF"), Native("shared/PDF/deeper"), Native("own_way")}) {
        // The answer names the planted link itself, even when the path given starts at own_way.
        // The last component need not exist.
        EXPECT_EQ(host::os::UnsafeLinkOnPath(folder + "/x"), Native("shared/PDF")) << folder;
        for (const auto& [name, refused] : writers) {
            SCOPED_TRACE(std::string(name) + " into " + folder);
            EXPECT_TRUE(refused(folder));
            EXPECT_TRUE(quorlin::test::RunUnprivileged([&] { return refused(folder); }));
        }
    }
    // Nothing may have passed through the link: deeper is empty, and it is the only entry of
    // victim.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "victim/deeper"));
    EXPECT_EQ(Entries("victim"), 1u);

    // The folder owner's link and the writer's own are followed as anywhere else.
    ASSERT_EQ(lchown(Native("shared/PDF").c_str(), 0, 0), 0);
    EXPECT_TRUE(host::os::UnsafeLinkOnPath(Native("shared/PDF/deeper/sheet.pdf")).empty());
    EXPECT_TRUE(WriteFileSafely(Native("shared/PDF/deeper/sheet.pdf"), "new"));
    EXPECT_EQ(Read("victim/deeper/sheet.pdf"), "new");
}
