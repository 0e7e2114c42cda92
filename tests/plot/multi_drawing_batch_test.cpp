// The multi-drawing batch's run: the frames of every drawing taken at OK with the names of their
// files, the names of a clash numbered, and the plot of each frame from its drawing's copy read
// on the side: the open drawing stays as it was, other formats than PDF always give a file per
// frame, and frames that could not be plotted are told, never a success.

#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "plot/multi_drawing_batch.h"
#include "tests/plot/plot_batch_test_host.h"

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

class MultiDrawingBatchTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        g_BPlot_Config.Frame_Loose_Lines = 1;
        g_BPlot_Config.Frame_All_Blocks = 1;
        g_BPlot_Config.Frame_Rect_Blocks = 0;
        g_BPlot_Config.Frame_Exclude_Blank = 1;
        g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
        fs::create_directories(m_dir / "copies");
        fs::create_directories(m_dir / "drawings");
    }
    void TearDown() override {
        m_drawings.clear();
        PlotBatchTest::TearDown();
    }

    // A counted record of a copy of the fixture drawing, kept as `name`.
    Single_Dwg& Add_Drawing(const char* fixture, const std::string& name, int space_kind) {
        const fs::path path = m_dir / "drawings" / name;
        fs::copy_file(std::string(QUORLIN_FIXTURES) + "/multi/" + fixture, path,
                      fs::copy_options::overwrite_existing);
        auto record = std::make_unique<Single_Dwg>(CString::FromUtf8(path.string()), &m_options);
        record->Space_Kind = space_kind;
        EXPECT_TRUE(record->Count_Frames(CString::FromUtf8((m_dir / "copies").string())));
        m_drawings.push_back(std::move(record));
        return *m_drawings.back();
    }

    std::unique_ptr<Multi_Drawing_Run> Run(Multi_Merge_Mode merge) {
        return Make_Multi_Drawing_Run(m_drawings, m_options, merge, CString());
    }

    std::set<std::string> Out_Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir / "out"))
            names.insert(entry.path().filename().string());
        return names;
    }

    Drawing_List m_drawings;
};

TEST_F(MultiDrawingBatchTest, FramesAreNamedAfterTheirDrawingInReadingOrderWithOnePaperList) {
    Add_Drawing("spaces.dxf", "spaces.dxf", 2).Area_Filter = 10;
    Add_Drawing("one_frame.dxf", "One.DXF", 0);
    const auto run = Run(Multi_Merge_Mode::None);
    ASSERT_EQ(run->Drawings.size(), 2u);
    std::vector<std::string> names;
    std::vector<int> spaces;
    for (const Drawing_Frame& frame : run->Drawings[0].Frames) {
        names.push_back(frame.Sheet.Output_Name.ToUtf8());
        spaces.push_back(frame.Space_Index);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"spaces_1", "spaces_2", "spaces_3", "spaces_4", "spaces_5",
                                               "spaces_6"}));
    EXPECT_EQ(spaces, (std::vector<int>{0, 0, 0, 0, 1, 2}));
    // Reading order 1: the top row first, from the left.
    EXPECT_EQ(run->Drawings[0].Frames[0].Sheet.Min_Corner, AcGePoint3d(0, 400, 0));
    ASSERT_EQ(run->Drawings[1].Frames.size(), 1u);
    EXPECT_EQ(run->Drawings[1].Frames[0].Sheet.Output_Name.ToUtf8(), "One");
    EXPECT_EQ(run->Drawings[1].Base_Name.ToUtf8(), "One");
    EXPECT_EQ(m_drawings[1]->Sequence_Number, 2);
    // Short side 594 with the long side by each frame's proportions: every frame is an ISO one, so
    // all take the one paper of the batch's list, A1 (841 x 594).
    ASSERT_EQ(run->Papers.size(), 1u);
    EXPECT_EQ(run->Papers[0].Long_Side, 841);
    EXPECT_EQ(run->Papers[0].Short_Side, 594);
    for (const Drawing_Snapshot& drawing : run->Drawings) {
        for (const Drawing_Frame& frame : drawing.Frames)
            EXPECT_EQ(frame.Sheet.Paper_Name, run->Papers[0].Name);
    }
}

struct Clash_Case {
    std::vector<std::pair<const char*, const char*>> files; // folder, name
    std::vector<const char*> paths;
};

class UnusedOutputPathTest : public ::testing::TestWithParam<Clash_Case> {};

TEST_P(UnusedOutputPathTest, ALaterFileOfATakenPathIsNumbered) {
    std::vector<CString> used;
    std::vector<std::string> paths;
    for (const auto& [folder, name] : GetParam().files)
        paths.push_back(Unused_Output_Path(used, CString(folder), CString(name), CString(L".pdf")).ToUtf8());
    EXPECT_EQ(paths, std::vector<std::string>(GetParam().paths.begin(), GetParam().paths.end()));
}

INSTANTIATE_TEST_SUITE_P(Paths, UnusedOutputPathTest,
                         ::testing::Values(Clash_Case{{{"/o", "a"}, {"/o", "b"}}, {"/o/a.pdf", "/o/b.pdf"}},
                                           Clash_Case{{{"/o", "a"}, {"/o", "A"}, {"/o", "a"}},
                                                      {"/o/a.pdf", "/o/A (2).pdf", "/o/a (3).pdf"}},
                                           Clash_Case{{{"/o", "a"}, {"/p", "a"}}, {"/o/a.pdf", "/p/a.pdf"}},
                                           Clash_Case{{{"/o", "a (2)"}, {"/o", "a"}, {"/o", "a"}},
                                                      {"/o/a (2).pdf", "/o/a.pdf", "/o/a (3).pdf"}}));

TEST_F(MultiDrawingBatchTest, EachFrameIsPlottedFromItsCopyAndTheOpenDrawingStaysAsItWas) {
    Add_Drawing("spaces.dxf", "spaces.dxf", 1);
    Add_Drawing("one_frame.dxf", "one.dxf", 0);
    AcDbDatabase* open = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId layout = acdbLayoutManager()->getActiveLayoutId(true);
    const auto run = Run(Multi_Merge_Mode::Per_Drawing);
    // PNG is never merged: a file per frame, named after the drawing.
    run->Options.Output_Format = 3;
    EXPECT_TRUE(Plot_Multi_Drawing_Run(*run));
    EXPECT_EQ(Out_Files(), (std::set<std::string>{"spaces_1.png", "spaces_2.png", "one.png"}));
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), open);
    EXPECT_EQ(acdbLayoutManager()->getActiveLayoutId(true), layout);
    EXPECT_TRUE(run->Failed.empty());
    EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

TEST_F(MultiDrawingBatchTest, FramesThatCouldNotBePlottedAreToldAndTheRunFails) {
    Add_Drawing("one_frame.dxf", "gone.dxf", 0);
    Add_Drawing("one_frame.dxf", "kept.dxf", 0);
    const auto run = Run(Multi_Merge_Mode::None);
    fs::remove(run->Drawings[0].Copy_Path.ToUtf8());
    m_answers.PushMessageBox(IDOK);
    EXPECT_FALSE(Plot_Multi_Drawing_Run(*run));
    EXPECT_EQ(Out_Files(), (std::set<std::string>{"kept.pdf"}));
    EXPECT_TRUE(Box_Shown("gone : gone")) << ::testing::PrintToString(m_boxes);
}

} // namespace
