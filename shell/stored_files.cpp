/*
 * Reads whole files under a size limit and keeps account of those that were damaged or could not
 * be read. Read_Stored_Content hands the bytes to the caller's parser; a refusal leads to
 * Note_Damaged_File, which tries to put a copy beside the file, and a failed read to
 * Note_Unread_File. Both share two records: what was already told, and which files must not be
 * written. Writing is not blocked here: code that writes has to ask Damaged_File_Held first.
 * Begin_Damaged_File_Reports empties both records.
 */
#include "shell/stored_files.h"

#include "host/ed/command_line.h"
#include "host/gui/message_box.h"
#include "host/os/cfile.h"
#include "host/os/os_types.h"
#include "host/os/path.h"
#include "host/os/safe_file.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Copies beside one file tried before the file is held.
constexpr int Max_Damaged_Copies = 99;

// What was told in this load: the path (lower case) with the hash of the bytes told about.
std::set<std::pair<std::u16string, std::size_t>> g_Told;
// Files that must not be written in this load (lower case), with why: a damaged file that could not
// be copied, or the state of a file that could not be read.
enum class Held_Reason { Damaged_Not_Copied, Unreadable, Not_A_File, Too_Large };
std::map<std::u16string, Held_Reason> g_Held;

Held_Reason Held_Reason_Of(Stored_File_State state) {
    switch (state) {
    case Stored_File_State::Too_Large:
        return Held_Reason::Too_Large;
    case Stored_File_State::Not_A_File:
        return Held_Reason::Not_A_File;
    default:
        return Held_Reason::Unreadable;
    }
}

// Lower case makes paths that differ only in case one key. Nothing else is evened out, so a
// relative and a full path to the same file are two keys.
std::u16string Key_Of(const CString& path) {
    CString lower = path;
    lower.MakeLower();
    return lower.Utf16();
}

// True the first time in this load that these bytes are told for the path.
bool First_Telling(const CString& path, const std::string& bytes) {
    // Changed bytes give a new hash, so a file damaged in another way is told again.
    return g_Told.emplace(Key_Of(path), std::hash<std::string>{}(bytes)).second;
}

// Keeps the bytes beside the file: an earlier copy with the same bytes serves, else the first free
// name is written. The copy's path, or empty when none could be kept.
CString Keep_Copy(const CString& path, const std::string& bytes) {
    for (int n = 1; n <= Max_Damaged_Copies; ++n) {
        const CString copy = Damaged_Copy_Path(path, n);
        std::string held;
        // The limit is the size of the bytes to keep, so a longer copy is turned down as Too_Large
        // without being read and the next number is tried.
        switch (Read_Stored_File(copy, static_cast<long long>(bytes.size()), held)) {
        case Stored_File_State::Missing:
            return host::os::WriteFileSafely(copy.ToUtf8(), bytes) ? copy : CString();
        case Stored_File_State::Read:
            if (held == bytes)
                return copy;
            break;
        default:
            break;
        }
    }
    return CString();
}

void Tell(const CString& path, const CString& what, const CString& outcome) {
    acutPrintf(L"\n%s < %s > 已损坏或不完整，只读入了其中完好的部分；%s", what.GetString(), path.GetString(),
               outcome.GetString());
}

CString Held_Outcome() {
    return CString(L"本次运行不会改写该文件。");
}

} // namespace

