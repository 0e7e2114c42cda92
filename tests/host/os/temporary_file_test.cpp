// CAtlTemporaryFile: the file is written under a temporary name and put in place through the safe
// write, so a read-only target is refused (also for root), the target's mode and links are kept
// and no temporary file stays behind.

#include "host/os/temporary_file.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

class TemporaryFileTest : public OsTest {
protected:
    void SetUp() override {
        OsTest::SetUp();
        // The unprivileged checks write here too.
        chmod(m_dir.c_str(), 0777);
    }

    // Writes the text through a temporary file in the test folder and puts it at the name.
    static HRESULT Put(const CString& folder, const CString& name, const std::string& text) {
        CAtlTemporaryFile file;
        if (const HRESULT created = file.Create(folder.GetString()); created != S_OK)
            return created;
        if (const HRESULT written = file.Write(text.data(), static_cast<DWORD>(text.size())); written != S_OK)
            return written;
        return file.Close(name.GetString());
    }

    int Entries() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir))
            ++count;
        return count;
    }

    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }
};

TEST_F(TemporaryFileTest, CreatesAndReplacesKeepingModeAndLinks) {
    ASSERT_EQ(Put(Path(""), Path("new.cfg"), "first"), S_OK);
    EXPECT_EQ(Read("new.cfg"), "first");

    chmod(Native("new.cfg").c_str(), 0640);
    ASSERT_EQ(symlink("new.cfg", Native("link.cfg").c_str()), 0);
    ASSERT_EQ(Put(Path(""), Path("link.cfg"), "second"), S_OK);
    EXPECT_TRUE(S_ISLNK(ModeOf(Native("link.cfg"))));
    EXPECT_EQ(Read("new.cfg"), "second");
    EXPECT_EQ(ModeOf(Native("new.cfg")) & 07777, 0640u);
    EXPECT_EQ(Entries(), 2);
}

TEST_F(TemporaryFileTest, ClosingWithoutANameDiscardsTheFile) {
    CAtlTemporaryFile file;
    ASSERT_EQ(file.Create(Path("").GetString()), S_OK);
    const std::string temp = CString(file.TempFileName()).ToUtf8();
    EXPECT_TRUE(std::filesystem::exists(temp));
    ASSERT_EQ(file.Write("x", 1), S_OK);
    EXPECT_EQ(file.Close(), S_OK);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(file.Write("x", 1), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
    EXPECT_EQ(Entries(), 0);
}

// A read-only target stays as it was, for root and for an ordinary user alike.
TEST_F(TemporaryFileTest, AReadOnlyTargetIsRefused) {
    Write("locked.cfg", "old");
    chmod(Native("locked.cfg").c_str(), 0444);
    const CString folder = Path("");
    const CString target = Path("locked.cfg");
    const auto refused = [&] {
        const HRESULT result = Put(folder, target, "new");
        return result == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) && GetLastError() == ERROR_ACCESS_DENIED;
    };
    EXPECT_TRUE(refused());
    EXPECT_TRUE(quorlin::test::RunUnprivileged(refused));
    EXPECT_EQ(Read("locked.cfg"), "old");
    EXPECT_EQ(ModeOf(Native("locked.cfg")) & 07777, 0444u);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(TemporaryFileTest, AMissingFolderFailsPlainly) {
    CAtlTemporaryFile file;
    EXPECT_EQ(file.Create(Path("missing").GetString()), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(file.Close(Path("missing/x.cfg").GetString()), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

} // namespace
