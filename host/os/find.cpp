/*
 * Runs file searches for the FindFirstFile functions and for CFileFind. Both hand their pattern to
 * FindMatches, which lists the folder once, then filters and sorts the entries into a complete
 * list. Later calls only step through that list, so files created or deleted afterwards do not
 * change a running search. The handle functions keep the list in a Search owned by the handle
 * table until FindClose; CFileFind keeps it in its own members until Close or the next FindFile.
 */
#include "host/os/find.h"

#include "host/base/case_map.h"
#include "host/os/files.h"
#include "host/os/handles.h"
#include "host/os/path.h"
#include "host/os/text_buffer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using host::os::detail::FromWide;

struct Search : host::os::detail::HandleObject {
    std::vector<WIN32_FIND_DATA> found;
    std::size_t next = 0;
};

bool SameLetter(char16_t a, char16_t b) {
    return host::LowerCaseUnit(a) == host::LowerCaseUnit(b);
}

// Matches with backtracking over the last "*" only, which is enough for "*" and "?" patterns.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
    // starP is the last star met, npos while there is none; starN is where the text swallowed by
    // that star ends in the name.
    std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // The star swallows one more character and the rest is tried again: "*ab" on "aab"
            // fails at the second "a", goes back to p = 1 with n = 1 and then matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// 100-nanosecond intervals since 1601, the Windows file time.
