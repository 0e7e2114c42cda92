#include "shell/checked_ofstream.h"

#include "host/gui/message_box.h"
#include "shell/messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <locale>
#include <string>

namespace {

// Text-mode line ends: every "\n" becomes "\r\n".
std::string With_Crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

bool Write_All(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The permission bits the new file gets: the old file's, else the usual ones less the umask.
mode_t File_Mode(const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

Checked_Ofstream::Checked_Ofstream(const CString& path) : m_path(path) {
    m_buffer.imbue(std::locale::classic());
}

bool Checked_Ofstream::Commit() {
    const std::string target = m_path.ToUtf8();
    if (target.empty() || !m_buffer)
        return false;
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool written =
        ::fchmod(fd, File_Mode(target)) == 0 && Write_All(fd, With_Crlf(m_buffer.str())) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

CString Write_Failed_Message(const CString& path) {
    CString text;
    text.Format(
        L"文件 < %s > "
        L"写入操作有误!\n\n\n可能原因如下：\n\n软件未获得文件的修改权限，造成无法对该文件进行修改。"
        L"\n\n\n解决方法一：将软件重新安装至非系统目录下；\n\n解决方法二：请用管理员权限运行AutoCAD。",
        path);
    return text;
}

bool Close_And_Verify_Write(Checked_Ofstream& stream, bool report) {
    if (stream.Commit())
        return true;
    if (report)
        Show_Message(Write_Failed_Message(stream.Path()), CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
    return false;
}
