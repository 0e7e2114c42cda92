#include "signs/library_files.h"

#include "host/gui/message_box.h"
#include "host/os/safe_file.h"
#include "shell/checked_ofstream.h"
#include "shell/messages.h"

#include <fstream>
#include <iterator>

std::optional<std::string> Read_Library_File(const CString& path) {
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > Max_Library_File_Bytes)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}

bool Write_Library_File(const CString& path, const std::string& bytes, bool report) {
    if (host::os::WriteFileSafely(path.ToUtf8(), bytes))
        return true;
    if (report)
        Show_Message(Write_Failed_Message(path), CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
    return false;
}