FILETIME FileTimeOf(const timespec& time) {
    constexpr unsigned long long EpochDifference = 116444736000000000ULL;
    // One second and 500 nanoseconds after the start of 1970 give 116444736010000005. A negative
    // tv_sec wraps in the unsigned arithmetic and still subtracts correctly.
    const unsigned long long ticks = EpochDifference +
                                     static_cast<unsigned long long>(time.tv_sec) * 10000000ULL +
                                     static_cast<unsigned long long>(time.tv_nsec) / 100ULL;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

WIN32_FIND_DATA EntryData(const CString& folder, const CString& name) {
    WIN32_FIND_DATA data{};
    const CString path = host::os::PathJoin(folder, name);
    data.dwFileAttributes = GetFileAttributes(path);
    struct stat info {};
    const std::string native = path.ToUtf8();
    // stat follows a link and fails when its target is gone; lstat then describes the link itself.
    // If both fail, times and size stay zero.
    if (stat(native.c_str(), &info) == 0 || lstat(native.c_str(), &info) == 0) {
        data.ftCreationTime = FileTimeOf(info.st_ctim);
        data.ftLastAccessTime = FileTimeOf(info.st_atim);
        data.ftLastWriteTime = FileTimeOf(info.st_mtim);
        const auto size = static_cast<unsigned long long>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
    // The failure value has all bits set on Windows, so it must go before flags are added or a
    // mask is tested against it.
    if (data.dwFileAttributes == INVALID_FILE_ATTRIBUTES)
        data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    struct stat link {};
    if (lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    host::os::detail::CopyIfFits(name, data.cFileName, MAX_PATH);
    return data;
}

int DotRank(const WIN32_FIND_DATA& data) {
    if (std::wcscmp(data.cFileName, L".") == 0)
        return 0;
    return std::wcscmp(data.cFileName, L"..") == 0 ? 1 : 2;
}

bool ComesBefore(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
    if (DotRank(a) != DotRank(b))
        return DotRank(a) < DotRank(b);
    const int order = CString(a.cFileName).CompareNoCase(CString(b.cFileName));
    // Names that differ only in case, such as "A.txt" and "a.txt", are settled by an exact
    // comparison, so their order does not depend on readdir.
    return order != 0 ? order < 0 : std::wcscmp(a.cFileName, b.cFileName) < 0;
}

} // namespace

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data) {
    const auto found = host::os::FindMatches(FromWide(pattern));
    if (!found || found->empty() || data == nullptr) {
        // A null data pointer is reported ahead of the search's own failures.
        SetLastError(data == nullptr ? ERROR_INVALID_PARAMETER
                     : found         ? ERROR_FILE_NOT_FOUND
                                     : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<Search>();
    search->found = std::move(*found);
    *data = search->found[0];
    search->next = 1;
    return host::os::detail::OpenHandle(std::move(search));
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
    // The shared pointer keeps the search alive through this call even if another thread closes
    // the handle.
    const auto search = host::os::detail::FindHandleOf<Search>(handle);
    if (search == nullptr || data == nullptr) {
        SetLastError(search == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (search->next >= search->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->found[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    // The type is checked before the release, so a handle of another kind is refused and stays
    // open.
    if (host::os::detail::FindHandleOf<Search>(handle) == nullptr ||
        !host::os::detail::ReleaseHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace host::os {

bool MatchesWildcard(const CString& pattern, const CString& name) {
    const std::u16string_view p = pattern.View();
    if (Matches(p, name.View()))
        return true;
    // The second try drops the ".*": "readme.*" fails on "readme" for want of a dot, then "readme"
    // matches it.
    return p.size() >= 2 && p.substr(p.size() - 2) == u".*" &&
           Matches(p.substr(0, p.size() - 2), name.View());
}

std::optional<std::vector<WIN32_FIND_DATA>> FindMatches(const CString& pattern) {
    const int slash = pattern.ReverseFind(PathSeparator);
    const CString folder = slash < 0    ? CString(".")
                           : slash == 0 ? CString(PathSeparator)
                                        : pattern.Left(slash);
    const CString namePattern = pattern.Mid(slash + 1);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.ToUtf8().c_str()), closedir);
    if (dir == nullptr)
        return std::nullopt;
    std::vector<WIN32_FIND_DATA> found;
    // A pattern such as "/data/" names no entry; the empty list, unlike nullopt, tells callers
    // that the folder itself could be opened.
    if (namePattern.IsEmpty())
        return found;
    while (const dirent* entry = readdir(dir.get())) {
        const CString name = CString::FromUtf8(entry->d_name);
        if (MatchesWildcard(namePattern, name))
            found.push_back(EntryData(folder, name));
    }
    std::sort(found.begin(), found.end(), ComesBefore);
    return found;
}

} // namespace host::os

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD) {
    // Clearing first means a failed search leaves no entries of the previous one readable.
    Close();
    CString text = pattern == nullptr ? CString("*.*") : CString(pattern);
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // An absolute pattern keeps GetRoot and GetFilePath valid if the process changes its current
    // folder later.
    if (!host::os::IsAbsolutePath(text) && !ec)
        text = host::os::PathJoin(CString::FromUtf8(current.string()), text);
    auto found = host::os::FindMatches(text);
    if (!found || found->empty()) {
        SetLastError(found ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    m_root = host::os::FolderOf(text);
    m_found = std::move(*found);
    return TRUE;
}

// With three entries the calls move to 0, 1 and 2 and return TRUE, TRUE and FALSE; a fourth
// returns FALSE and stays on 2. A single match gives FALSE at once, so callers must still read the
// entry after a FALSE.
BOOL CFileFind::FindNextFile() {
    if (m_index + 1 >= static_cast<int>(m_found.size()))
        return FALSE;
    ++m_index;
    return m_index + 1 < static_cast<int>(m_found.size());
}

void CFileFind::Close() {
    m_root.Empty();
    m_found.clear();
    m_index = -1;
}

// Null before the first FindNextFile and after Close. The pointer leads into m_found, so it must
// not be kept across FindFile or Close.
const WIN32_FIND_DATA* CFileFind::Current() const {
    return m_index >= 0 && m_index < static_cast<int>(m_found.size()) ? &m_found[m_index] : nullptr;
}

CString CFileFind::GetFileName() const {
    return Current() == nullptr ? CString() : CString(Current()->cFileName);
}

CString CFileFind::GetFilePath() const {
    return Current() == nullptr ? CString() : host::os::PathJoin(m_root, GetFileName());
}

CString CFileFind::GetFileTitle() const {
    return host::os::SplitPath(GetFileName()).name;
}

ULONGLONG CFileFind::GetLength() const {
    const WIN32_FIND_DATA* data = Current();
    // Widening before the shift keeps the high half: high 1 and low 5 give 4294967301.
    return data == nullptr ? 0 : (static_cast<ULONGLONG>(data->nFileSizeHigh) << 32) | data->nFileSizeLow;
}

BOOL CFileFind::IsDots() const {
    const WIN32_FIND_DATA* data = Current();
    return data != nullptr && DotRank(*data) < 2;
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
    const WIN32_FIND_DATA* data = Current();
    return data != nullptr && (data->dwFileAttributes & mask) != 0;
}
