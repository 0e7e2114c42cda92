// The writable temporary folder of a load and unique names.

#include "host/ed/command_line.h"
#include "host/os/clock.h"
#include "host/os/environment.h"
#include "host/os/path.h"
#include "shell/file_helper.h"

#include "host/os/cfile.h"
#include "host/os/files.h"
#include "host/os/temporary_file.h"

#include <charconv>
#include <cstring>
#include <string>

int g_Temp_Folder_Choice = -1;
int g_Unique_Name_Counter = 0;

namespace {

constexpr int System_Temp_Candidate = 3;

// The private folder this load made in the system's temporary folder.
CString g_System_Temp_Folder;

// The last resort lies in the system's temporary folder, which every user may write to: there the
// folder is one made afresh for this load that only this user may use (so never one that another
// user made, or a link planted in its place), and made again when it is no longer such a folder.
CString System_Temp_Folder() {
    const CString system = host::os::TempFolder();
    if (g_System_Temp_Folder.IsEmpty() || host::os::FolderOf(g_System_Temp_Folder) != system ||
        !host::os::IsPrivateFolder(g_System_Temp_Folder))
        g_System_Temp_Folder = host::os::CreatePrivateFolder(system, CString(L"Zenkor_Temp-"));
    return g_System_Temp_Folder;
}

CString Candidate_Folder(int candidate) {
    CString base;
    switch (candidate) {
    case 0:
        base = g_Documents_Folder;
        break;
    case 1:
        base = g_Plugin_Folder;
        break;
    case 2:
        base = g_User_Data_Folder;
        break;
    default:
        return System_Temp_Folder();
    }
    return host::os::PathJoin(base, CString(L"Zenkor_Temp"));
}

} // namespace

bool File_Helper::Probe_Temp_Folder(int candidate) const {
    const CString folder = Candidate_Folder(candidate);
    Create_Folder(folder);
    const CString probe = host::os::PathJoin(folder, CString(L"test.txt"));
    const int drawn = host::os::Random();
    const std::string line = std::to_string(drawn) + "\n";
    CAtlTemporaryFile out;
    const bool written = out.Create(folder.GetString()) == S_OK &&
                         out.Write(line.data(), static_cast<DWORD>(line.size())) == S_OK &&
                         out.Close(probe.GetString()) == S_OK;
    int read_back = drawn - 1;
    CFile in;
    char text[32] = {};
    if (written && in.Open(probe.GetString(), CFile::modeRead)) {
        in.Read(text, sizeof text - 1);
        in.Close();
        std::from_chars(text, text + std::strlen(text), read_back);
    }
    Delete_File(probe);
    return written && read_back == drawn;
}

CString File_Helper::Temp_Folder() const {
    if (g_Temp_Folder_Choice < 0) {
        g_Temp_Folder_Choice = System_Temp_Candidate;
        bool found = false;
        for (int candidate = 0; candidate <= System_Temp_Candidate && !found; ++candidate) {
            if (Probe_Temp_Folder(candidate)) {
                g_Temp_Folder_Choice = candidate;
                found = true;
            }
        }
        if (!found)
            acutPrintf(L"\n没有可写入的临时文件夹，临时文件将无法保存到 %s。",
                       host::os::PathJoin(host::os::TempFolder(), CString(L"Zenkor_Temp")));
    }
    const CString folder = Candidate_Folder(g_Temp_Folder_Choice);
    Create_Folder(folder);
    return folder;
}

CString File_Helper::Private_Temp_Folder(const CString& prefix) const {
    return host::os::CreatePrivateFolder(Temp_Folder(), prefix);
}

void File_Helper::Remove_Left_Run_Folders() const {
    for (int candidate = 0; candidate < System_Temp_Candidate; ++candidate) {
        const CString folder = Candidate_Folder(candidate);
        if (host::os::IsAbsolutePath(folder))
            host::os::RemoveStalePrivateFolders(folder);
    }
    host::os::RemoveStalePrivateFolders(host::os::TempFolder());
}

CString File_Helper::Unique_Name(const CString& prefix) const {
    if (++g_Unique_Name_Counter > 9999)
        g_Unique_Name_Counter = 0;
    const CTime now = CTime::GetCurrentTime();
    CString name;
    name.Format(L"%s%02d%02d%02d%02d%d", prefix, now.GetDay(), now.GetHour(), now.GetMinute(),
                now.GetSecond(), g_Unique_Name_Counter);
    return name;
}