Stored_File_State Read_Stored_File(const CString& path, long long max_bytes, std::string& bytes) {
    bytes.clear();
    if (g_File_Helper.Path_Kind(path) != 1)
        return Stored_File_State::Missing;
    CFile in;
    // GetLastError is read straight after the failed Open, before another call can overwrite it.
    if (!in.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return GetLastError() == ERROR_CANT_ACCESS_FILE ? Stored_File_State::Not_A_File
                                                        : Stored_File_State::Unreadable;
    const ULONGLONG size = in.GetLength();
    // Checked before memory is taken; a file of exactly max_bytes passes. The comparison is
    // unsigned, so max_bytes must not be negative.
    if (size > static_cast<ULONGLONG>(max_bytes))
        return Stored_File_State::Too_Large;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // An empty file counts as Read with no bytes. A short read drops what arrived, so bytes is
    // filled only for Read.
    if (size > 0 && in.Read(bytes.data(), static_cast<UINT>(size)) != size) {
        bytes.clear();
        return Stored_File_State::Unreadable;
    }
    return Stored_File_State::Read;
}

bool Read_Stored_Content(const CString& path, const CString& what, long long max_bytes,
                         const std::function<bool(const std::string&)>& read_content) {
    std::string bytes;
    const Stored_File_State state = Read_Stored_File(path, max_bytes, bytes);
    if (state == Stored_File_State::Missing)
        return false;
    if (state != Stored_File_State::Read) {
        Note_Unread_File(path, what, state);
        return false;
    }
    if (!read_content(bytes))
        Note_Damaged_File(path, what, bytes);
    // True says that the content was handed over, even if read_content found it damaged; false
    // means that read_content was not called.
    return true;
}

void Note_Damaged_File(const CString& path, const CString& what, const std::string& bytes) {
    if (!First_Telling(path, bytes))
        return;
    const CString copy = Keep_Copy(path, bytes);
    if (copy.IsEmpty()) {
        // emplace leaves a reason already recorded, while Note_Unread_File overwrites it with the
        // latest.
        g_Held.emplace(Key_Of(path), Held_Reason::Damaged_Not_Copied);
        Tell(path, what, CString(L"未能另存原文件，") + Held_Outcome());
        return;
    }
    CString outcome;
    outcome.Format(L"原文件已另存为 < %s >。", copy.GetString());
    Tell(path, what, outcome);
}

void Note_Unread_File(const CString& path, const CString& what, Stored_File_State state) {
    // Recorded before the telling check, so that the hold stands even when the message was already
    // shown.
    g_Held[Key_Of(path)] = Held_Reason_Of(state);
    // There are no bytes to hash, so the state serves instead: each state is told once per path.
    if (!First_Telling(path, std::string(1, static_cast<char>(state))))
        return;
    const wchar_t* reason = state == Stored_File_State::Too_Large ? L"文件过大，未读入；"
                            : state == Stored_File_State::Not_A_File
                                ? L"不是普通文件（是管道或设备），未读入；"
                                : L"文件无法读取；";
    acutPrintf(L"\n%s < %s > %s%s", what.GetString(), path.GetString(), reason, Held_Outcome().GetString());
}

bool Damaged_File_Held(const CString& path) {
    return g_Held.count(Key_Of(path)) != 0;
}

CString Held_File_Reason(const CString& path) {
    const auto held = g_Held.find(Key_Of(path));
    // A path that is not held also gets the text for a damaged file, so ask Damaged_File_Held
    // first.
    const Held_Reason reason = held != g_Held.end() ? held->second : Held_Reason::Damaged_Not_Copied;
    const wchar_t* why = nullptr;
    switch (reason) {
    case Held_Reason::Damaged_Not_Copied:
        why = L"已损坏且未能另存";
        break;
    case Held_Reason::Unreadable:
        why = L"无法读取";
        break;
    case Held_Reason::Not_A_File:
        why = L"不是普通文件（是管道或设备）";
        break;
    case Held_Reason::Too_Large:
        why = L"过大，未读入";
        break;
    }
    CString text;
    text.Format(L"文件 < %s > %s，本次运行不会改写该文件。", path.GetString(), why);
    return text;
}

// Files held until now count as writable again, and earlier messages can appear once more.
void Begin_Damaged_File_Reports() {
    g_Told.clear();
    g_Held.clear();
}

CString Damaged_Copy_Path(const CString& path, int n) {
    const CString name = host::os::FileNameOf(path);
    // For "a.b.cfg", 1 gives "a.b_损坏备份.cfg" and 3 gives "a.b_损坏备份(3).cfg"; a name such as ".cfg"
    // has its only dot at 0 and counts as all stem.
    const int dot = name.ReverseFind(L'.');
    const CString stem = dot > 0 ? name.Left(dot) : name;
    const CString extension = dot > 0 ? name.Mid(dot) : CString();
    CString copy;
    if (n <= 1)
        copy.Format(L"%s_损坏备份%s", stem.GetString(), extension.GetString());
    else
        copy.Format(L"%s_损坏备份(%d)%s", stem.GetString(), n, extension.GetString());
    return host::os::PathJoin(host::os::FolderOf(path), copy);
}

// Read here means that the bytes came in but the content was refused. The file is neither held nor
// copied; only the message is shown.
void Refuse_Import(const CString& path, const CString& what, Stored_File_State state) {
    const wchar_t* reason = state == Stored_File_State::Read        ? L"已损坏或不完整"
                            : state == Stored_File_State::Too_Large ? L"过大"
                                                                    : L"无法读取";
    CString text;
    text.Format(L"%s < %s > %s，未导入 !", what.GetString(), path.GetString(), reason);
    Show_Message(text, CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
}
