// The frame-type batch through "Plot_Temp2": sheet names joined with the library's title separator
// (sanitised like the rest of the name), merged page titles, and a failed configuration write.

#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "tests/plot/plot_batch_test_host.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs the "Plot_Temp2" command on frame sheets built in memory and checks the files, the merge
// list and the message boxes it leaves. Each test adds sheets through Add_Frame_Sheet, then hands
// the set to the run; the same set is also published through g_Frame_Sheet_Set, so it must exist
// before the first sheet is added.
class FrameTypeBatchTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        acedRegCmds->addCommand(L"QUORLIN_PLOT_TEST", L"Plot_Temp2", L"Plot_Temp2", ACRX_CMD_MODAL,
                                &Run_Frame_Type_Batch);
        m_sheets = std::make_unique<Frame_Sheet_Set>();
        m_sheets->Papers.Add(new MyPaper(420, 297));
        g_Frame_Sheet_Set = m_sheets.get();
        // Saved because a test may overwrite this global; TearDown puts it back for later tests.
        m_separator = g_TK_Library.Title_Separator;
    }
    void TearDown() override {
        g_TK_Library.Title_Separator = m_separator;
        // The global is a bare pointer into m_sheets, so it is cleared before the set is
        // destroyed.
        g_Frame_Sheet_Set = nullptr;
        m_sheets.reset();
        PlotBatchTest::TearDown();
    }
    void Add_Frame_Sheet(const char* name, double x) {
        // The drawn frame matches the sheet's window: x = 500 gives 500 to 920, clear of a first
        // sheet ending at 420.
        Add_Rectangle(x, 0, x + 420, 297);
        auto* sheet = new Plot_Drawing2();
        sheet->Min_X = x;
        sheet->Max_X = x + 420;
        sheet->Max_Y = 297;
        sheet->Width = 420;
        sheet->Height = 297;
        sheet->Paper_Name = L"ZK_A3";
        sheet->Plot_Scale = 1;
        sheet->Output_Name = CString(name);
        sheet->File_Name_By_Rule = CString(name);
        m_sheets->Sheets.Add(sheet);
    }
    std::unique_ptr<Frame_Sheet_Set> m_sheets;
    CString m_separator;
};

TEST_F(FrameTypeBatchTest, TheLineJoinerBecomesTheSanitisedSeparator) {
    g_TK_Library.Title_Separator = L"/";
    Add_Frame_Sheet("总图[++}一层", 0);
    Add_Frame_Sheet("总图[++}二层", 500);
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir / "out")) {
        // A raw "/" in a name would act as a path separator, so each entry must be a plain file,
        // not a folder.
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"总图∕一层.pdf", "总图∕二层.pdf"}));
}

TEST_F(FrameTypeBatchTest, MergedPagesCarryTheJoinedTitles) {
    g_Host_Exe_Folder = CString::FromUtf8((m_dir / "no-addin").string());
    Add_Frame_Sheet("A[++}1", 0);
    Add_Frame_Sheet("A[++}2", 500);
    g_BPlot_Config.Merge_Pdf = 1;
    m_merge_target = CString::FromUtf8((m_dir / "out" / "all.pdf").string());
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    ASSERT_TRUE(fs::exists(m_dir / "out" / "all.pdf"));
    std::ifstream in(m_dir / "roaming" / "Zenkor" / "plot2.tm", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The list pairs a page's path with its title on the next line; here the joiner in "A[++}1"
    // has become "+".
    EXPECT_NE(list.find("/1.pdf\r\nA+1\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("/2.pdf\r\nA+2\r\n"), std::string::npos) << list;
}

TEST_F(FrameTypeBatchTest, AConfigurationThatCannotBeWrittenIsReported) {
    // A folder where the media file must go: the safe write refuses it.
    fs::create_directories(m_dir / "desc" / "Z_PDF.pmp");
    Add_Frame_Sheet("S", 0);
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    Plot(Frame_Type_Batch_Run(*m_sheets, m_options));
    EXPECT_TRUE(Box_Shown("文件执行报错"));
    // The folder still stands, so the failed write did not replace it.
    EXPECT_TRUE(fs::is_directory(m_dir / "desc" / "Z_PDF.pmp"));
}

} // namespace
