/*
 * Runs the Windows-style file calls against real entries in a scratch folder and compares return
 * value, last error and what is left on disk. Attributes are derived from the entry: a leading dot
 * means hidden, and read-only can be set and cleared. The later tests cover folders, moves and
 * copies, bad paths and targets that are not regular files. Failures are read through GetLastError
 * directly after the call, before another call can change it.
 */
#include "host/os/files.h"
#include "os_test_support.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using FilesTest = OsTest;

TEST_F(FilesTest, ReadOnlyBlocksDeleteUntilCleared) {
    Write("plot.pdf");
    const CString path = Path("plot.pdf");
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_NORMAL);

    ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_READONLY));
    // NORMAL is reported only when no other attribute applies, so read-only takes its place.
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFile(path));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    Write("new.pdf", "new");
    // FALSE permits replacing an existing file, yet a read-only target is still refused and keeps
    // its old content.
    EXPECT_FALSE(CopyFile(Path("new.pdf"), path, FALSE));
    EXPECT_EQ(Read("plot.pdf"), "x");
    EXPECT_TRUE(std::filesystem::exists(m_dir / "plot.pdf"));

    // Setting NORMAL is how read-only is cleared, and the delete that failed above then works.
    ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(path));
    EXPECT_EQ(GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, HiddenIsTheLeadingDotAndCannotBeToggled) {
    Write(".hidden");
    Write("shown");
    EXPECT_EQ(GetFileAttributes(Path(".hidden")), FILE_ATTRIBUTE_HIDDEN);
    // The call succeeds without any effect, because hiding the file would mean renaming it.
    EXPECT_TRUE(SetFileAttributes(Path("shown"), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributes(Path("shown")), FILE_ATTRIBUTE_NORMAL);
    // Clearing hidden and setting read-only: read-only applies, the name stays hidden.
    EXPECT_TRUE(SetFileAttributes(Path(".hidden"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(Path(".hidden")), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(std::filesystem::exists(m_dir / ".hidden"));
}

TEST_F(FilesTest, FoldersAreCreatedRemovedAndIgnoreReadOnly) {
    const CString folder = Path("out");
    EXPECT_TRUE(CreateDirectory(folder));
    EXPECT_EQ(GetFileAttributes(folder), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(CreateDirectory(folder));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created, so a missing parent is an error.
    EXPECT_FALSE(CreateDirectory(Path("missing/child")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // On a folder the call succeeds but changes nothing: a file can still be written inside and
    // the folder removed later.
    EXPECT_TRUE(SetFileAttributes(folder, FILE_ATTRIBUTE_READONLY));
    Write("out/sheet.pdf");
    EXPECT_FALSE(DeleteFile(folder));
    // The folder still holds sheet.pdf; it goes only once it is empty.
    EXPECT_FALSE(RemoveDirectory(folder));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFile(Path("out/sheet.pdf")));
    EXPECT_TRUE(RemoveDirectory(folder));
}

TEST_F(FilesTest, MoveAndCopyReplaceOnlyWhenAsked) {
    Write("a.txt", "first");
    Write("b.txt", "second");
    EXPECT_FALSE(MoveFile(Path("a.txt"), Path("b.txt")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // TRUE means fail if the target exists. A refused copy and a refused move report different
    // errors, so callers have to test for the right one.
    EXPECT_FALSE(CopyFile(Path("a.txt"), Path("b.txt"), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(Read("b.txt"), "second");

    EXPECT_TRUE(CopyFile(Path("a.txt"), Path("b.txt"), FALSE));
    EXPECT_EQ(Read("b.txt"), "first");
    // Without this flag the move would fail, as the first one did.
    EXPECT_TRUE(MoveFileEx(Path("b.txt"), Path("a.txt"), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "b.txt"));
    EXPECT_TRUE(MoveFile(Path("a.txt"), Path("renamed.txt")));
    EXPECT_EQ(Read("renamed.txt"), "first");

    // Only the target remains: no temporary copy is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(FilesTest, MissingAndEmptyPathsFailPlainly) {
    EXPECT_EQ(GetFileAttributes(nullptr), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(SetFileAttributes(Path("none"), FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(DeleteFile(Path("none")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFile(Path("none"), Path("other")));
    EXPECT_FALSE(CopyFile(Path("none"), Path("other"), FALSE));
    // An empty source name fails like a missing file, and no target is created.
    EXPECT_FALSE(CopyFile(L"", Path("other"), FALSE));
    EXPECT_FALSE(RemoveDirectory(nullptr));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "other"));
}

// A named pipe or a socket where the copy should go is no file to replace: the copy is refused
// with the cause and the entry stays what it was.
TEST_F(FilesTest, CopyRefusesAPipeOrASocketInTheTargetsPlace) {
    Write("merged.pdf", "%PDF-1.7 merged");
    ASSERT_EQ(mkfifo(Native("pipe.pdf").c_str(), 0644), 0);
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = Native("socket.pdf");
    // The socket path must fit the fixed array with room for its closing zero, which the zeroed
    // structure supplies.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"pipe.pdf", "socket.pdf"}) {
        // Clears the error so that the second name cannot pass on what the first one left.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CopyFile(Path("merged.pdf"), Path(name), FALSE)) << name;
        EXPECT_EQ(GetLastError(), ERROR_CANT_ACCESS_FILE) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir / "pipe.pdf"));
    EXPECT_TRUE(std::filesystem::is_socket(m_dir / "socket.pdf"));
    // Closing the descriptor does not remove the socket's entry, so it still counts below.
    close(socket_fd);
    // Nothing but the three entries: no temporary copy is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 3);
}

} // namespace
