// The old batch to paper's job: areas normalised and put in reading order, the candidate and
// chosen name lists, the options kept in the record "ZPLOT_SETTING2", the PLT file names and the
// answers of "-plot" for one area.

#include "plot/area_plot_job.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/plot/plot_command.h"
#include "shell/bplot_config.h"
#include "shell/xrecord_chain.h"
#include "tests/ranges/ranges_test_host.h"

#include <string>
#include <vector>

namespace {

using Box = std::pair<AcGePoint3d, AcGePoint3d>;

// Pairs the two corner arrays by index, so both must have the same length and order. The result
// compares with a Sort_Case's expected list in one step, order included.
std::vector<Box> Areas(const Area_Plot_Job& job) {
    std::vector<Box> boxes;
    for (int i = 0; i < job.Lower_Corners.length(); ++i)
        boxes.emplace_back(job.Lower_Corners[i], job.Upper_Corners[i]);
    return boxes;
}

// Keeps the corners exactly as given, without normalising: B(420, 297, 0, 0) stays reversed, which
// lets a case feed the job a window picked from its far corner.
Box B(double x1, double y1, double x2, double y2) {
    return {AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)};
}

// One run of Sort_Areas: `picked` is in picking order with corners as picked, `expected` holds
// both the normalised corners and the final order.
struct Sort_Case {
    const char* name;
    int order;
    std::vector<Box> picked;
    std::vector<Box> expected;
};

TEST(AreaPlotJob, SortingNormalisesDropsAndOrdersTheAreas) {
    // In the second case the inner window is dropped although it was picked first. The two equal
    // windows match only once the second one's corners are put in order, and one of them must
    // survive. In the grid, order 1 goes along the upper row from left to right, then along the
    // lower: the picks bottom right, top left, bottom left, top right come out as top left, top
    // right, bottom left, bottom right.
    const std::vector<Sort_Case> cases = {
        {"corners in either order", 1, {B(420, 297, 0, 0)}, {B(0, 0, 420, 297)}},
        {"a window inside another", 0, {B(10, 10, 20, 20), B(0, 0, 100, 100)}, {B(0, 0, 100, 100)}},
        {"two equal windows", 0, {B(0, 0, 50, 50), B(50, 50, 0, 0)}, {B(0, 0, 50, 50)}},
        {"a window of no width", 0, {B(5, 0, 5, 40), B(100, 0, 140, 40)}, {B(100, 0, 140, 40)}},
        {"order 1 on a 2 by 2 grid",
         1,
         {B(500, 0, 900, 280), B(0, 400, 400, 680), B(0, 0, 400, 280), B(500, 400, 900, 680)},
         {B(0, 400, 400, 680), B(500, 400, 900, 680), B(0, 0, 400, 280), B(500, 0, 900, 280)}},
        {"order 0 keeps the picking order",
         0,
         {B(500, 0, 900, 280), B(0, 400, 400, 680)},
         {B(500, 0, 900, 280), B(0, 400, 400, 680)}},
    };
    for (const Sort_Case& c : cases) {
        Area_Plot_Job job;
        job.Reading_Order = c.order;
        for (const Box& box : c.picked)
            job.Add_Area(box.first, box.second);
        job.Sort_Areas();
        EXPECT_EQ(Areas(job), c.expected) << c.name;
        // Centres runs parallel to the sorted areas, with no entry left for a dropped one. Entry i
        // is the midpoint of area i, so (0, 0)-(420, 297) gives (210, 148.5).
        ASSERT_EQ(job.Centres.length(), job.Lower_Corners.length()) << c.name;
        for (int i = 0; i < job.Centres.length(); ++i)
            EXPECT_EQ(job.Centres[i], AcGePoint3d((c.expected[i].first.x + c.expected[i].second.x) / 2,
                                                  (c.expected[i].first.y + c.expected[i].second.y) / 2, 0))
                << c.name;
    }
}

