// A batch run as the dialogs hand it over, in what it leaves behind: a full disk keeps the user's
// earlier files and says which sheets failed, a merged run's page files lie in a folder of its own
// that goes with it, a merge that made nothing is reported and opens nothing, the output folder
// opens only when the run wrote something, and an "other folder" that is missing is made, not
// replaced by the drawing's folder.

#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/safe_file.h"
#include "host/os/shell_execute.h"
#include "plot/batch_run.h"
#include "plot/output_paths.h"
#include "tests/plot/plot_batch_test_host.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A window that only counts its steps and lets a test look at the run between sheets.
class Watching_Window : public Batch_Progress {
public:
    void Show_Progress(int, int) override {}
    void Step_Progress() override {
        if (on_step)
            on_step();
    }
    void Hide_Progress() override {}
    void Close_After_Plot() override {}
    std::function<void()> on_step;
};

class BatchRunTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        m_console = host::os::IsConsoleMode();
        host::os::SetConsoleMode(true);
        host::os::SetOpenLog([this](const CString& line) { m_opened.push_back(line.ToUtf8()); });
    }
    void TearDown() override {
        host::os::LimitSafeWriteSpace(std::nullopt);
        host::os::SetOpenLog(nullptr);
        host::os::SetConsoleMode(m_console);
        PlotBatchTest::TearDown();
    }
    bool Opened(const fs::path& path) const {
        for (const std::string& line : m_opened) {
            if (line.find("打开: " + path.string() + "（") == 0)
                return true;
        }
        return false;
    }
    void Answer_Ok(int boxes) {
        for (int i = 0; i < boxes; ++i)
            m_answers.PushMessageBox(IDOK);
    }

    std::vector<std::string> m_opened;
    bool m_console = false;
};

// Plotting again onto a full disk (the safe write's limit) writes nothing: the PDFs of the first
// run stay byte for byte, merged or one per sheet, and the user is told which sheets failed.
TEST_F(BatchRunTest, AFullDiskKeepsTheEarlierFilesAndNamesTheSheetsThatFailed) {
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged" : "one file per sheet");
        g_BPlot_Config.Merge_Pdf = merge ? 1 : 0;
        m_merge_target = CString::FromUtf8(Out("合并.pdf").string());
        Plot_Ranges();
        const std::vector<fs::path> files = merge ? std::vector<fs::path>{Out("合并.pdf")}
                                                  : std::vector<fs::path>{Out("S1.pdf"), Out("S2.pdf")};
        std::vector<std::string> before;
        for (const fs::path& file : files) {
            ASSERT_TRUE(fs::is_regular_file(file)) << file;
            before.push_back(Bytes(file));
        }
        m_boxes.clear();
        host::os::LimitSafeWriteSpace(0);
        Answer_Ok(4);
        Plot_Ranges();
        host::os::LimitSafeWriteSpace(std::nullopt);
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(Bytes(files[i]), before[i]) << files[i];
        EXPECT_TRUE(Box_Shown("以下图纸重试后仍未打印成功：\n\nS1\nS2")) << ::testing::PrintToString(m_boxes);
        if (merge) {
            EXPECT_TRUE(Box_Shown("调用PDF合并命令出错"));
        }
    }
}

// A merged run plots its pages into a new folder that only this user may use, inside the temporary
// folder, and removes it with its files at the end: what else lies in the temporary folder (another
// run's pages) is neither emptied nor merged.
TEST_F(BatchRunTest, AMergedRunsPagesLieInAPrivateFolderThatGoesWithTheRun) {
    const fs::path shared = g_File_Helper.Temp_Folder().ToUtf8();
    std::ofstream(shared / "1.pdf") << "another run's page";
    Add_Sheet("一", 0);
    Add_Sheet("二", 500);
    g_BPlot_Config.Merge_Pdf = 1;
    m_merge_target = CString::FromUtf8(Out("合并.pdf").string());
    Watching_Window window;
    CString pages;
    window.on_step = [&] { pages = Pending_Batch()->Page_Folder; };
    Plot_Ranges(&window);
    ASSERT_FALSE(pages.IsEmpty());
    EXPECT_EQ(host::os::FolderOf(pages), g_File_Helper.Temp_Folder());
    EXPECT_FALSE(fs::exists(pages.ToUtf8())) << "the page folder stayed";
    EXPECT_EQ(Bytes(shared / "1.pdf"), "another run's page");
    std::string count;
    plot_test::Run_Tool("qpdf --show-npages '" + Out("合并.pdf").string() + "'", count);
    EXPECT_EQ(count, "2\n");
    for (const auto& entry : fs::directory_iterator(shared))
        EXPECT_EQ(entry.path().filename(), "1.pdf") << "left in the temporary folder";
}

