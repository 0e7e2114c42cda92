// Paper fitting, the batch's paper list, the generated device, and the plot-scale proposals with
// their questions.

#include "host/gui/message_box.h"
#include "ranges/paper_fitting.h"
#include "ranges/plotter_config_link.h"
#include "shell/file_helper.h"
#include "shell/profile_file.h"
#include "tests/ranges/ranges_test_host.h"

#include <filesystem>

namespace {

// Stands in for the plotter configuration and records what the range code asks of it. The
// constructor registers the object and the destructor unregisters it, so as a fixture member it is
// in place before SetUp and until after TearDown.
class Recording_Plotter_Config : public Plotter_Config_Link {
public:
    Recording_Plotter_Config() { Set_Plotter_Config(this); }
    ~Recording_Plotter_Config() override { Set_Plotter_Config(nullptr); }
    // Kinds grows by one with each call, which lets a test tell whether a configuration was
    // written at all, while Paper_Names holds the latest list only. Names are kept as strings, so
    // the record does not depend on the paper objects staying alive.
    bool Make_Plotter_Config(int output_kind, const Paper_List& papers) override {
        Kinds.push_back(output_kind);
        Paper_Names.clear();
        for (INT_PTR i = 0; i < papers.GetSize(); ++i)
            Paper_Names.push_back(papers[i]->Standard_Name().ToUtf8());
        return true;
    }
    void Set_Layout_Device(const CString& device) override { Devices.push_back(device.ToUtf8()); }

    std::vector<int> Kinds;
    std::vector<std::string> Paper_Names;
    std::vector<std::string> Devices;
};

class PaperFittingTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        std::filesystem::create_directories(m_dir / "data");
        m_saved_folder = g_User_Data_Folder;
        // The global data folder points into the fixture's own directory for the length of a test.
        // TearDown puts the old value back before the base class cleans up.
        g_User_Data_Folder = CString::FromUtf8((m_dir / "data").string());
        New_Drawing();
    }
    void TearDown() override {
        g_User_Data_Folder = m_saved_folder;
        RangesTest::TearDown();
    }
    // Reads the profile before writing it, so that only the two question flags change and the
    // other stored values survive.
    static void Set_Asked(int one, int common) {
        Profile_Lists profile;
        Read_Profile_Ini(profile);
        profile.Scale_Proposal_Asked = one;
        profile.Common_Scale_Proposal_Asked = common;
        Write_Profile_Ini(profile);
    }
    // Reads the file again, so the tests see the flags that were really stored.
    static std::pair<int, int> Asked() {
        Profile_Lists profile;
        Read_Profile_Ini(profile);
        return {profile.Scale_Proposal_Asked, profile.Common_Scale_Proposal_Asked};
    }

    CString m_saved_folder;
    Recording_Plotter_Config m_config;
};

// A range of the size with block scale b, without a marker.
std::unique_ptr<Plot_Drawing1> Range(double width, double height, double block_scale = 1.0) {
    auto range = std::make_unique<Plot_Drawing1>();
    // The source entity has to be set before Set_Extents, which refuses a range without one.
    range->Source_Ids[0] = RangesTest::Add_Rectangle(0, 0, width, height);
    range->Set_Extents(AcDbObjectId::kNull, AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(width, height, 0)),
                       block_scale);
    return range;
}

// At scale 15 the sides are 8410 / 15 = 560.7 and 5940 / 15 = 396, giving 561 x 396, which is no
// standard paper. With the last argument true a nearby whole scale may be used instead, and 10
// gives exactly 841 x 594.
TEST_F(PaperFittingTest, FittingFindsTheStandardPaperOfTheSameShape) {
    const auto range = Range(8410, 5940);
    MyPaper paper;
    ASSERT_TRUE(range->Fit_Paper(paper, 15, false));
    EXPECT_EQ(paper.Long_Side, 561);
    EXPECT_EQ(paper.Short_Side, 396);
    EXPECT_FALSE(paper.Standard);
    ASSERT_TRUE(range->Fit_Paper(paper, 15, true));
    EXPECT_EQ(paper.Standard_Name().ToUtf8(), "ZK_A1") << "A1 fits at the whole scale 10, 5 from 15";
    EXPECT_TRUE(paper.Standard);
    ASSERT_TRUE(range->Fit_Paper(paper, 10, false));
    EXPECT_EQ(paper.Standard_Name().ToUtf8(), "ZK_A1");

    // At scale 1 both sides are below a millimetre, and each is raised to 1, so a paper never has
    // an empty side.
    const auto tiny = Range(0.5, 0.2);
    ASSERT_TRUE(tiny->Fit_Paper(paper, 1, false));
    EXPECT_EQ(paper.Long_Side, 1);
    EXPECT_EQ(paper.Short_Side, 1);
    // A plot scale of 0 and a block scale of 0 both leave no size to compute, so fitting reports
    // failure.
    EXPECT_FALSE(range->Fit_Paper(paper, 0, true));
    EXPECT_FALSE(Range(100, 100, 0.0)->Fit_Paper(paper, 1, true));
    // A huge range at a tiny scale gives a large paper, not an overflowed one.
    ASSERT_TRUE(Range(1e12, 5e11)->Fit_Paper(paper, 1e-6, false));
    // 1e12 / 1e-6 is 1e18, far beyond an int. Only lower bounds are checked, which is enough to
    // show that the sides did not wrap to negative or small values.
    EXPECT_GT(paper.Long_Side, 1000000);
    EXPECT_GT(paper.Short_Side, 0);
}

