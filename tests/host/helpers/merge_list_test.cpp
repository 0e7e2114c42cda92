#include "host/helpers/merge_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string WriteList(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / ("merge_list_" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(MergeListTest, ReadsTargetAndPairsFromUtf8WithBomAndCrLf) {
    const std::string path =
        WriteList("good", "\xEF\xBB\xBF/tmp/out/合并.pdf\r\n2\r\n/tmp/p/1.pdf\r\n图纸 一\r\n/tmp/p/2.pdf\r\nB+2\r\n");
    std::string target;
    std::vector<host::helpers::MergePage> pages;
    std::string error;
    ASSERT_TRUE(host::helpers::ReadMergeList(path, target, pages, error)) << error;
    EXPECT_EQ(target, "/tmp/out/合并.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].path, "/tmp/p/1.pdf");
    EXPECT_EQ(pages[0].title, "图纸 一");
    EXPECT_EQ(pages[1].title, "B+2");
    fs::remove(path);
}

TEST(MergeListTest, DamagedListsAreRefusedWithAReason) {
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"empty", ""},
        {"no_count", "/tmp/t.pdf\r\n"},
        {"text_count", "/tmp/t.pdf\r\ntwo\r\n"},
        {"zero", "/tmp/t.pdf\r\n0\r\n"},
        {"negative", "/tmp/t.pdf\r\n-3\r\n"},
        {"huge", "/tmp/t.pdf\r\n100000000\r\n/a\r\nb\r\n"},
        {"cut_pair", "/tmp/t.pdf\r\n2\r\n/a.pdf\r\na\r\n/b.pdf\r\n"},
        {"no_target", "\xEF\xBB\xBF\r\n1\r\n/a.pdf\r\na\r\n"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteList(c.name, c.bytes);
        std::string target;
        std::vector<host::helpers::MergePage> pages;
        std::string error;
        EXPECT_FALSE(host::helpers::ReadMergeList(path, target, pages, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        fs::remove(path);
    }
    std::string target;
    std::vector<host::helpers::MergePage> pages;
    std::string error;
    EXPECT_FALSE(host::helpers::ReadMergeList("/nonexistent/plot2.tm", target, pages, error));
}

} // namespace