TEST(AreaPlotJob, OrientationFollowsTheAreasShape) {
    // A square counts as landscape, and without auto rotation the answer is empty even for a
    // clearly upright area.
    const struct {
        Box box;
        int auto_rotate;
        const char* text;
    } cases[] = {{B(0, 0, 420, 297), 1, "L"},
                 {B(0, 0, 297, 420), 1, "P"},
                 {B(0, 0, 300, 300), 1, "L"},
                 {B(0, 0, 297, 420), 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Area_Orientation(c.box.first, c.box.second, c.auto_rotate).ToUtf8(), c.text);
}

TEST(AreaPlotJob, ThePlotAnswersLeaveDeviceAndPaperToTheLayout) {
    // The count is nine leading answers, 8 empty ones (10 in paper space), the file question, the
    // file name if plotting to a file, and two closing answers: 9 + 8 + 1 + 2 = 20 in model space
    // to a device, 9 + 10 + 1 + 1 + 2 = 23 in paper space to a file.
    const struct {
        bool paper_space;
        bool to_file;
        std::size_t count;
    } cases[] = {{false, false, 20}, {true, false, 22}, {false, true, 21}, {true, true, 23}};
    for (const auto& c : cases) {
        const std::vector<CString> answers =
            Area_Plot_Answers(CString(L"P"), c.paper_space, c.to_file, CString(L"/out/D1-001.plt"));
        // Fatal, because the fixed indexes below and the one counted from the end rely on this
        // size.
        ASSERT_EQ(answers.size(), c.count) << c.paper_space << c.to_file;
        EXPECT_EQ(answers[0].ToUtf8(), "-plot");
        EXPECT_EQ(answers[1].ToUtf8(), "y");
        // The empty answers 2 to 5 take what the prompt offers, so the layout's own device and
        // paper stay in force.
        for (int i = 2; i <= 5; ++i)
            EXPECT_TRUE(answers[static_cast<std::size_t>(i)].IsEmpty()) << i;
        EXPECT_EQ(answers[6].ToUtf8(), "P");
        EXPECT_EQ(answers[8].ToUtf8(), "W");
        // Index of the file question: 17 in model space, 19 in paper space. The file name follows
        // it only after a "Y".
        const std::size_t after_empties = 9 + (c.paper_space ? 10 : 8);
        for (std::size_t i = 9; i < after_empties; ++i)
            EXPECT_TRUE(answers[i].IsEmpty()) << i;
        EXPECT_EQ(answers[after_empties].ToUtf8(), c.to_file ? "Y" : "N");
        if (c.to_file) {
            EXPECT_EQ(answers[after_empties + 1].ToUtf8(), "/out/D1-001.plt");
        }
        EXPECT_TRUE(answers[answers.size() - 2].IsEmpty());
        EXPECT_EQ(answers.back().ToUtf8(), "Y");
    }
}

// Opens the fixture drawing D1 and sets the remembered sheet order to 3, a value the tests can
// tell from the usual 1.
class AreaPlotJobTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        ASSERT_NE(Open_Fixture("D1.dxf"), nullptr);
        g_BPlot_Config.Plot_Defaults.Sheet_Order = 3;
    }
    void TearDown() override {
        // The configuration is global and outlives the test, and Write_Settings changes it too, so
        // the order is put back here.
        g_BPlot_Config.Plot_Defaults.Sheet_Order = 1;
        RangesTest::TearDown();
    }
    static AcDbDatabase* Working() { return acdbHostApplicationServices()->workingDatabase(); }
};