TEST_F(PaperFittingTest, AssignPapersBuildsTheListAndPointsTheLayoutAtTheDevice) {
    Plot_Range_Set set;
    // With no ranges at all the list still holds the complete set of standard papers.
    set.Assign_Papers(1.0, true, false);
    EXPECT_EQ(set.Papers.GetSize(), Standard_Paper_Count);
    // release() hands the range over to the set, which deletes its ranges when it is destroyed.
    set.All_Ranges.Add(Range(420, 297).release());
    set.All_Ranges.Add(Range(1000, 650).release());
    set.All_Ranges.Add(Range(297, 420).release());
    m_options.Output_Format = 3;
    set.Assign_Papers(1.0, true, true);
    // 420 x 297 and 297 x 420 are both A3, which the standard list already has, so 1000 x 650 is
    // the only paper added.
    ASSERT_EQ(set.Papers.GetSize(), Standard_Paper_Count + 1);
    EXPECT_EQ(set.Papers[Standard_Paper_Count]->Standard_Name().ToUtf8(), "ZK_1000x650");
    EXPECT_EQ(set.All_Ranges[0]->Paper_Name.ToUtf8(), "ZK_A3");
    EXPECT_EQ(set.All_Ranges[2]->Paper_Name.ToUtf8(), "ZK_A3");
    EXPECT_EQ(m_config.Kinds.back(), 3);
    EXPECT_EQ(m_config.Paper_Names.size(), static_cast<std::size_t>(Standard_Paper_Count + 1));
    EXPECT_EQ(m_config.Devices.back(), "Z_PNG.pc3");

    // A scale of 0 fits nothing: the ranges keep their papers.
    set.Assign_Papers(0.0, true, true);
    EXPECT_EQ(set.All_Ranges[1]->Paper_Name.ToUtf8(), "ZK_1000x650");
    // DWG output writes no configuration.
    const std::size_t written = m_config.Kinds.size();
    // Counting the calls before and after shows that format 6 reaches Assign_Papers without a call
    // to the configuration link.
    m_options.Output_Format = 6;
    set.Assign_Papers(1.0, true, true);
    EXPECT_EQ(m_config.Kinds.size(), written);

    bool added = false;
    m_options.Output_Format = 0;
    // Type 2 is plain A2 whatever the range's shape. It is in the list already, so the existing
    // paper is returned and added stays false.
    MyPaper* a2 = set.Paper_For_Range(2, set.All_Ranges[1], true, added);
    ASSERT_NE(a2, nullptr);
    EXPECT_FALSE(added);
    EXPECT_EQ(a2->Standard_Name().ToUtf8(), "ZK_A2");
    // Type 7 keeps the A2 short side of 420 and takes the proportions of the 1000 x 650 range: 420
    // x 1000 / 650 = 646.2, hence 646.
    MyPaper* proportional = set.Paper_For_Range(7, set.All_Ranges[1], true, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(proportional->Standard_Name().ToUtf8(), "ZK_A2_Plus_646");
    // The last kind recorded before Output_Format became 0 was 3, so a 0 here can only come from a
    // later write.
    EXPECT_EQ(m_config.Kinds.back(), 0) << "a new paper writes the configuration again";
    EXPECT_EQ(set.Paper_For_Range(7, nullptr, true, added), nullptr);
}

// The proposal moves from the default in steps of ten until the paper has a usable size. From 100,
// the range of 8410 gives 84 mm, so 10 is proposed for 841 mm; a block scale of 10 takes one more
// step to 1. The range of 4000000 goes up to 10000, giving 400 x 300.
TEST_F(PaperFittingTest, ProposalsArePowersOfTenOfTheDefault) {
    m_options.Plot_Scale = 100;
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*Range(8410, 5940, 10), false), 1.0);
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*Range(8410, 5940), false), 10.0);
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*Range(4000000, 3000000), false), 10000.0);
    // A default of 0 cannot be multiplied into a proposal, yet the result is still a usable scale
    // of 1.
    m_options.Plot_Scale = 0;
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*Range(420, 297), false), 1.0);
    EXPECT_EQ(Scale_Text(100).ToUtf8(), "1:100");
    // Below 1 the ratio is turned round, 1 / 0.5 = 2, so the text reads 2:1. A scale as small as
    // 1e-6 yields an empty text, which callers must expect.
    EXPECT_EQ(Scale_Text(0.5).ToUtf8(), "2:1");
    EXPECT_EQ(Scale_Text(2.5).ToUtf8(), "1:2.5");
    EXPECT_TRUE(Scale_Text(1e-6).IsEmpty());
}

