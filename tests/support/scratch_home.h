#pragma once
// The user's folders of a test or a benchmark inside its scratch folder, so that nothing it runs
// reads or writes the real home: HOME is dir/home (made here), APPDATA dir/roaming, LOCALAPPDATA
// dir/local and the documents folder dir/documents; XDG_CONFIG_HOME and USERPROFILE are unset, so
// the host derives them from these.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorlin::test {

// A new folder in the temporary folder named by the prefix ("/" taken as "_") and six random
// characters, readable by all as a folder made the usual way: test runs at the same time (of
// several checkouts on one machine) never share one. Empty when it cannot be made.
inline std::filesystem::path New_Scratch_Folder(std::string prefix) {
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    chmod(pattern.c_str(), 0755);
    return pattern;
}

inline void Use_Scratch_Home(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("APPDATA", (dir / "roaming").c_str(), 1);
    setenv("LOCALAPPDATA", (dir / "local").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (dir / "documents").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("USERPROFILE");
}

} // namespace quorlin::test
