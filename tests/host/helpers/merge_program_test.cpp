// The fallback merge program run as the plug-in runs it: no arguments, its job in plot2.tm in the
// user-data folder under APPDATA.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

int RunProgram(const fs::path& appData) {
    const std::string command =
        "APPDATA='" + appData.string() + "' '" + std::string(QUORLIN_MERGE_PROGRAM) + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MergeProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        appData = fs::temp_directory_path() / ("kolder_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(appData / "Zenkor");
    }
    void TearDown() override { fs::remove_all(appData); }
    void WriteList(const std::string& body) {
        std::ofstream(appData / "Zenkor" / "plot2.tm", std::ios::binary) << "\xEF\xBB\xBF" << body;
    }

    fs::path appData;
};

TEST_F(MergeProgramTest, MergesTheListedPagesIntoTheTarget) {
    const fs::path target = appData / "合并.pdf";
    const std::string fixtures = QUORLIN_FIXTURES;
    WriteList(target.string() + "\r\n2\r\n" + fixtures + "/pdf/a4.pdf\r\n一\r\n" + fixtures + "/pdf/a3.pdf\r\n二\r\n");
    EXPECT_EQ(RunProgram(appData), 0);
    EXPECT_TRUE(fs::is_regular_file(target));
}

TEST_F(MergeProgramTest, FailsWithoutTargetWhenAPageIsMissingOrTheListIsAbsent) {
    const fs::path target = appData / "merged.pdf";
    WriteList(target.string() + "\r\n2\r\n" + std::string(QUORLIN_FIXTURES) +
              "/pdf/a4.pdf\r\n一\r\n/nonexistent/2.pdf\r\n二\r\n");
    EXPECT_NE(RunProgram(appData), 0);
    EXPECT_FALSE(fs::exists(target));
    fs::remove(appData / "Zenkor" / "plot2.tm");
    EXPECT_NE(RunProgram(appData), 0);
}

} // namespace
