/*
 * Builds the list of font folders by walking the roots from fontconfig and then the fonts special
 * folder. One Folder_Walk serves all roots, so its set of visited folders and its size limit apply
 * across them, while depth starts again at 0 for each root. Trailing separators are trimmed once
 * the walks are done.
 */
#include "host/os/font_folders.h"

#include "host/os/known_folders.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace host::os {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxFolders = 65536;
constexpr int kMaxDepth = 64;

// The folders fontconfig's configuration names, in its order; loaded afresh, without scanning a font.
std::vector<std::string> Configured_Folders() {
    std::vector<std::string> folders;
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr)
        return folders;
    if (FcStrList* list = FcConfigGetFontDirs(config)) {
        // The strings belong to the list, so they are copied before FcStrListDone frees it.
        while (FcChar8* folder = FcStrListNext(list))
            folders.emplace_back(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}

class Folder_Walk {
public:
    explicit Folder_Walk(std::vector<CString>& out) : m_out(out) {}

    // The folder and, in name order, the folders below it, depth first.
    void Add(const fs::path& folder, int depth) {
        std::error_code ec;
        if (m_out.size() >= kMaxFolders || depth > kMaxDepth || !fs::is_directory(folder, ec))
            return;
        // The resolved path identifies a folder, so a link back to a parent is already in m_seen
        // and cannot cause an endless walk. The list receives the path as it was reached, not the
        // resolved one.
        const fs::path real = fs::canonical(folder, ec);
        if (ec || !m_seen.insert(real.string()).second)
            return;
        m_out.push_back(CString::FromUtf8(folder.lexically_normal().string()));
        std::vector<fs::path> children;
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            // A separate error code lets one unreadable entry be skipped without ending the loop
            // through ec.
            std::error_code kind;
            if (it->is_directory(kind))
                children.push_back(it->path());
        }
        std::sort(children.begin(), children.end());
        // Recursion starts after the iterator is gone, so deep trees do not hold a directory open
        // per level.
        for (const fs::path& child : children)
            Add(child, depth + 1);
    }

private:
    std::vector<CString>& m_out;
    std::set<std::string> m_seen;
};

CString Without_Trailing_Separator(CString folder) {
    // The length test keeps the root "/" from becoming empty.
    while (folder.GetLength() > 1 && folder.GetAt(folder.GetLength() - 1) == L'/')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

std::vector<CString> FontFolders() {
    std::vector<CString> folders;
    Folder_Walk walk(folders);
    for (const std::string& folder : Configured_Folders())
        walk.Add(fs::path(folder), 0);
    const CString fonts = SpecialFolder(CSIDL_FONTS);
    if (!fonts.IsEmpty())
        walk.Add(fs::path(fonts.ToUtf8()), 0);
    for (CString& folder : folders)
        folder = Without_Trailing_Separator(folder);
    return folders;
}

} // namespace host::os
