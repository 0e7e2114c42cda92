/*
 * Picks the folder a plot writes to and turns drawing or sheet names into file names that fit the
 * byte limit. Output_Folder_Path only builds a path, falling back on Drawing_Folder when it gets
 * no base; Make_Output_Folder creates it. The naming functions all cut through Cut_File_Name,
 * which counts UTF-8 bytes, not characters.
 */
#include "plot/output_paths.h"

#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/os/known_folders.h"
#include "host/os/path.h"
#include "plot/batch_sheets.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/string_utils.h"

CString Drawing_Folder() {
    const AcApDocument* document = curDoc();
    const CString name =
        document != nullptr && document->fileName() != nullptr ? CString(document->fileName()) : CString();
    const int slash = name.ReverseFind(L'/');
    if (slash >= 0)
        return name.Left(slash);
    // A drawing never saved has no folder: the user's profile folder, else the documents folder.
    wchar_t profile[MAX_PATH] = {};
    if (SHGetFolderPath(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile) == S_OK)
        return CString(profile);
    return g_Documents_Folder;
}

bool Make_Output_Folder(const CString& folder, const CString& caption) {
    // Cleared so that a failure that sets no code of its own is not explained by a leftover from
    // an earlier call.
    SetLastError(ERROR_SUCCESS);
    if (g_File_Helper.Create_Folder(folder))
        return true;
    const CString cause = File_Error_Cause(CString(), GetLastError());
    Show_Message(CString(L"无法创建输出文件夹，打印退出 !\n\n") + folder +
                     (cause.IsEmpty() ? CString() : CString(L"\n\n原因：") + cause + L" !"),
                 caption, MB_OK | MB_ICONINFORMATION);
    return false;
}

CString Output_Folder_Path(int mode, int format, const CString& other_folder, const CString& base_folder) {
    const CString base = base_folder.IsEmpty() ? Drawing_Folder() : base_folder;
    if (mode == 0)
        return base;
    if (mode == 1)
        return format >= 0 && format < Plot_Format_Count
                   ? host::os::PathJoin(base, Format_Name(Format_Of(format)))
                   : base;
    // Any mode but 0 and 1 ends here; an empty or relative path counts as no folder chosen.
    return host::os::IsAbsolutePath(other_folder) ? other_folder : base;
}

void Cut_File_Name(CString& name, int tail_bytes) {
    Limit_Utf8_Length(name, Max_File_Name_Bytes - tail_bytes);
}

namespace {

// Leaves room for the tail and for later_bytes the caller adds afterwards. A 300-byte name with
// tail "_2" and 4 later bytes is cut to at most 255 - (2 + 4) = 249 bytes; the tail makes 251 and
// the extension 255.
CString Cut_Before_Tail(const CString& name, const CString& tail, int later_bytes) {
    CString cut = name;
    Cut_File_Name(cut, static_cast<int>(tail.ToUtf8().size()) + later_bytes);
    return cut + tail;
}

} // namespace

CString File_Name_With_Tail(const CString& name, const CString& tail) {
    return Cut_Before_Tail(name, tail, 0);
}

CString Sheet_Name_With_Tail(const CString& name, const CString& tail) {
    return Cut_Before_Tail(name, tail, Extension_Bytes);
}

CString Sheet_File_Name(const CString& name, const CString& separator) {
    CString text = name;
    // Replaced before sanitising, so that the separator's own characters are sanitised too.
    text.Replace(CString(Line_Joiner), separator);
    Sanitize_File_Name(text, true);
    // A name of dots alone would name a folder.
    CString dots = text;
    dots.Remove(L'.');
    // ".." becomes "__". An empty text also gets in here, unchanged by the replace, and takes its
    // "_" at the end.
    if (dots.IsEmpty())
        text.Replace(L'.', L'_');
    Cut_File_Name(text, Extension_Bytes);
    if (text.IsEmpty())
        text = CString(L"_");
    return text;
}
