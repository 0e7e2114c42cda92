// A batch's outcome on every road it leaves by: the sheets it set out against those that reached
// the user decide whether the command that ended it failed. A sheet written on the retry counts, a
// sheet that fails again does not; a merged run's pages count only with the merged file; a folder
// that cannot be made delivers nothing. The DWG export and the multi-drawing run end their batch
// themselves.

#include "plot/dwg_export.h"
#include "plot/multi_drawing_batch.h"
#include "tests/plot/plot_batch_test_host.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Steps the batch's progress and lets a case act between sheets.
class Stepping_Window : public Batch_Progress {
public:
    void Show_Progress(int, int) override { ++shows; }
    void Step_Progress() override {
        ++steps;
        if (on_step)
            on_step(shows, steps);
    }
    void Hide_Progress() override {}
    void Close_After_Plot() override {}
    // The pass (1 the run, 2 its retry) and the step within the whole run, from 1.
    std::function<void(int pass, int step)> on_step;
    int shows = 0, steps = 0;
};

class BatchOutcomeTest : public PlotBatchTest {
public:
    // The run joins its pages into `target`.
    void Merge_Into(const fs::path& target) {
        g_BPlot_Config.Merge_Pdf = 1;
        m_merge_target = CString::FromUtf8(target.string());
    }
    // The output folder cannot be made: it would lie inside a regular file.
    void Block_Output_Folder() {
        std::ofstream(m_dir / "a file") << "not a folder";
        m_options.Other_Output_Folder = CString::FromUtf8((m_dir / "a file" / "out").string());
    }
    fs::path Out_File(const std::string& name) const { return Out(name); }

protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        Add_Sheet("S1", 0);
        Add_Sheet("S2", 500);
        Add_Sheet("S3", 1000);
    }
    void Answer_Ok(int boxes) {
        for (int i = 0; i < boxes; ++i)
            m_answers.PushMessageBox(IDOK);
    }
    std::string Failure() const { return m_host->processor().CommandFailure().ToUtf8(); }
};

struct Road {
    const char* name;
    // Sets the case up before the run is handed over: the batch's options, the merge, the window.
    std::function<void(BatchOutcomeTest&, Stepping_Window&)> set_up;
    int boxes;
    // How the batch's commands ended, in order ("Plot_Temp1 ended", "Plot_BaseFun1_Standby failed").
    std::vector<std::string> ends;
};

// How the batch's internal commands end.
class Batch_Command_Ends : public AcEditorReactor {
public:
    Batch_Command_Ends() { acedEditor->addReactor(this); }
    ~Batch_Command_Ends() override { acedEditor->removeReactor(this); }
    Batch_Command_Ends(const Batch_Command_Ends&) = delete;
    Batch_Command_Ends& operator=(const Batch_Command_Ends&) = delete;
    void commandEnded(const ACHAR* name) override { Note(name, " ended"); }
    void commandFailed(const ACHAR* name) override { Note(name, " failed"); }
    std::vector<std::string> ends;

private:
    void Note(const ACHAR* name, const char* end) {
        const std::string command = CString(name).ToUtf8();
        if (command == "Plot_Temp1" || command == "Plot_BaseFun1_Standby")
            ends.push_back(command + end);
    }
};

class GenericRoadTest : public BatchOutcomeTest, public ::testing::WithParamInterface<Road> {};

