// The three own plot style tables: golden bytes, the host's reader, python3-ezdxf's acadctb parser,
// and which folder gets which table.

#include "host/gui/message_box.h"
#include "host/plot/devices/plot_style_table.h"
#include "plot/plot_style_tables.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks the plot style table text from Ctb_Text in three ways: byte for byte against golden
// files, through the host's parser, and through ezdxf in a Python child process. The folder tests
// then point g_Printer_Style_Dirs at scratch folders and look at what Ensure_Style_Tables and
// Write_Ctb leave on disk. Files are read back in binary and compared with fresh Ctb_Text output,
// so its two arguments, kind and lineweight choice, tie the tests together.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// With QUORLIN_UPDATE_GOLDEN set the golden file is overwritten and nothing is compared, so such a
// run passes whatever the bytes are. Otherwise a golden file that cannot be opened reads as an
// empty string and shows up as a mismatch.
void Expect_Golden(const std::string& name, const std::string& bytes) {
    const fs::path golden = fs::path(QUORLIN_PLOT_GOLDEN) / name;
    if (std::getenv("QUORLIN_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << bytes;
        return;
    }
    EXPECT_EQ(Read(golden), bytes) << name;
}

TEST(PlotStyleTables, TheThreeTablesMatchTheirGoldenFilesAndTheHostReadsThem) {
    struct Case {
        int kind;
        const char* golden;
        // The low three bytes are red, green and blue: 0xC30000FF ends in 0, 0, 255, the same blue
        // the ezdxf script expects for kind 3.
        std::uint32_t colour_word;
        int policy;
    };
    for (const Case& c : {Case{1, "black.ctb", 0xC3000000u, 5}, Case{2, "colour.ctb", 0xC3FFFFFFu, 1},
                          Case{3, "blue.ctb", 0xC30000FFu, 5}}) {
        // Choice 6 maps to lineweight value 0, which is why every style below must carry 0.
        const std::string bytes = Ctb_Text(c.kind, 6);
        Expect_Golden(c.golden, bytes);
        const auto table = host::plot::ParsePlotStyleTable(bytes);
        ASSERT_TRUE(table.table.has_value()) << table.error;
        for (const auto& style : table.table->styles) {
            EXPECT_EQ(static_cast<std::uint32_t>(style.color), c.colour_word);
            EXPECT_EQ(style.colorPolicy, c.policy);
            EXPECT_EQ(style.lineweight, 0);
        }
        EXPECT_EQ(table.table->customLineweights.size(), 11u);
    }
}

TEST(PlotStyleTables, EachMenuChoiceWritesItsLineweightValue) {
    // Indexed by menu choice. Choices 1 to 5 give the choice plus one, 7 to 11 give the choice
    // itself, and both 0 and 6 give 0: 5 becomes 6, 6 becomes 0, 7 stays 7.
    const int expected[] = {0, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11};
    for (int choice = 0; choice < 12; ++choice) {
        EXPECT_EQ(Ctb_Lineweight_Value(choice), expected[choice]) << choice;
        const std::string bytes = Ctb_Text(2, choice);
        // The line break and the following key belong to the search, so that a wanted value of 1
        // could not be met by a line holding 10 or 11.
        EXPECT_NE(bytes.find("  lineweight=" + std::to_string(expected[choice]) + "\n  fill_style=73"),
                  std::string::npos);
    }
}

// Debian's python3-ezdxf reads the plain text through its acadctb add-on.
TEST(PlotStyleTables, EzdxfReadsTheColoursPoliciesAndLineweights) {
    // The process id keeps test processes running side by side apart; a folder left by an earlier
    // process with the same id is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("quorlin-plot-ezdxf-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int kind = 1; kind <= 3; ++kind)
        std::ofstream(dir / (std::to_string(kind) + ".txt"), std::ios::binary) << Ctb_Text(kind, 7);
    const std::string script = dir.string() + "/check.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream(script) << R"(import sys
from ezdxf.addons.acadctb import ColorDependentPlotStyles
expect = {1: ((0, 0, 0), 5), 2: (None, 1), 3: ((0, 0, 255), 5)}
for kind in (1, 2, 3):
    text = open(sys.argv[1] + "/%d.txt" % kind, encoding="ascii").read()
    # The version line is the container's header; ezdxf's own loader parses what follows it.
    header, body = text.split("\n", 1)
    assert header == "PIAFILEVERSION_2.0,CTBVER1", header
    ctb = ColorDependentPlotStyles()
    ctb.parse(body)
    colour, policy = expect[kind]
    for aci in range(1, 256):
        s = ctb[aci]
        assert s._color_policy == policy and s.screen == 100, (kind, aci, s._color_policy)
        if colour is None:
            assert s.has_object_color(), (kind, aci)
        else:
            assert not s.has_object_color() and s.color == colour, (kind, aci, s.color)
        assert s.lineweight == 7, (kind, aci, s.lineweight)
    assert len(ctb.lineweights) == 11 and abs(ctb.lineweights[6] - 0.3) < 1e-6, list(ctb.lineweights)
print("ok")
)";
    // Standard error joins the pipe, so the traceback of a failed Python assert appears in the
    // test's message.
    const std::string command = "/usr/bin/python3 " + script + " " + dir.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    // Only the end of the output is compared, so warnings printed earlier do no harm. The size
    // test must come first, or size() - 3 would wrap around on shorter output.
    EXPECT_TRUE(output.size() >= 3 && output.compare(output.size() - 3, 3, "ok\n") == 0) << output;
    fs::remove_all(dir);
}

class StyleFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorlin::test::New_Scratch_Folder(
            std::string("quorlin-plot-styles-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(m_dir.empty());
        m_saved_dirs = g_Printer_Style_Dirs;
    }
    void TearDown() override {
        g_Printer_Style_Dirs = m_saved_dirs;
        fs::remove_all(m_dir);
    }
    // Joins the folders with semicolons in the order given, which is the order they are walked. It
    // creates none of them, so a test can tell which ones the walk made.
    void Use_Folders(std::initializer_list<const char*> names) {
        std::string list;
        for (const char* name : names)
            list += (list.empty() ? "" : ";") + (m_dir / name).string();
        g_Printer_Style_Dirs = CString::FromUtf8(list);
    }
    fs::path m_dir;
    CString m_saved_dirs;
};

TEST_F(StyleFolderTest, OnlyMissingTablesAreWrittenIntoTheLastFolderWalked) {
    fs::create_directories(m_dir / "a");
    fs::create_directories(m_dir / "b");
    std::ofstream(m_dir / "a" / "黑白.ctb") << "mine";
    std::ofstream(m_dir / "b" / "彩色.ctb") << "mine too";
    Use_Folders({"a", "b", "c"});
    // Starts at 3 so that the 6 found afterwards can only come from Ensure_Style_Tables, and the
    // new table must match choice 6 as well.
    g_BPlot_Config.Ctb_Lineweight_Blue = 3;
    Ensure_Style_Tables();
    EXPECT_EQ(Read(m_dir / "a" / "黑白.ctb"), "mine");
    EXPECT_EQ(Read(m_dir / "b" / "彩色.ctb"), "mine too");
    EXPECT_TRUE(fs::is_directory(m_dir / "c"));
    EXPECT_EQ(Read(m_dir / "c" / "蓝白.ctb"), Ctb_Text(3, 6));
    EXPECT_EQ(g_BPlot_Config.Ctb_Lineweight_Blue, 6);
}

// The walk passes a, creating it, finds all three tables in b and ends there, so c is never
// created.
TEST_F(StyleFolderTest, TheWalkStopsOnceAllThreeArePresent) {
    fs::create_directories(m_dir / "b");
    for (const char* name : {"黑白.ctb", "彩色.ctb", "蓝白.ctb"})
        std::ofstream(m_dir / "b" / name) << "x";
    Use_Folders({"a", "b", "c"});
    Ensure_Style_Tables();
    EXPECT_TRUE(fs::is_directory(m_dir / "a"));
    EXPECT_FALSE(fs::exists(m_dir / "c"));
}

TEST_F(StyleFolderTest, AFailedWriteIsReportedAndAReadOnlyTableIsWrittenAfterItsAttributeIsCleared) {
    host::gui::QueuedAnswers answers;
    answers.PushMessageBox(IDOK);
    std::vector<std::string> boxes;
    host::gui::SetScriptAnswers(&answers);
    host::gui::SetLogSink([&boxes](const CString& line) { boxes.push_back(line.ToUtf8()); });
    fs::create_directories(m_dir / "a");
    const fs::path table = m_dir / "a" / "彩色.ctb";
    std::ofstream(table) << "old";
    // Takes away the owner's write permission, so the old file has to be made writable before it
    // can be replaced.
    fs::permissions(table, fs::perms::owner_read | fs::perms::group_read);
    // Write_Ctb clears the read-only attribute first, as the host's platform allows.
    EXPECT_TRUE(Write_Ctb(CString::FromUtf8(table.string()), 2, 7));
    EXPECT_EQ(Read(table), Ctb_Text(2, 7));
    EXPECT_FALSE(Write_Ctb(CString::FromUtf8((m_dir / "missing" / "x.ctb").string()), 2, 7));
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Zenkor打印样式文件写入"), std::string::npos);
    // Both hooks refer to locals of this test and would dangle if they stayed installed after it
    // returns.
    host::gui::SetScriptAnswers(nullptr);
    host::gui::SetLogSink(nullptr);
}

} // namespace