TEST_F(PaperFittingTest, TheFirstProposalIsAdoptedSilentlyThenAsked) {
    m_options.Plot_Scale = 100;
    const auto range = Range(8410, 5940);
    // The first call adopts 10 without a box and sets the stored flag. That flag makes the calls
    // below ask.
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*range, true), 10.0);
    EXPECT_EQ(m_options.Plot_Scale, 10.0);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Asked().first, 1);
    Dwg_Plot_Setting stored;
    Read_Dwg_Plot_Setting(stored);
    EXPECT_EQ(stored.Plot_Scale, 10.0) << "the changed default is stored in the drawing";

    // Putting the default back makes the proposal differ from it again, without which there would
    // be nothing to ask. The answer must be queued before the call that opens the box.
    m_options.Plot_Scale = 100;
    m_answers.PushMessageBox(IDNO);
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*range, true), 10.0);
    // No keeps the default at 100, but the function still returns the proposed 10, so the answer
    // decides the default and not the return value.
    EXPECT_EQ(m_options.Plot_Scale, 100.0);
    EXPECT_TRUE(Box_Shown("打印比例：纸张尺寸与图面尺寸的比例\n\n现默认打印比例为 1:100 "
                          ",据此算出来的纸张尺寸过小 ！\n\n是否将默认打印比例改为 1:10 ?"));

    // From a default of 1 the paper would be 8410 mm long, so the same proposal now comes with the
    // wording for a paper that is too large.
    m_options.Plot_Scale = 1;
    m_answers.PushMessageBox(IDYES);
    EXPECT_DOUBLE_EQ(Propose_Plot_Scale(*range, true), 10.0);
    EXPECT_EQ(m_options.Plot_Scale, 10.0);
    EXPECT_TRUE(
        Box_Shown("现默认打印比例为 1:1 ,据此算出来的纸张尺寸过大 ！\n\n是否将默认打印比例改为 1:10 ?"));
}

// Ranges of 84100 x 59400 are A1 at 100 and those of 841000 x 594000 are A1 at 1000. Three against
// three is a tie, which the default of 100 wins.
TEST_F(PaperFittingTest, CommonProposalCountsTheKeptRangesAndTiesKeepTheDefault) {
    m_options.Plot_Scale = 100;
    Set_Asked(1, 1);
    Plot_Range_Set set;
    for (int i = 0; i < 3; ++i) {
        set.All_Ranges.Add(Range(84100, 59400).release());
        set.All_Ranges.Add(Range(841000, 594000).release());
    }
    set.Kept_Ranges.Copy(set.All_Ranges);
    EXPECT_DOUBLE_EQ(set.Propose_Common_Scale(true), 100.0);
    EXPECT_TRUE(m_boxes.empty()) << "no question when the default wins";

    set.All_Ranges.Add(Range(841000, 594000).release());
    // Copy took a snapshot, so the added range counts only after copying again. It makes the vote
    // four to three for 1000.
    set.Kept_Ranges.Copy(set.All_Ranges);
    m_answers.PushMessageBox(IDYES);
    EXPECT_DOUBLE_EQ(set.Propose_Common_Scale(true), 1000.0);
    EXPECT_EQ(m_options.Plot_Scale, 1000.0);
    EXPECT_TRUE(Box_Shown(
        "现默认打印比例为 1:100 ,据此算出来的大部分纸张尺寸过大 ！\n\n是否将默认打印比例改为 1:1000 ?"));

    // Clears only the flag of the common proposal. The adoption below is silent although the flag
    // for single ranges is set, so the two are independent.
    Set_Asked(1, 0);
    m_options.Plot_Scale = 100;
    // Drops the earlier question, so an empty list afterwards speaks for the last call alone.
    m_boxes.clear();
    EXPECT_DOUBLE_EQ(set.Propose_Common_Scale(true), 1000.0);
    EXPECT_EQ(m_options.Plot_Scale, 1000.0);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Asked(), std::make_pair(1, 1));
}

} // namespace
