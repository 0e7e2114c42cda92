#pragma once
// A scratch folder of the running test's own under the temporary folder. mkdtemp makes a new, empty
// folder under a name nobody else holds, so two runs of one test at the same time (two build trees
// on one machine, or one test program started twice) never share, empty or delete each other's
// folders, as a fixed name would.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace quorlin::test {

// A new folder named after `prefix` and the running test; an empty path when none can be made.
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
    std::string name = prefix;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
    std::replace(name.begin(), name.end(), '/', '_');
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// A scratch folder (as above) removed with everything in it when it goes out of scope.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : m_path(MakeScratchFolder(prefix)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace quorlin::test