// The page folder is private: made afresh with no access for others, whatever the temporary folder
// holds already.
TEST_F(BatchRunTest, ThePageFolderIsMadeAfreshForTheUserAlone) {
    Add_Sheet("一", 0);
    g_BPlot_Config.Merge_Pdf = 1;
    m_merge_target = CString::FromUtf8(Out("合并.pdf").string());
    Watching_Window window;
    std::vector<CString> folders;
    bool all_private = true;
    window.on_step = [&] {
        folders.push_back(Pending_Batch()->Page_Folder);
        all_private = all_private && host::os::IsPrivateFolder(folders.back());
    };
    Plot_Ranges(&window);
    Plot_Ranges(&window);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_TRUE(all_private);
}

// A merge with nothing to merge is a failure: it says so and opens no file, not even one that lies
// at the target from before.
TEST_F(BatchRunTest, AMergeWithoutPagesIsReportedAndOpensNoStaleFile) {
    g_BPlot_Config.Merge_Pdf = 1;
    g_BPlot_Config.Open_Merged_Pdf = 1;
    std::ofstream(Out("合并.pdf")) << "%PDF-1.4 an older merge";
    m_merge_target = CString::FromUtf8(Out("合并.pdf").string());
    Answer_Ok(1);
    Plot_Ranges();
    EXPECT_TRUE(Box_Shown("调用PDF合并命令出错"));
    EXPECT_FALSE(Opened(Out("合并.pdf")));
    EXPECT_EQ(Bytes(Out("合并.pdf")), "%PDF-1.4 an older merge");
}

// The output folder opens when the settings ask, once the run wrote its files; a run in which every
// sheet failed (here no plotter driver is found) opens nothing and says which sheets failed.
TEST_F(BatchRunTest, TheOutputFolderOpensOnlyWhenTheRunWroteFiles) {
    g_BPlot_Config.Open_Output_Folder = 1;
    Add_Sheet("S1", 0);
    Add_Sheet("S2", 500);
    Plot_Ranges();
    EXPECT_TRUE(Opened(m_dir / "out"));

    m_opened.clear();
    fs::remove_all(m_dir / "out");
    fs::remove(m_dir / "plotters" / "Z_PDF.pc3");
    fs::create_directories(m_dir / "no-drivers");
    g_Driver_Folders = CString::FromUtf8((m_dir / "no-drivers").string());
    Answer_Ok(4);
    Plot_Ranges();
    EXPECT_FALSE(fs::exists(Out("S1.pdf")));
    EXPECT_TRUE(Box_Shown("以下图纸重试后仍未打印成功"));
    EXPECT_TRUE(m_opened.empty()) << ::testing::PrintToString(m_opened);
}

// An "other folder" that no longer exists is the user's choice still: it is shown as chosen and
// made when the run starts, and the options keep it.
TEST_F(BatchRunTest, AMissingOtherFolderIsMadeAndKept) {
    const fs::path chosen = m_dir / "出图" / "第二批";
    m_options.Other_Output_Folder = CString::FromUtf8(chosen.string());
    EXPECT_EQ(Output_Folder_Path(2, 0, m_options.Other_Output_Folder, CString()),
              m_options.Other_Output_Folder);
    Add_Sheet("S1", 0);
    Plot_Ranges();
    EXPECT_TRUE(fs::is_regular_file(chosen / "S1.pdf"));
    EXPECT_EQ(m_options.Other_Output_Folder, CString::FromUtf8(chosen.string()));
}

} // namespace
