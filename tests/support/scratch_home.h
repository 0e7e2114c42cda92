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
#include <system_error>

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

// A new scratch folder (as above) removed with everything in it when it goes out of scope.
class Scratch_Folder {
public:
    explicit Scratch_Folder(const std::string& prefix) : m_path(New_Scratch_Folder(prefix)) {}
    ~Scratch_Folder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    Scratch_Folder(const Scratch_Folder&) = delete;
    Scratch_Folder& operator=(const Scratch_Folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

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
