// What a plot leaves when its file cannot be written (the disk full: the safe write's limit): the
// old batch to paper's PLT files and the single plot's chosen file stay byte for byte, since an
// earlier output is replaced only by a complete new one; the user is told, and the command ends as
// failed. The single plot's retry command does nothing when no plot waits for it, and forgets the
// plot it retried.

#include "host/os/safe_file.h"
#include "host/os/shell_execute.h"
#include "plot/area_plot_job.h"
#include "plot/plot_settings_context.h"
#include "plot/single_plot.h"
#include "shell/db_toolkit.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/recording_printers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window the test's single plot command plots: one A3 sheet at 1:1.
void Plot_Test_Window() {
    Single_Plot(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0));
}

// The old batch to paper of the sheets at 0 and 500, to PLT files in the test's "plt" folder.
fs::path g_Plt_Folder;
void Plot_Test_Areas() {
    Area_Plot_Job job;
    job.To_Plt_Files = 1;
    job.Reading_Order = 0;
    job.Output_Folder = CString::FromUtf8(g_Plt_Folder.string());
    job.Pick_Folder = [](const CString&, const CString&, CString&) { return true; };
    job.Add_Area(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0));
    job.Add_Area(AcGePoint3d(500, 0, 0), AcGePoint3d(920, 297, 0));
    job.Run();
}

class KeptOutputsTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        m_console = host::os::IsConsoleMode();
        host::os::SetConsoleMode(true);
        host::os::SetOpenLog([this](const CString& line) { m_opened.push_back(line.ToUtf8()); });
        m_printers.emplace(m_dir / "jobs");
        for (const auto& [name, handler] :
             {std::pair{L"SinglePlot_Plot_Standby", &Single_Plot_Retry},
              std::pair{L"TEST_SINGLE", &Plot_Test_Window}, std::pair{L"TEST_AREAS", &Plot_Test_Areas}})
            acedRegCmds->addCommand(L"QUORLIN_PLOT_TEST", name, name, ACRX_CMD_MODAL, handler);
        g_Plt_Folder = m_dir / "plt";
        fs::create_directories(g_Plt_Folder);
        m_options.Plot_Scale = 1;
        m_saved_choice = g_BPlot_Config.Choose_Output_File;
        g_BPlot_Config.Choose_Output_File = 1;
        g_Single_Plot_Path.Empty();
        Add_Sheet("S1", 0);
        Add_Sheet("S2", 500);
    }
    void TearDown() override {
        host::os::LimitSafeWriteSpace(std::nullopt);
        g_BPlot_Config.Choose_Output_File = m_saved_choice;
        g_Single_Plot_Path.Empty();
        m_printers.reset();
        host::os::SetOpenLog(nullptr);
        host::os::SetConsoleMode(m_console);
        PlotBatchTest::TearDown();
    }
    // The layout's own device: a printer, on its A3 paper.
    static void Use_Printer() {
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        ASSERT_TRUE(context.Set_Device(CString(quorlin::test::Recording_Printers::Office)));
        ASSERT_TRUE(context.Set_Canonical_Media(CString(L"iso_a3_297x420mm")));
    }
    std::size_t Boxes_With(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(m_boxes.begin(), m_boxes.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::optional<quorlin::test::Recording_Printers_Installed> m_printers;
    std::vector<std::string> m_opened;
    bool m_console = false;
    int m_saved_choice = 0;
};

struct Kept_Case {
    const char* name;
    const char* command;
    std::vector<std::string> files;
    // Queues the answers of one run; `full` for the run on the full disk.
    std::function<void(KeptOutputsTest&, host::gui::QueuedAnswers&, bool full)> answers;
    const char* told;
};

TEST_F(KeptOutputsTest, AnEarlierOutputStaysByteForByteWhenItsReplacementCannotBeWritten) {
    const std::string chosen = (m_dir / "out" / "单张.pdf").string();
    const std::vector<Kept_Case> cases = {
        {"old batch to paper, PLT files",
         "TEST_AREAS",
         {"plt/Drawing1-001.plt", "plt/Drawing1-002.plt"},
         [](KeptOutputsTest&, host::gui::QueuedAnswers& answers, bool full) {
             answers.PushMessageBox(IDYES);
             if (full)
                 answers.PushMessageBox(IDOK);
         },
         "以下图纸打印失败：第 1, 2 张"},
        {"single plot, a file chosen again",
         "TEST_SINGLE",
         {"out/单张.pdf"},
         [&chosen](KeptOutputsTest&, host::gui::QueuedAnswers& answers, bool full) {
             answers.PushFile(CString::FromUtf8(chosen));
             // The full disk also refuses the generated device's configuration, which is told first.
             if (full) {
                 answers.PushMessageBox(IDOK);
                 answers.PushMessageBox(IDOK);
             }
         },
         "打印失败，未能生成文件"},
    };
    for (const Kept_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use_Printer();
        c.answers(*this, m_answers, false);
        std::string text = Run((std::string(c.command) + "\n").c_str());
        ASSERT_TRUE(m_host->processor().CommandFailure().IsEmpty()) << text;
        std::vector<std::string> before;
        for (const std::string& file : c.files) {
            ASSERT_TRUE(fs::is_regular_file(m_dir / file)) << file << "\n" << text;
            before.push_back(Bytes(m_dir / file));
        }
        m_boxes.clear();
        host::os::LimitSafeWriteSpace(0);
        c.answers(*this, m_answers, true);
        text = Run((std::string(c.command) + "\n").c_str());
        host::os::LimitSafeWriteSpace(std::nullopt);
        for (std::size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(Bytes(m_dir / c.files[i]), before[i]) << c.files[i];
        EXPECT_EQ(Boxes_With(c.told), 1u) << ::testing::PrintToString(m_boxes);
        EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty()) << text;
        EXPECT_TRUE(m_answers.Empty());
    }
}

// Sent with no plot waiting (by hand, or a second time), the retry neither plots, nor tells, nor
// starts the single plot again; after a retry the plot it retried is forgotten.
TEST_F(KeptOutputsTest, TheRetryDoesNothingWithoutAWaitingPlotAndForgetsTheOneItRetried) {
    std::string text = Run("SinglePlot_Plot_Standby\n");
    EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
    EXPECT_EQ(text.find("ZK_RUDAVURIZ_1"), std::string::npos) << text;
    EXPECT_TRUE(m_opened.empty());

    // A plot that fails twice: one retry, one message, and the retry state is gone afterwards.
    const std::string missing = (m_dir / "no_such_folder" / "x.pdf").string();
    m_answers.PushFile(CString::FromUtf8(missing));
    m_answers.PushMessageBox(IDOK);
    text = Run("TEST_SINGLE\n");
    EXPECT_EQ(Boxes_With("打印失败，未能生成文件 < " + missing + " > !"), 1u) << text;
    EXPECT_TRUE(g_Single_Plot_Path.IsEmpty());
    text = Run("SinglePlot_Plot_Standby\n");
    EXPECT_EQ(Boxes_With("打印失败，未能生成文件"), 1u) << ::testing::PrintToString(m_boxes);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(m_opened.empty());
}

// Makes a folder when the single plot's retry starts, as a user might between the two tries.
class Folder_Made_For_The_Retry : public AcEditorReactor {
public:
    explicit Folder_Made_For_The_Retry(fs::path folder) : m_folder(std::move(folder)) {
        acedEditor->addReactor(this);
    }
    ~Folder_Made_For_The_Retry() override { acedEditor->removeReactor(this); }
    Folder_Made_For_The_Retry(const Folder_Made_For_The_Retry&) = delete;
    Folder_Made_For_The_Retry& operator=(const Folder_Made_For_The_Retry&) = delete;
    void commandWillStart(const ACHAR* name) override {
        if (CString(name) == CString(L"SinglePlot_Plot_Standby"))
            fs::create_directories(m_folder);
    }

private:
    fs::path m_folder;
};

// A single plot whose first "-plot" fails (its folder is missing) and whose retry writes the file
// has not failed: the file is there and opened, nothing is told as failed, the host names no
// failure.
TEST_F(KeptOutputsTest, ASinglePlotWrittenOnItsRetryHasNotFailed) {
    Use_Printer();
    const fs::path folder = m_dir / "made later";
    const std::string path = (folder / "单张.pdf").string();
    m_answers.PushFile(CString::FromUtf8(path));
    const Folder_Made_For_The_Retry maker(folder);
    const std::string text = Run("TEST_SINGLE\n");
    EXPECT_NE(text.find("文件夹不存在，不能写入“" + path + "”。"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(path)) << text;
    EXPECT_EQ(m_opened.size(), 1u) << ::testing::PrintToString(m_opened);
    EXPECT_EQ(Boxes_With("打印失败"), 0u) << ::testing::PrintToString(m_boxes);
    EXPECT_TRUE(m_host->processor().CommandFailure().IsEmpty())
        << m_host->processor().CommandFailure().ToUtf8();
    EXPECT_TRUE(m_answers.Empty());
}

} // namespace
