// A lock file as two sessions use it: an exclusive lock held by one handle keeps another handle
// (of this process or of another) out until it is released or its handle closed, or its process
// ends; waiting takes the lock as soon as it goes. Only regular files are opened, never through a
// link, a pipe or a folder, and the dispositions create, keep or empty the file as on Windows.

#include "host/os/file_lock.h"
#include "host/os/process.h"

#include "tests/host/os/os_test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

class FileLockTest : public OsTest {
protected:
    HANDLE Open(const std::string& relative, DWORD disposition = OPEN_ALWAYS,
                DWORD access = GENERIC_READ | GENERIC_WRITE) const {
        return CreateFile(Path(relative).GetString(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          disposition, 0, nullptr);
    }
    static BOOL Lock(HANDLE file, DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY) {
        OVERLAPPED whole{};
        return LockFileEx(file, flags, 0, 1, 0, &whole);
    }
    static BOOL Unlock(HANDLE file) {
        OVERLAPPED whole{};
        return UnlockFileEx(file, 0, 1, 0, &whole);
    }
};

TEST_F(FileLockTest, AnExclusiveLockKeepsOtherHandlesOutUntilItGoes) {
    const HANDLE first = Open("merge.lock");
    const HANDLE second = Open("merge.lock");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Lock(first));
    EXPECT_FALSE(Lock(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    EXPECT_FALSE(Lock(second, LOCKFILE_FAIL_IMMEDIATELY)) << "a shared lock beside an exclusive one";
    EXPECT_TRUE(Unlock(first));
    EXPECT_FALSE(Unlock(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_TRUE(Lock(second));
    // Closing the handle releases its lock.
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(Lock(first));
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_FALSE(Lock(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Another process holds the lock for a while and then ends: a wait in this process takes it then,
// and not before.
TEST_F(FileLockTest, AWaitTakesTheLockWhenTheOtherProcessLetsGo) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const HANDLE held = Open("merge.lock");
        const bool locked = held != INVALID_HANDLE_VALUE && Lock(held);
        const char sign = locked ? 'y' : 'n';
        (void)!write(ready[1], &sign, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        _exit(0);
    }
    char sign = 0;
    ASSERT_EQ(read(ready[0], &sign, 1), 1);
    ASSERT_EQ(sign, 'y');
    const HANDLE mine = Open("merge.lock");
    ASSERT_NE(mine, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Lock(mine));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Lock(mine, LOCKFILE_EXCLUSIVE_LOCK));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    int status = 0;
    waitpid(child, &status, 0);
    CloseHandle(mine);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(FileLockTest, OnlyRegularFilesOpenAndTheDispositionsHoldAsOnWindows) {
    Write("kept", "earlier");
    Write("emptied", "earlier");
    std::filesystem::create_directories(m_dir / "folder");
    ASSERT_EQ(mkfifo(Native("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(m_dir / "kept", m_dir / "link");
    const struct {
        const char* name;
        DWORD disposition;
        bool opens;
        DWORD error;
    } cases[] = {
        {"kept", OPEN_EXISTING, true, 0},
        {"missing", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"new", OPEN_ALWAYS, true, 0},
        {"kept", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"emptied", CREATE_ALWAYS, true, 0},
        {"folder", OPEN_ALWAYS, false, ERROR_ACCESS_DENIED},
        {"pipe", OPEN_ALWAYS, false, ERROR_CANT_ACCESS_FILE},
        {"link", OPEN_ALWAYS, false, ERROR_STOPPED_ON_SYMLINK},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        const HANDLE file = Open(c.name, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        else
            EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(Read("kept"), "earlier");
    EXPECT_EQ(Read("emptied"), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "new"));
    // An exclusive lock needs a handle that may write.
    const HANDLE reading = Open("kept", OPEN_EXISTING, GENERIC_READ);
    ASSERT_NE(reading, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Lock(reading));
    EXPECT_TRUE(Lock(reading, LOCKFILE_FAIL_IMMEDIATELY));
    CloseHandle(reading);
}

} // namespace
