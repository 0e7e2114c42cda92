// The frame file library: which files of a folder are frames, the names shown, and the texts and
// values of the scale-step combo and the label positions.

#include "shell/file_helper.h"
#include "tests/support/pipe_time_limit.h"
#include "tests/tklib/tklib_test_host.h"
#include "tklib/frame_files.h"

#include <string>

namespace {

using FrameFilesTest = TklibTest;

// The folder also holds a .DXF without a frame block and a .txt, so a count of one shows that the
// extension alone does not admit a file.
TEST_F(FrameFilesTest, OnlyDrawingsWithAFrameBlockAreListed) {
    New_Drawing();
    Frame_File_List frames;
    List_Frame_Files(CString::FromUtf8(Frame_Fixture("library")), frames);
    ASSERT_EQ(frames.GetSize(), 1);
    EXPECT_EQ(frames[0]->File_Name.ToUtf8(), "a.dxf");
    EXPECT_EQ(frames[0]->Shown_Name().ToUtf8(), "a");
    EXPECT_EQ(frames[0]->Path.ToUtf8(), Frame_Fixture("library/a.dxf"));
    Clear_Frame_Files(frames);
    EXPECT_EQ(frames.GetSize(), 0);
    // The list was emptied just before, so a size of 0 here means a folder that does not exist
    // adds nothing.
    List_Frame_Files(CString::FromUtf8(Frame_Fixture("no_such_folder")), frames);
    EXPECT_EQ(frames.GetSize(), 0);
}

// A named pipe among the frame files is told on the command line and passed over at once; the
// frame files beside it are listed as ever.
TEST_F(FrameFilesTest, APipeInTheFolderIsToldAndPassedOverWithoutWaiting) {
    New_Drawing();
    const std::filesystem::path folder = m_dir / "frames";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(Frame_Fixture("library/a.dxf"), folder / "a.dxf");
    ASSERT_TRUE(quorlin::test::Make_Pipe(folder / "pipe.dxf"));
    // Clearing first means that text found later was written by the listing and not by the setup.
    m_host->commandLine().Clear();
    Frame_File_List frames;
    // Opening a pipe for reading normally blocks until a writer appears, and none comes here; the
    // time limit turns such a wait into a failed check.
    EXPECT_TRUE(quorlin::test::Returns_Within(std::chrono::milliseconds(1000), {folder / "pipe.dxf"}, [&] {
        List_Frame_Files(CString::FromUtf8(folder.string()), frames);
    }));
    ASSERT_EQ(frames.GetSize(), 1);
    EXPECT_EQ(frames[0]->File_Name.ToUtf8(), "a.dxf");
    Clear_Frame_Files(frames);
    const std::string told = m_host->commandLine().Text().ToUtf8();
    EXPECT_NE(told.find("< " + (folder / "pipe.dxf").string() + " > 不是普通文件（是管道或设备），已跳过。"),
              std::string::npos)
        << told;
}

// The extension counts anywhere in the name, so "x.dxf.bak" passes. The name is handed out even
// when the answer is false, as for "/f/c.txt", so a filled name is no sign of a drawing.
TEST(FrameFileNameTest, ANameHoldsTheDrawingExtensionInAnyCase) {
    const struct {
        const char* path;
        bool frame;
        const char* name;
    } cases[] = {{"/f/a.dxf", true, "a.dxf"},  {"/f/B.DXF", true, "B.DXF"},
                 {"/f/c.txt", false, "c.txt"}, {"/f/x.dxf.bak", true, "x.dxf.bak"},
                 {"/f/", false, ""},           {"a.dxf", false, "?"},
                 {"/a.dxf", false, "?"}};
    for (const auto& c : cases) {
        // The "?" shows whether the call wrote to the name: a path without a folder, or directly
        // under the root, leaves it as it was, while "/f/" overwrites it with an empty one.
        CString name(L"?");
        EXPECT_EQ(Is_Dwg_File_Name(CString(c.path), name), c.frame) << c.path;
        EXPECT_EQ(name.ToUtf8(), c.name) << c.path;
    }
}

TEST(ScaleStepTest, TheComboReadsStepsPercentsAndItsOwnItems) {
    // Step 0 is no scaling, 1 any scale, 3 is 5 %, 4 is 10 %, and 8 stands for the percent kept in
    // custom. A whole number that is no listed step goes to custom, at most 100: "150" gives 8 and
    // 100. Zero, negative and empty texts fall back to step 1 and leave custom alone, while "12.5"
    // and "abc" change nothing.
    const struct {
        const char* text;
        int step, custom; // before
        bool changed;
        int new_step, new_custom;
    } cases[] = {
        {"12 %", 1, 0, true, 8, 12},     {"150", 1, 0, true, 8, 100},
        {"-5", 4, 7, true, 1, 7},        {"10", 1, 0, true, 4, 0},
        {"  不缩放", 4, 0, true, 0, 0},  {" 任意缩放", 0, 0, true, 1, 0},
        {"", 0, 0, true, 1, 0},          {"   5 %", 1, 0, true, 3, 0},
        {"  12 %", 8, 12, false, 8, 12}, {"10", 4, 0, false, 4, 0},
        {"12.5", 1, 0, false, 1, 0},     {"abc", 4, 0, false, 4, 0},
        {"0", 4, 0, true, 1, 0},         {"99999999999999", 1, 0, true, 8, 100},
        {"12", 4, 12, true, 8, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int step = c.step;
        int custom = c.custom;
        // The result tells whether the stored pair changed, not whether the text was readable:
        // "10" at step 4 gives false, yet "12" at step 4 with custom 12 gives true because the
        // step moves to 8.
        EXPECT_EQ(Parse_Scale_Step(CString::FromUtf8(c.text), step, custom), c.changed);
        EXPECT_EQ(step, c.new_step);
        EXPECT_EQ(custom, c.new_custom);
    }
}

TEST(ScaleStepTest, TheComboListsACustomPercentAsANinthItem) {
    // Step 8 needs a custom percent that is not listed already: 10 selects the standard item 4,
    // and 0 falls back to item 1, as step -1 does. A custom 12 stays listed as the ninth item even
    // while step 3 is the one shown.
    const struct {
        int step, custom;
        int shown;
        const char* ninth;
    } cases[] = {{8, 12, 8, "  12 %"}, {8, 10, 4, nullptr},  {8, 0, 1, nullptr},
                 {-1, 0, 1, nullptr},  {3, 12, 3, "  12 %"}, {0, 0, 0, nullptr}};
    for (const auto& c : cases) {
        CStringArray items;
        EXPECT_EQ(Scale_Step_Items(c.step, c.custom, items), c.shown) << c.step << " " << c.custom;
        ASSERT_EQ(items.GetSize(), c.ninth != nullptr ? 9 : 8);
        EXPECT_EQ(items[0].ToUtf8(), "  不缩放");
        EXPECT_EQ(items[7].ToUtf8(), "  25 %");
        if (c.ninth != nullptr) {
            EXPECT_EQ(items[8].ToUtf8(), c.ninth);
        }
    }
}

TEST(LabelPositionTest, EachPositionHasItsCaption) {
    const char* const names[] = {"不生成", "左 下", "左 上", "右 下", "右 上",
                                 "上 中",  "下 中", "左 中", "右 中", "不生成"};
    // Positions 0 and 9 share one caption; the eight between them each have their own.
    for (int position = 0; position <= 9; ++position)
        EXPECT_EQ(Label_Position_Name(position).ToUtf8(), names[position]);
}

} // namespace