TEST_F(AreaPlotJobTest, NameListsAreSortedAndChosenNamesComeFirst) {
    Area_Plot_Job job;
    job.Collect_Block_Names();
    ASSERT_EQ(job.Candidate_Blocks.GetSize(), 2);
    EXPECT_EQ(job.Candidate_Blocks[0].ToUtf8(), "AREA_FRAME");
    EXPECT_EQ(job.Candidate_Blocks[1].ToUtf8(), "OTHER_BLOCK");
    // Names and record ids are parallel arrays: index i must mean the same block in both.
    EXPECT_EQ(job.Candidate_Block_Records.length(), 2);
    job.Collect_Layer_Names();
    ASSERT_EQ(job.Candidate_Layers.GetSize(), job.Candidate_Layer_Ids.length());
    EXPECT_GE(job.Candidate_Layer_Index(CString(L"图框")), 0);
    for (int i = 0; i + 1 < job.Candidate_Layers.GetSize(); ++i)
        EXPECT_LE(job.Candidate_Layers[i].Compare(job.Candidate_Layers[i + 1]), 0);
    // Chosen names are looked up without regard to case and never listed twice.
    job.Add_Chosen_Block(CString(L"other_block"));
    job.Add_Chosen_Block(CString(L"OTHER_BLOCK"));
    EXPECT_EQ(job.Chosen_Blocks.GetSize(), 1);
    // The id is taken before the reordering. Once the chosen name has moved to the front, the same
    // id must be found beside it, or the name would stand for another block.
    const AcDbObjectId other = job.Candidate_Block_Records[1];
    job.Chosen_Blocks_First();
    EXPECT_EQ(job.Candidate_Blocks[0].ToUtf8(), "OTHER_BLOCK");
    EXPECT_EQ(job.Candidate_Block_Records[0], other);
    job.Remove_Chosen_Block(CString(L"Other_Block"));
    EXPECT_EQ(job.Chosen_Blocks.GetSize(), 0);
    // With two candidates, index 7 is out of range and must add nothing.
    job.Add_Chosen_Block_At(7);
    EXPECT_EQ(job.Chosen_Blocks.GetSize(), 0);
}

TEST_F(AreaPlotJobTest, ALongNameIsKeptWithItsFirst299Characters) {
    Area_Plot_Job job;
    CString name;
    for (int i = 0; i < 350; ++i)
        name += CString(L"图");
    job.Add_Chosen_Layer(name);
    ASSERT_EQ(job.Chosen_Layers.GetSize(), 1);
    EXPECT_EQ(job.Chosen_Layers[0].GetLength(), Area_Name_Max_Length);
    // The lookup is given all 350 characters and still finds the shortened entry, so it has to
    // allow for the cut; a plain comparison of the two names would miss.
    EXPECT_EQ(job.Chosen_Layer_Index(name), 0);
}

TEST_F(AreaPlotJobTest, TheOptionsComeBackFromTheRecordWithOnlyNamesThatStillExist) {
    Area_Plot_Job written;
    written.Auto_Rotate = 0;
    written.Reading_Order = 5;
    written.Copies = 3;
    written.To_Plt_Files = 1;
    written.Object_Margin = 5.0;
    written.Output_Folder = CString(L"/out/出图");
    // These go straight into the array. The drawing has no block "GONE", so only AREA_FRAME may
    // come back.
    written.Chosen_Blocks.Add(CString(L"AREA_FRAME"));
    written.Chosen_Blocks.Add(CString(L"GONE"));
    written.Chosen_Layers.Add(CString(L"图框"));
    written.Write_Settings(kArea_By_Layer);
    // Writing the record also updates the order remembered for drawings that have no record.
    EXPECT_EQ(g_BPlot_Config.Plot_Defaults.Sheet_Order, 5);

    Area_Plot_Job read;
    // The drawing's present names are collected before the reading, so that the names in the
    // record can be held against them.
    read.Collect_Block_Names();
    read.Collect_Layer_Names();
    // Starts as another kind than the one written, so the value checked below can only come from
    // the record.
    int kind = kArea_By_Block;
    read.Read_Settings(kind);
    EXPECT_EQ(kind, kArea_By_Layer);
    EXPECT_EQ(read.Auto_Rotate, 0);
    EXPECT_EQ(read.Reading_Order, 5);
    EXPECT_EQ(read.Copies, 3);
    EXPECT_EQ(read.To_Plt_Files, 1);
    EXPECT_DOUBLE_EQ(read.Object_Margin, 5.0);
    EXPECT_EQ(read.Output_Folder.ToUtf8(), "/out/出图");
    ASSERT_EQ(read.Chosen_Blocks.GetSize(), 1);
    EXPECT_EQ(read.Chosen_Blocks[0].ToUtf8(), "AREA_FRAME");
    ASSERT_EQ(read.Chosen_Layers.GetSize(), 1);
    EXPECT_EQ(read.Chosen_Layers[0].ToUtf8(), "图框");
}

