// Reading a file by name: only a regular file is opened. A named pipe, a socket, a device or a
// folder where a file is expected is refused at once with its own error, by every road that opens a
// file for reading (the open itself, the whole-file read, CFile and CopyFile's source), and a pipe
// never makes the reader wait.

#include "host/os/cfile.h"
#include "host/os/files.h"
#include "host/os/read_file.h"

#include "tests/host/os/os_test_support.h"
#include "tests/support/pipe_time_limit.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

using host::os::ReadError;

class ReadFileTest : public OsTest {
protected:
    // A socket bound at the path; -1 when it cannot be made.
    int BindSocket(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof address.sun_path)
            return -1;
        // The length check above leaves at least one byte of the zeroed sun_path after the copy,
        // which ends the name.
        path.copy(address.sun_path, path.size());
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        // The caller closes the descriptor. The socket's name stays in the folder after that and
        // goes with it in TearDown.
        return fd;
    }
};

// One way of reading a file by name, so that the same table of cases can be run over each of them.
struct Road {
    const char* name;
    // Reads the path; true when it read; `error` gets the host's error, the last error is left.
    std::function<bool(const std::string& path, ReadError& error)> read;
};

// CFile and CopyFile have no ReadError to give and leave `error` alone; they are judged by the
// last error only. A road counts as having read when its call succeeds, and the two that return
// bytes must also return the right ones.
const Road kRoads[] = {
    {"OpenFileForReading",
     [](const std::string& path, ReadError& error) {
         const int fd = host::os::OpenFileForReading(path, &error);
         if (fd >= 0)
             close(fd);
         return fd >= 0;
     }},
    {"ReadWholeFile",
     [](const std::string& path, ReadError& error) {
         std::string bytes;
         return host::os::ReadWholeFile(path, 1 << 20, bytes, &error) && bytes == "content";
     }},
    {"CFile",
     [](const std::string& path, ReadError&) {
         CFile file;
         char bytes[16] = {};
         // The file holds 7 bytes and the buffer 16 zeroed ones, so the text is still terminated
         // when it is made into a string.
         return file.Open(CString::FromUtf8(path).GetString(), CFile::modeRead) &&
                file.Read(bytes, sizeof bytes) == 7 && std::string(bytes) == "content";
     }},
    {"CopyFile",
     [](const std::string& path, ReadError&) {
         // Two steps up from "in/file.txt" is the test's own folder, so the copy does not land
         // among the files under test. FALSE allows an existing copy to be overwritten.
         const std::string copy = std::filesystem::path(path).parent_path().parent_path() / "copy.bin";
         return CopyFile(CString::FromUtf8(path).GetString(), CString::FromUtf8(copy).GetString(), FALSE) !=
                FALSE;
     }},
};

