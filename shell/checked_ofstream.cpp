#include "shell/checked_ofstream.h"

#include "host/gui/message_box.h"
#include "shell/messages.h"
#include "shell/token_file.h"

#include "host/os/path.h"
#include "host/os/temporary_file.h"

#include <locale>
#include <string>

Checked_Ofstream::Checked_Ofstream(const CString& path) : m_path(path) {
    m_buffer.imbue(std::locale::classic());
}

bool Checked_Ofstream::Commit() {
    if (m_path.IsEmpty() || !m_buffer)
        return false;
    const std::string bytes = With_Crlf(m_buffer.str());
    CAtlTemporaryFile file;
    const CString folder = host::os::FolderOf(m_path);
    if (file.Create(folder.GetString()) != S_OK)
        return false;
    if (file.Write(bytes.data(), static_cast<DWORD>(bytes.size())) != S_OK)
        return false;
    return file.Close(m_path.GetString()) == S_OK;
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