TEST_F(AreaPlotJobTest, AShortRecordIsReadUpToItsFirstMismatch) {
    // The record begins with auto rotation, reading order and kind, then the copies. Text stands
    // where the number of copies belongs: the three values before it are kept, while the copies
    // stay 1 and the PLT option 0.
    Resbuf_Chain chain;
    chain.Append_Int(0);
    chain.Append_Int(7);
    chain.Append_Int(kArea_By_Windows);
    chain.Append_Text(CString(L"not copies"));
    ASSERT_TRUE(Write_Drawing_Record(Working(), CString(Area_Plot_Record_Name), chain.Head()));
    Area_Plot_Job job;
    int kind = kArea_By_Block;
    job.Read_Settings(kind);
    EXPECT_EQ(job.Auto_Rotate, 0);
    EXPECT_EQ(job.Reading_Order, 7);
    EXPECT_EQ(kind, kArea_By_Windows);
    EXPECT_EQ(job.Copies, 1);
    EXPECT_EQ(job.To_Plt_Files, 0);
}

TEST_F(AreaPlotJobTest, WithoutARecordTheReadingOrderIsTheRememberedOne) {
    Area_Plot_Job job;
    // Without a record the caller's kind is left as it was, and the order 3 is the one set in
    // SetUp.
    int kind = kArea_By_Objects;
    job.Read_Settings(kind);
    EXPECT_EQ(kind, kArea_By_Objects);
    EXPECT_EQ(job.Reading_Order, 3);
    // Reading must not create the record as a side effect.
    EXPECT_EQ(Read_Drawing_Record(Working(), CString(Area_Plot_Record_Name)), nullptr);
}

TEST_F(AreaPlotJobTest, PltFilesAreNumberedWithThreeDigits) {
    Area_Plot_Job job;
    job.Output_Folder = CString(L"/out");
    // The numbers on both sides of a change in digit count show the zero padding: 9 gives 009, 10
    // gives 010, and 100 fills all three places.
    const std::pair<int, const char*> cases[] = {
        {1, "/out/D1-001.plt"}, {9, "/out/D1-009.plt"}, {10, "/out/D1-010.plt"}, {100, "/out/D1-100.plt"}};
    for (const auto& [k, path] : cases)
        EXPECT_EQ(job.Plt_File_Name(k).ToUtf8(), path) << k;
}

// The device the current layout names is usable unless it is "None", "无" or no name at all.
TEST_F(AreaPlotJobTest, NoDeviceIsNoUsableDevice) {
    host::plot::RegisterPlotCommands(*m_host);
    const struct {
        const wchar_t* device;
        bool usable;
    } cases[] = {{L"None", false}, {L"无", false}, {L"", false}, {L"Adobe PDF", true}};
    for (const auto& c : cases) {
        AcDbObjectPointer<AcDbLayout> layout(
            acdbHostApplicationServices()->layoutManager()->getActiveLayoutId(true), AcDb::kForWrite);
        ASSERT_EQ(layout.openStatus(), Acad::eOk);
        // Only the device name is changed; the layout's other plot settings are written back as
        // they were read.
        host::PlotSettingsData data = layout->plotSettingsData();
        data.plotCfgName = c.device;
        layout->setPlotSettingsData(data);
        // Closed before the query, since an object still open for write cannot be opened for
        // reading elsewhere.
        layout.close();
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the test.
        bool usable = !c.usable;
        bool media = true;
        CString device;
        CString paper;
        Current_Device_And_Media(usable, media, device, paper);
        EXPECT_EQ(usable, c.usable) << CString(c.device).ToUtf8();
        // The name is handed back even when the device is not usable.
        EXPECT_EQ(device, CString(c.device));
    }
    EXPECT_EQ(Device_Use_Of(CString(L"None")), Device_Use::Unavailable);
}

} // namespace