TEST_F(ReadFileTest, OnlyARegularFileIsReadAndNothingElseMakesTheReaderWait) {
    std::filesystem::create_directory(m_dir / "in");
    Write("in/file.txt", "content");
    std::filesystem::create_directory(m_dir / "in/folder");
    ASSERT_TRUE(quorlin::test::Make_Pipe(m_dir / "in/pipe.dxf"));
    const int socket_fd = BindSocket(Native("in/socket.tk"));
    ASSERT_GE(socket_fd, 0);
    // A link to /dev/null gives a device without the rights that making a device node needs. It
    // also shows that the type of the link's target counts, not the link.
    ASSERT_EQ(symlink("/dev/null", Native("in/device.ttc").c_str()), 0);
    // The target is relative and so is looked up from the link's own folder, which makes it
    // in/pipe.dxf.
    ASSERT_EQ(symlink("pipe.dxf", Native("in/link_to_pipe.shx").c_str()), 0);
    // The name is 304 bytes long, over the 255 that Linux file systems usually allow for one
    // component, while the whole path stays far below the path limit.
    const std::string too_long = Native("in/" + std::string(300, 'n') + ".cfg");

    struct Case {
        std::string path;
        bool read;
        ReadError error;
        DWORD last_error;
    };
    // A folder is told apart from the other refused kinds by both errors, and a missing file from
    // a name that is too long.
    const Case cases[] = {
        {Native("in/file.txt"), true, ReadError::None, ERROR_SUCCESS},
        {Native("in/missing.txt"), false, ReadError::NotFound, ERROR_FILE_NOT_FOUND},
        {Native("in/folder"), false, ReadError::IsFolder, ERROR_ACCESS_DENIED},
        {Native("in/pipe.dxf"), false, ReadError::NotAFile, ERROR_CANT_ACCESS_FILE},
        {Native("in/socket.tk"), false, ReadError::NotAFile, ERROR_CANT_ACCESS_FILE},
        {Native("in/device.ttc"), false, ReadError::NotAFile, ERROR_CANT_ACCESS_FILE},
        {Native("in/link_to_pipe.shx"), false, ReadError::NotAFile, ERROR_CANT_ACCESS_FILE},
        {too_long, false, ReadError::NameTooLong, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Road& road : kRoads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.name) + " " + std::filesystem::path(c.path).filename().string());
            bool read = false;
            ReadError error = ReadError::None;
            DWORD last_error = ERROR_SUCCESS;
            // Opening a pipe for reading normally blocks until a writer comes, so each call gets
            // one second to return.
            const bool in_time =
                quorlin::test::Returns_Within(std::chrono::milliseconds(1000), {m_dir / "in/pipe.dxf"}, [&] {
                    // Cleared for each case, because a successful read is expected to leave
                    // ERROR_SUCCESS and the case before may have left its own error.
                    SetLastError(ERROR_SUCCESS);
                    read = road.read(c.path, error);
                    last_error = GetLastError();
                });
            EXPECT_TRUE(in_time);
            EXPECT_EQ(read, c.read);
            EXPECT_EQ(last_error, c.last_error);
            if (road.name == std::string("OpenFileForReading") || road.name == std::string("ReadWholeFile")) {
                EXPECT_EQ(error, c.error);
            }
        }
    }
    close(socket_fd);
    EXPECT_NE(host::os::ReadErrorMessage(ReadError::NotAFile, "pipe.dxf").find("不是普通文件"),
              std::string::npos);
}

// The bound is inclusive: the 10 bytes are refused with a bound of 9 and read with 10.
// ReadFileStart takes the same file with a bound of 4 and succeeds with "0123".
TEST_F(ReadFileTest, AFileLargerThanTheBoundIsRefusedWholeAndReadInPartFromItsStart) {
    Write("big.txt", "0123456789");
    std::string bytes;
    ReadError error = ReadError::None;
    EXPECT_FALSE(host::os::ReadWholeFile(Native("big.txt"), 9, bytes, &error));
    EXPECT_EQ(error, ReadError::TooLarge);
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    // A refused read hands over no partial content.
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(host::os::ReadWholeFile(Native("big.txt"), 10, bytes, &error));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_TRUE(host::os::ReadFileStart(Native("big.txt"), 4, bytes, &error));
    EXPECT_EQ(bytes, "0123");
}

TEST_F(ReadFileTest, CFileSeeksAndReadsAndRefusesToWrite) {
    Write("data.bin", "abcdefgh");
    CFile file;
    // The file exists and could be written, so it is the mode that is refused, as an invalid
    // parameter.
    EXPECT_FALSE(file.Open(Path("data.bin").GetString(), CFile::modeWrite | CFile::modeCreate));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(file.Open(Path("data.bin").GetString(), CFile::modeRead | CFile::typeBinary));
    EXPECT_EQ(file.GetLength(), 8u);
    // Three back from the end of 8 bytes is position 5; reading 3 from there gives "fgh" and ends
    // at 8, where the next read returns 0.
    EXPECT_EQ(file.Seek(-3, CFile::end), 5u);
    char tail[4] = {};
    EXPECT_EQ(file.Read(tail, 3), 3u);
    EXPECT_EQ(std::string(tail), "fgh");
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(file.Read(tail, 3), 0u);
    EXPECT_EQ(file.SeekToBegin(), 0u);
    file.Close();
    // A closed file also returns 0, as at the end of the file; the last error is what tells the
    // two apart.
    EXPECT_EQ(file.Read(tail, 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
