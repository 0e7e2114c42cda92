// The batch to paper (command 5) when its sheets do not print: a queue that refuses every job, a
// printer that is gone, a full PLT folder and a PLT "folder" that is a file. The sheets that failed
// are named once each, however many copies they had, with why PLT files were not written where that
// is known; the command ends as failed, and a PLT folder that received nothing is not opened.

#include "host/os/safe_file.h"
#include "host/os/shell_execute.h"
#include "plot/batch_run.h"
#include "plot/plotter_config_files.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/recording_printers.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using quorlin::test::Recording_Printers;

namespace {

class PaperBatchFailuresTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        m_console = host::os::IsConsoleMode();
        host::os::SetConsoleMode(true);
        host::os::SetOpenLog([this](const CString& line) { m_opened.push_back(line.ToUtf8()); });
        g_BPlot_Config.Open_Output_Folder = 1;
    }
    void TearDown() override {
        host::os::LimitSafeWriteSpace(std::nullopt);
        g_BPlot_Config.Open_Output_Folder = 0;
        host::os::SetOpenLog(nullptr);
        host::os::SetConsoleMode(m_console);
        PlotBatchTest::TearDown();
    }
    std::size_t Boxes_With(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(m_boxes.begin(), m_boxes.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::vector<std::string> m_opened;
    bool m_console = false;
};

struct Failure_Case {
    const char* name;
    // Sets the run's options (and what lies around it) up to fail.
    std::function<void(Dwg_Plot_Setting&, Recording_Printers&, const fs::path& dir)> set_up;
    // What the message gives as the reason: the printer's advice, or why the files were not written.
    const char* reason;
};

TEST_F(PaperBatchFailuresTest, SheetsThatDidNotPrintAreNamedOnceAndTheCommandFails) {
    const auto to_plt = [this](Dwg_Plot_Setting& options, const fs::path& folder) {
        options.Output_Format = 4;
        ASSERT_TRUE(Write_Plotter_Config_Files(4, Config_Papers(m_set->Papers)));
        options.Paper_Printer_Name = L"Z_PLT.pc3";
        options.Paper_To_Plt_Files = 1;
        options.Plt_Folder = CString::FromUtf8(folder.string());
    };
    const std::vector<Failure_Case> cases = {
        {"a queue that refuses every job",
         [](Dwg_Plot_Setting& options, Recording_Printers& printers, const fs::path&) {
             printers.Refuse_Jobs = true;
             options.Paper_Printer_Name = CString(Recording_Printers::Office);
         },
         "请检查打印机与纸张设置 !"},
        {"a printer that is gone",
         [](Dwg_Plot_Setting& options, Recording_Printers&, const fs::path&) {
             options.Paper_Printer_Name = L"Gone_Printer";
         },
         "请检查打印机与纸张设置 !"},
        {"a full PLT folder",
         [&](Dwg_Plot_Setting& options, Recording_Printers&, const fs::path& dir) {
             to_plt(options, dir / "plt_full");
             host::os::LimitSafeWriteSpace(0);
         },
         "原因：磁盘已满 !"},
        {"a PLT folder that is a file",
         [&](Dwg_Plot_Setting& options, Recording_Printers&, const fs::path& dir) {
             std::ofstream(dir / "plt_file") << "not a folder";
             to_plt(options, dir / "plt_file");
         },
         "原因：文件所在的文件夹不存在 !"},
    };
    Add_Sheet("A", 0);
    Add_Sheet("B", 500);
    for (const Failure_Case& c : cases) {
        SCOPED_TRACE(c.name);
        quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
        Dwg_Plot_Setting options = m_options;
        options.Paper_Collate = 1;
        for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i) {
            m_set->Kept_Ranges[i]->Paper_Name = L"iso_a3_297x420mm";
            m_set->Kept_Ranges[i]->Copies = 2;
        }
        c.set_up(options, *printers.Printers, m_dir);
        if (options.Paper_To_Plt_Files != 0) {
            for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i)
                m_set->Kept_Ranges[i]->Paper_Name = L"P_(420.00_x_297.00_MM)";
        }
        m_boxes.clear();
        m_opened.clear();
        m_answers.PushMessageBox(IDOK);
        const std::string text =
            Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), options));
        host::os::LimitSafeWriteSpace(std::nullopt);
        EXPECT_EQ(Boxes_With(std::string("以下图纸打印失败：第 1, 2 张\n\n") + c.reason), 1u)
            << ::testing::PrintToString(m_boxes) << text;
        EXPECT_TRUE(printers.Printers->Jobs.empty());
        EXPECT_FALSE(m_host->processor().CommandFailure().IsEmpty()) << text;
        EXPECT_TRUE(m_opened.empty()) << ::testing::PrintToString(m_opened);
        EXPECT_TRUE(m_answers.Empty());
    }
}

// A batch that printed every copy tells nothing and ends well.
TEST_F(PaperBatchFailuresTest, ABatchThatPrintedEverythingTellsNothing) {
    quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
    Add_Sheet("A", 0);
    for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i) {
        m_set->Kept_Ranges[i]->Paper_Name = L"iso_a3_297x420mm";
        m_set->Kept_Ranges[i]->Copies = 2;
    }
    m_options.Paper_Printer_Name = CString(Recording_Printers::Office);
    const std::string text =
        Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options));
    EXPECT_EQ(printers.Printers->Jobs.size(), 2u) << text;
    EXPECT_EQ(Boxes_With("打印失败"), 0u) << ::testing::PrintToString(m_boxes);
    EXPECT_TRUE(m_host->processor().CommandFailure().IsEmpty()) << text;
}

} // namespace