TEST_P(GenericRoadTest, TheSheetsDeliveredDecideHowTheRunsLastCommandEnds) {
    const Road& road = GetParam();
    Stepping_Window window;
    road.set_up(*this, window);
    Answer_Ok(road.boxes);
    const Batch_Command_Ends commands;
    const std::string text = Plot_Ranges(&window);
    EXPECT_EQ(commands.ends, road.ends) << text;
    EXPECT_EQ(Pending_Batch(), nullptr) << text;
    EXPECT_TRUE(m_answers.Empty()) << ::testing::PrintToString(m_boxes);
    // The batch's word alone decides: a plot that failed on the way and was written on the retry
    // fails nothing; otherwise the failure names the batch's last command, not the plot.
    const std::string& last = road.ends.back();
    const bool failed = last.ends_with(" failed");
    EXPECT_EQ(Failure().empty(), !failed) << Failure() << "\n" << text;
    if (failed) {
        EXPECT_NE(Failure().find("the command " + last.substr(0, last.find(' ')) + " failed"),
                  std::string::npos)
            << Failure();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, GenericRoadTest,
    ::testing::Values(
        Road{"whole", [](BatchOutcomeTest&, Stepping_Window&) {}, 0, {"Plot_Temp1 ended"}},
        // A folder where S2.pdf goes fails it in the run; gone before the retry, S2 is written then.
        Road{"written_on_the_retry",
             [](BatchOutcomeTest& test, Stepping_Window& window) {
                 window.on_step = [&test](int pass, int step) {
                     if (pass == 1 && step == 2)
                         fs::create_directories(test.Out_File("S2.pdf"));
                     if (pass == 2)
                         fs::remove_all(test.Out_File("S2.pdf"));
                 };
             },
             0,
             {"Plot_Temp1 ended", "Plot_BaseFun1_Standby ended"}},
        Road{
            "failed_again_on_the_retry",
            [](BatchOutcomeTest& test, Stepping_Window&) { fs::create_directories(test.Out_File("S2.pdf")); },
            1,
            {"Plot_Temp1 ended", "Plot_BaseFun1_Standby failed"}},
        Road{"merged_whole",
             [](BatchOutcomeTest& test, Stepping_Window&) { test.Merge_Into(test.Out_File("合并.pdf")); },
             0,
             {"Plot_Temp1 ended"}},
        // Every page plotted, but the merged file cannot take its place: no sheet reached the user.
        Road{"merged_file_refused",
             [](BatchOutcomeTest& test, Stepping_Window&) {
                 ASSERT_EQ(mkfifo(test.Out_File("合并.pdf").c_str(), 0644), 0);
                 test.Merge_Into(test.Out_File("合并.pdf"));
             },
             1,
             {"Plot_Temp1 failed"}},
        Road{"no_output_folder",
             [](BatchOutcomeTest& test, Stepping_Window&) { test.Block_Output_Folder(); },
             1,
             {"Plot_Temp1 failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A merged run whose sheet fails again on its retry (a folder stands where its page goes, in the
// run's own page folder): the pages plotted are joined without it, the sheet is named, and the
// batch ends as failed, named by its retry, with no word of a merge that failed.
TEST_F(BatchOutcomeTest, AMergedRunWhoseSheetFailsAgainJoinsTheOthersAndFails) {
    const fs::path merged = Out_File("合并.pdf");
    Merge_Into(merged);
    Stepping_Window window;
    window.on_step = [](int pass, int step) {
        if (pass == 1 && step == 2)
            fs::create_directories(fs::path(Pending_Batch()->Page_Folder.ToUtf8()) / "2.pdf");
    };
    Answer_Ok(1);
    const Batch_Command_Ends commands;
    const std::string text = Plot_Ranges(&window);
    EXPECT_EQ(commands.ends, (std::vector<std::string>{"Plot_Temp1 ended", "Plot_BaseFun1_Standby failed"}))
        << text;
    EXPECT_NE(Failure().find("the command Plot_BaseFun1_Standby failed"), std::string::npos) << Failure();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"[Zenkor打印] 以下图纸重试后仍未打印成功：\n\nS2"}));
    EXPECT_TRUE(m_answers.Empty());
    std::string pages;
    plot_test::Run_Tool("qpdf --show-npages '" + merged.string() + "'", pages);
    EXPECT_EQ(pages, "2\n") << text;
}

// The DWG export runs inside the dialog's OK, outside any command: its end names the work as
// failed when a sheet's drawing could not be written, and leaves the status alone when all were.
TEST_F(BatchOutcomeTest, TheDwgExportEndsItsBatchWithItsSheets) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "no folder" : "every sheet");
        ASSERT_TRUE(Failure().empty()) << Failure();
        if (blocked) {
            Block_Output_Folder();
            Answer_Ok(1);
        }
        auto run = Generic_Batch_Run(*m_set, m_options);
        EXPECT_EQ(Export_Batch_To_Dwg(*run), !blocked);
        if (blocked)
            Report_Unwritten_Dwg_Sheets(*run);
        EXPECT_EQ(Failure().empty(), !blocked) << Failure();
        EXPECT_EQ(run->Outcome.Sheets_Delivered(), blocked ? 0 : 3);
        EXPECT_TRUE(m_answers.Empty());
    }
}

struct Multi_Case {
    const char* name;
    Multi_Merge_Mode merge;
    bool copy_gone;
    bool target_refused;
    // The frames that reach the user, of two set out.
    int delivered;
};

class MultiDrawingOutcomeTest : public BatchOutcomeTest, public ::testing::WithParamInterface<Multi_Case> {};

// The multi-drawing run ends its batch when it returns: a frame whose drawing's copy went away, or
// a merged file that cannot take its place, fails the command; a whole run leaves it alone.
TEST_P(MultiDrawingOutcomeTest, TheRunEndsItsBatchWithItsFrames) {
    const Multi_Case& c = GetParam();
    g_BPlot_Config.Frame_Loose_Lines = 1;
    g_BPlot_Config.Frame_All_Blocks = 1;
    g_BPlot_Config.Frame_Rect_Blocks = 0;
    g_BPlot_Config.Frame_Exclude_Blank = 1;
    g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
    fs::create_directories(m_dir / "copies");
    fs::create_directories(m_dir / "drawings");
    Drawing_List drawings;
    for (const char* name : {"a.dxf", "b.dxf"}) {
        const fs::path path = m_dir / "drawings" / name;
        fs::copy_file(std::string(QUORLIN_FIXTURES) + "/multi/one_frame.dxf", path);
        auto record = std::make_unique<Single_Dwg>(CString::FromUtf8(path.string()), &m_options);
        ASSERT_TRUE(record->Count_Frames(CString::FromUtf8((m_dir / "copies").string())));
        drawings.push_back(std::move(record));
    }
    const fs::path target = Out("全部.pdf");
    if (c.target_refused) {
        ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    }
    const auto run = Make_Multi_Drawing_Run(drawings, m_options, c.merge, CString::FromUtf8(target.string()));
    if (c.copy_gone)
        fs::remove(run->Drawings[0].Copy_Path.ToUtf8());
    const bool whole = c.delivered == 2;
    Answer_Ok(whole ? 0 : 1);
    EXPECT_EQ(Plot_Multi_Drawing_Run(*run), whole);
    EXPECT_EQ(Failure().empty(), whole) << Failure();
    EXPECT_EQ(run->Outcome.Sheets_Set_Out(), 2);
    EXPECT_EQ(run->Outcome.Sheets_Delivered(), c.delivered);
    EXPECT_TRUE(m_answers.Empty()) << ::testing::PrintToString(m_boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MultiDrawingOutcomeTest,
    ::testing::Values(Multi_Case{"merged_whole", Multi_Merge_Mode::One_File, false, false, 2},
                      Multi_Case{"copy_gone", Multi_Merge_Mode::None, true, false, 1},
                      Multi_Case{"merged_file_refused", Multi_Merge_Mode::One_File, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
