// The drawings of the multi-drawing batch: counting the frames of a copy read as a side database
// (the open drawing stays the working one), keeping them by range kind and area filter, their
// reading order per space, their papers, and the list file that remembers the drawings between runs.

#include "host/db/host_services.h"
#include "host/os/path.h"
#include "plot/multi_drawing.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "shell/side_database.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/support/pipe_time_limit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Joined as a std::string, so the macro and the name can be added. Tests read the fixture files in
// place or through a copy and do not write to them.
std::string Fixture(const char* name) {
    return std::string(QUORLIN_FIXTURES) + "/multi/" + name;
}

// Prepares the state that counting frames depends on: fixed frame options, a folder for the
// copies, and a new drawing to be the open one. The lists of drawings are globals, so TearDown
// empties them before the base class takes down its own part.
class MultiDrawingTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        g_File_Helper.Read_Host_Environment();
        // The frame options decide what is taken for a frame. The counts expected below, such as
        // seven in spaces.dxf, hold only for this combination.
        g_BPlot_Config.Frame_Loose_Lines = 1;
        g_BPlot_Config.Frame_All_Blocks = 1;
        g_BPlot_Config.Frame_Rect_Blocks = 0;
        g_BPlot_Config.Frame_Exclude_Blank = 1;
        // New records take their starting values from here. NamesAndDefaults shows the places: the
        // first is the kind of space, the second the style index, the fourth Reserved and the last
        // the short side of the paper, so records here start with 594.
        g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
        m_copies = m_dir / "copies";
        fs::create_directories(m_copies);
        New_Drawing();
    }
    void TearDown() override {
        // Records left in these globals would be found by the next test that writes or reads the
        // list file, and would change its counts.
        g_Multi_Drawing_List.clear();
        g_Remembered_Drawing_List.clear();
        RangesTest::TearDown();
    }

    // Gives a record that is already counted and filtered once. Space_Kind is set before the
    // count, and Filter_Frames fills Kept_Frames from what was found. A test may then change
    // Area_Filter and call Filter_Frames again without a new count.
    std::unique_ptr<Single_Dwg> Counted(const char* name, int space_kind) {
        auto record = std::make_unique<Single_Dwg>(CString::FromUtf8(Fixture(name)), &m_options);
        record->Space_Kind = space_kind;
        EXPECT_TRUE(record->Count_Frames(CString::FromUtf8(m_copies.string())));
        record->Filter_Frames();
        return record;
    }

    // The kept frames as "space:width x height@x,y".
    static std::vector<std::string> Kept(const Single_Dwg& record) {
        // Working_Integer carries the space: 0 is the model, 1 and 2 are the layouts in tab order.
        // An A3 frame in the model with its lower left corner at (0, 400) reads "0:420x297@0,400".
        // The stream prints six significant digits, so tiny rounding differences in the
        // coordinates do not show.
        std::vector<std::string> frames;
        for (INT_PTR i = 0; i < record.Kept_Frames.GetSize(); ++i) {
            const Plot_Drawing1& f = *record.Kept_Frames[i];
            std::ostringstream text;
            text << f.Working_Integer << ":" << f.Width << "x" << f.Height << "@" << f.Min_X << ","
                 << f.Min_Y;
            frames.push_back(text.str());
        }
        return frames;
    }

    fs::path m_copies;
};

TEST_F(MultiDrawingTest, CountsEverySpaceOfACopyAndLeavesTheOpenDrawingWorking) {
    // Remembered before the count, because the copy is opened as a database of its own in the
    // meantime. The pointer compared afterwards shows that the open drawing is the working one
    // again.
    AcDbDatabase* open = acdbHostApplicationServices()->workingDatabase();
    auto record = Counted("spaces.dxf", 2);
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), open);
    EXPECT_TRUE(record->Counted);
    // Four A3 frames and a small one in the model, then "Sheet A" (tab 1) before "Sheet B".
    ASSERT_EQ(record->Found_Frames.GetSize(), 7);
    // Frames are grouped by space even before sorting: places 0 to 4 belong to the model, 5 to
    // "Sheet A" and 6, the last, to "Sheet B".
    EXPECT_EQ(Kept(*record).back(), "2:210x297@0,0");
    EXPECT_EQ(Kept(*record)[5], "1:297x210@0,0");
    // The copy lies in the copies folder; the file itself is untouched and no marker was made.
    EXPECT_EQ(host::os::FolderOf(record->Copy_Path).ToUtf8(), m_copies.string());
    EXPECT_TRUE(fs::exists(record->Copy_Path.ToUtf8()));
    EXPECT_TRUE(Markers().empty());
}

// One choice of spaces and area limit, with the number of frames that must remain. Kind 0 takes
// the model, 1 the layouts and 2 both. The limit is a percentage: the 100 x 70 frame has 7000 /
// 124740 = 5.6 % of the area of an A3 frame, so it stays at 5 and goes at 6. The A4 frames have
// exactly 50 %, stay at 50 and go at 50.1, so a frame equal to the limit is kept. A limit of 0
// drops nothing.
struct Kind_Case {
    int space_kind;
    double filter;
    int kept;
};

class MultiDrawingKindTest : public MultiDrawingTest, public ::testing::WithParamInterface<Kind_Case> {};

TEST_P(MultiDrawingKindTest, KeepsFramesByRangeKindAndAreaFilter) {
    const Kind_Case& c = GetParam();
    auto record = Counted("spaces.dxf", c.space_kind);
    record->Area_Filter = c.filter;
    // The second filtering of this record, as Counted has filtered it already. The kept frames
    // must be chosen afresh from the found ones, not added to the earlier choice.
    record->Filter_Frames();
    EXPECT_EQ(record->Kept_Frames.GetSize(), c.kept);
    // Kept_Count agrees with the array for a counted record. For one that was not counted it gives
    // -1, which the array's size could not tell.
    EXPECT_EQ(record->Kept_Count(), c.kept);
}

// Model space: four A3 frames and one of 100 x 70; the layouts: two A4 frames (half an A3 each).
INSTANTIATE_TEST_SUITE_P(Kinds, MultiDrawingKindTest,
                         ::testing::Values(Kind_Case{0, 0, 5}, Kind_Case{1, 0, 2}, Kind_Case{2, 0, 7},
                                           Kind_Case{0, 5, 5}, Kind_Case{0, 6, 4}, Kind_Case{2, 50, 6},
                                           Kind_Case{2, 50.1, 4}, Kind_Case{1, 50, 2}));

TEST_F(MultiDrawingTest, FramesAreReadPerSpaceInTheRecordsOrder) {
    auto record = Counted("spaces.dxf", 2);
    // Ten percent drops the 100 x 70 frame (5.6 %) and leaves four frames in the model and one in
    // each layout, so the expected lists have six entries.
    record->Area_Filter = 10;
    record->Filter_Frames();
    record->Order = 1;
    record->Sort_Frames();
    // Order 1 reads rows from the top, each from the left: y = 400 comes before y = 0. The spaces
    // are not mixed, so the layouts' frames follow the model's although they too lie at (0, 0).
    EXPECT_EQ(Kept(*record),
              (std::vector<std::string>{"0:420x297@0,400", "0:420x297@500,400", "0:420x297@0,0",
                                        "0:420x297@500,0", "1:297x210@0,0", "2:210x297@0,0"}));
    // The numbers start at 1 and run on through the spaces, here from 1 to 6, instead of starting
    // again in each layout.
    for (INT_PTR i = 0; i < record->Kept_Frames.GetSize(); ++i)
        EXPECT_EQ(record->Kept_Frames[i]->Selection_Order, i + 1);
    // Order 5 reads columns from the left, each from the bottom up: (0, 0), (0, 400), then (500,
    // 0), (500, 400). The order of the spaces stays the same. Sorting again needs no new count or
    // filtering.
    record->Order = 5;
    record->Sort_Frames();
    EXPECT_EQ(Kept(*record),
              (std::vector<std::string>{"0:420x297@0,0", "0:420x297@0,400", "0:420x297@500,0",
                                        "0:420x297@500,400", "1:297x210@0,0", "2:210x297@0,0"}));
}

// A paper code as the record keeps it, with the paper and scale it must lead to. A long side of 0
// is worked out from the frame: for a short side of 210 it is 210 x 1188 / 840 = 297, an A4. With
// a short side of 0 or a long side of -1 the result is A1, and in the latter case the short side
// of 420 is not used.
struct Paper_Case {
    int long_side;
    int short_side;
    const char* paper;
    double scale;
};

class MultiDrawingPaperTest : public MultiDrawingTest, public ::testing::WithParamInterface<Paper_Case> {};

TEST_P(MultiDrawingPaperTest, PapersFollowThePaperCode) {
    const Paper_Case& c = GetParam();
    auto record = Counted("one_frame.dxf", 0);
    record->Paper_Long = c.long_side;
    record->Paper_Short = c.short_side;
    // Assign_Papers chooses among the papers of this list, so the standard ones are added first.
    // They belong to the test, which deletes them at the end.
    Paper_List papers;
    Add_Standard_Papers(papers);
    record->Assign_Papers(papers);
    ASSERT_EQ(record->Kept_Frames.GetSize(), 1);
    EXPECT_EQ(record->Kept_Frames[0]->Paper_Name.ToUtf8(), c.paper);
    // The scale is the frame's short side over the paper's. On A0 that is 840 / 841, although the
    // long sides would give the slightly larger 1188 / 1189; on A4 it is 840 / 210 = 4.
    EXPECT_DOUBLE_EQ(record->Kept_Frames[0]->Plot_Scale, c.scale);
    Delete_Array_Elements(papers);
}

// The frame is 1188 x 840, an A2 at 1:2.
INSTANTIATE_TEST_SUITE_P(Codes, MultiDrawingPaperTest,
                         ::testing::Values(Paper_Case{594, 420, "ZK_A2", 2.0},
                                           Paper_Case{0, 420, "ZK_A2", 2.0}, Paper_Case{0, 210, "ZK_A4", 4.0},
                                           Paper_Case{0, 0, "ZK_A1", 840.0 / 594},
                                           Paper_Case{-1, 420, "ZK_A1", 840.0 / 594},
                                           Paper_Case{1189, 841, "ZK_A0", 840.0 / 841}));

TEST_F(MultiDrawingTest, LongSideZeroFollowsEachFramesProportions) {
    auto record = Counted("spaces.dxf", 2);
    // With 0 the long side is found for each frame separately, so one record can lead to several
    // papers: 210 x 420 / 297 = 296.97 for an A3 frame, but 210 x 100 / 70 = 300 for the small
    // one.
    record->Paper_Long = 0;
    record->Paper_Short = 210;
    Paper_List papers;
    Add_Standard_Papers(papers);
    record->Assign_Papers(papers);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < record->Kept_Frames.GetSize(); ++i)
        names.push_back(record->Kept_Frames[i]->Paper_Name.ToUtf8());
    // A3 frames 420 x 297 give 296 x 210 (cut to whole millimetres), which snaps to A4; A4 frames
    // give A4; the 100 x 70 frame gives 300 x 210, a lengthened A4.
    std::sort(names.begin(), names.end());
    // Six times A4 from the four A3 and two A4 frames, and one lengthened sheet. The names were
    // sorted, so this check does not depend on the order of the frames.
    EXPECT_EQ(names, (std::vector<std::string>{"ZK_A4", "ZK_A4", "ZK_A4", "ZK_A4", "ZK_A4", "ZK_A4",
                                               "ZK_A4_Plus_300"}));
    Delete_Array_Elements(papers);
}

TEST_F(MultiDrawingTest, MissingAndUnreadableFilesAreNotCounted) {
    // The file exists and starts like a DXF, but a coordinate of its line is not a number. It
    // therefore fails while being read, unlike the missing file, which cannot be opened at all.
    const fs::path damaged = m_dir / "damaged.dxf";
    std::ofstream(damaged) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
    for (const std::string& path : {(m_dir / "missing.dxf").string(), damaged.string()}) {
        Single_Dwg record(CString::FromUtf8(path), &m_options);
        EXPECT_FALSE(record.Count_Frames(CString::FromUtf8(m_copies.string()))) << path;
        EXPECT_FALSE(record.Counted);
        // -1 stands for "not counted" and differs from 0, which a readable drawing without frames
        // gives.
        EXPECT_EQ(record.Kept_Count(), -1);
    }
}

// A named pipe listed as a drawing is told and not counted, at once: counting never waits on it.
TEST_F(MultiDrawingTest, APipeNamedLikeADrawingIsToldAndNotCountedWithoutWaiting) {
    const fs::path pipe = m_dir / "pipe.dxf";
    ASSERT_TRUE(quorlin::test::Make_Pipe(pipe));
    Single_Dwg record(CString::FromUtf8(pipe.string()), &m_options);
    m_host->commandLine().Clear();
    // Starts as true, so that the check below passes only if Count_Frames really returned false,
    // not if it never came back.
    bool counted = true;
    EXPECT_TRUE(quorlin::test::Returns_Within(std::chrono::milliseconds(1000), {pipe}, [&] {
        counted = record.Count_Frames(CString::FromUtf8(m_copies.string()));
    }));
    EXPECT_FALSE(counted);
    EXPECT_FALSE(record.Counted);
    const std::string told = m_host->commandLine().Text().ToUtf8();
    EXPECT_NE(told.find("< " + pipe.string() + " > 不是普通文件（是管道或设备），已跳过。"),
              std::string::npos)
        << told;
    // The pipe was turned away before a copy was made, so nothing is left in the copies folder.
    EXPECT_TRUE(fs::is_empty(m_copies));
}

TEST_F(MultiDrawingTest, ADrawingWithoutFramesCountsNone) {
    auto record = Counted("no_frames.dxf", 2);
    // A drawing that was read but holds no frames is a success with 0: Counted has already checked
    // that Count_Frames returned true.
    EXPECT_EQ(record->Kept_Count(), 0);
}

TEST_F(MultiDrawingTest, NamesAndDefaults) {
    m_options.Plot_Scale = 50;
    m_options.Print_Signatures = 1;
    m_options.Filter_Percent = 12.5;
    // 9 is not an order a record accepts, so the record falls back to 1, as checked below.
    m_options.Sheet_Order = 9;
    g_BPlot_Config.Multi_Drawing_Defaults = {2, 3, 0, 7, 0, 297};
    // The name has two dots and an extension in capitals: Base_Name may cut only the last part,
    // and must do so whatever its letter case.
    Single_Dwg record(CString(L"/图纸/总平面.图.DXF"), &m_options);
    EXPECT_EQ(record.Name.ToUtf8(), "总平面.图.DXF");
    EXPECT_EQ(record.Base_Name().ToUtf8(), "总平面.图");
    EXPECT_EQ(record.Folder().ToUtf8(), "/图纸");
    EXPECT_EQ(record.Space_Kind, 2);
    EXPECT_EQ(record.Style_Index, 3);
    EXPECT_EQ(record.Reserved, 7);
    EXPECT_EQ(record.Paper_Long, 0);
    EXPECT_EQ(record.Paper_Short, 297);
    EXPECT_EQ(record.Scale, 50);
    EXPECT_EQ(record.Plot_Signatures, 1);
    EXPECT_EQ(record.Area_Filter, 12.5);
    EXPECT_EQ(record.Order, 1);
    // Without options the record has fixed values: scale 100, order 1 and no signatures. The list
    // file tests build on these, as Add passes no options.
    const Single_Dwg without(CString(L"a.dxf"), nullptr);
    EXPECT_EQ(without.Scale, 100);
    EXPECT_EQ(without.Order, 1);
    EXPECT_EQ(without.Plot_Signatures, 0);
}

TEST_F(MultiDrawingTest, OnlyNamesEndingInDxfAreDrawings) {
    EXPECT_TRUE(Is_Drawing_File_Name(CString(L"/a/b.dxf")));
    EXPECT_TRUE(Is_Drawing_File_Name(CString(L"/a/B.DxF")));
    // Only the end of the file name counts: neither ".dxf" in the middle of the name nor in the
    // folder's name makes a drawing.
    EXPECT_FALSE(Is_Drawing_File_Name(CString(L"/a/b.dxf.bak")));
    EXPECT_FALSE(Is_Drawing_File_Name(CString(L"/a.dxf/b.txt")));
    EXPECT_FALSE(Is_Drawing_File_Name(CString(L"/a/b.dwg")));
}

// ---- The list file ----

Single_Dwg* Add(Drawing_List& list, const std::string& path) {
    // The list owns the record through a unique_ptr, so the returned pointer stays valid when the
    // list grows, until the record is removed or the list cleared.
    list.push_back(std::make_unique<Single_Dwg>(CString::FromUtf8(path), nullptr));
    return list.back().get();
}

TEST_F(MultiDrawingTest, ListFileHoldsTheBatchThenTheRememberedRecordsLineByLine) {
    const std::string a = Fixture("spaces.dxf");
    const std::string b = Fixture("one_frame.dxf");
    Drawing_List current;
    Single_Dwg* first = Add(current, a);
    // The values differ from a new record's, so a field that is not written or not read back shows
    // up in the bytes or in the checks at the end.
    first->Style_Index = 2;
    first->Scale = 12.5;
    first->Space_Kind = 1;
    first->Plot_Signatures = 1;
    first->Stamp_Switches = {1, 0, 1, 0};
    first->Area_Filter = 7.25;
    first->Order = 4;
    first->Paper_Long = 0;
    first->Paper_Short = 420;
    Add(g_Remembered_Drawing_List, "/gone/old file.dxf")->Order = 3;
    // The same drawing in other letters is not remembered twice.
    CString upper = CString::FromUtf8(a);
    // Paths are compared without regard to case, so the batch's own record wins and the file holds
    // two records, not three.
    Add(g_Remembered_Drawing_List, upper.MakeUpper().ToUtf8());
    ASSERT_TRUE(Write_Drawing_List_File(current));
    std::ifstream in(Drawing_List_File_Path().ToUtf8(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The head is a mark, the number of drawings in the batch (1) and the number of records in all
    // (2). Each record has 16 lines: the mark again, the path and 14 values, from the style index
    // and scale to the short side of the paper. A space in a path is written as "*?*" and becomes
    // a space again on reading. Changing the order or number of lines makes existing lists
    // unreadable.
    const std::string expected =
        "20260512\r\n1\r\n2\r\n"
        "20260512\r\n" +
        a + "\r\n2\r\n12.5\r\n1\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n7.25\r\n4\r\n0\r\n0\r\n420\r\n" +
        "20260512\r\n/gone/"
        "old*?*file.dxf\r\n0\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n594\r\n";
    EXPECT_EQ(bytes, expected);

    // Read back: the batch's drawings that still exist come first; the records keep their options.
    current.clear();
    // This record is not in the file. Reading replaces the remembered list instead of adding to
    // it, so it must be gone afterwards, leaving the two records of the file.
    Add(g_Remembered_Drawing_List, b);
    CStringArray paths;
    Read_Drawing_List_File(paths);
    // Only the batch's part of the file gives paths, and only for files that exist. "/gone/old
    // file.dxf" is remembered with its options but not offered.
    ASSERT_EQ(paths.GetSize(), 1);
    EXPECT_EQ(paths[0].ToUtf8(), a);
    ASSERT_EQ(g_Remembered_Drawing_List.size(), 2u);
    EXPECT_EQ(g_Remembered_Drawing_List[1]->Path.ToUtf8(), "/gone/old file.dxf");
    // A fresh record with the path in capitals: the remembered options must be found regardless of
    // case.
    Single_Dwg again(CString::FromUtf8(a).MakeUpper(), nullptr);
    Copy_Remembered_Drawing_Options(again);
    EXPECT_EQ(again.Style_Index, 2);
    EXPECT_EQ(again.Scale, 12.5);
    EXPECT_EQ(again.Space_Kind, 1);
    EXPECT_EQ(again.Stamp_Switches, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(again.Area_Filter, 7.25);
    EXPECT_EQ(again.Order, 4);
    EXPECT_EQ(again.Paper_Short, 420);
}

// The list file keeps each drawing's style by its index, as ever; the file beside it names the
// table that index stood for, so that a style folder changed since can be told. A drawing whose
// table is not known is not named there.
TEST_F(MultiDrawingTest, TheStylesFileNamesEachDrawingsTableBesideTheList) {
    const std::string a = Fixture("spaces.dxf");
    Drawing_List current;
    Single_Dwg* first = Add(current, a);
    first->Style_Index = 3;
    first->Style_Table = L"monochrome.ctb";
    Add(current, Fixture("one_frame.dxf"));
    // The path has a space and the table a name outside ASCII, so both ways of writing text are
    // covered.
    Add(g_Remembered_Drawing_List, "/gone/old file.dxf")->Style_Table = L"黑白.ctb";
    ASSERT_TRUE(Write_Drawing_List_File(current));
    std::ifstream in(Drawing_Styles_File_Path().ToUtf8(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CString table(L"黑白.ctb");
    // The bytes of the Chinese name depend on the encoding in use, so the expected text is made
    // with the program's own Write_Ansi_String instead of being spelled out.
    std::string ansi;
    {
        std::ostringstream out;
        Write_Ansi_String(out, table);
        ansi = out.str();
    }
    // After the mark comes the number of drawings named, 2 of the 3 records, then a path and a
    // table for each. The drawing without a table takes no place here.
    EXPECT_EQ(bytes,
              "20260512\r\n2\r\n" + a + "\r\nmonochrome.ctb\r\n/gone/old*?*file.dxf\r\n" + ansi + "\r\n");

    current.clear();
    // Emptied so that the index and table checked below can come only from the two files.
    g_Remembered_Drawing_List.clear();
    CStringArray paths;
    Read_Drawing_List_File(paths);
    ASSERT_EQ(g_Remembered_Drawing_List.size(), 3u);
    Single_Dwg again(CString::FromUtf8(a).MakeUpper(), nullptr);
    Copy_Remembered_Drawing_Options(again);
    EXPECT_EQ(again.Style_Index, 3);
    EXPECT_EQ(again.Style_Table, CString(L"monochrome.ctb"));
    // The third record's table stands second in the styles file, yet it reaches the right record
    // and the second stays without one. Tables are thus matched by drawing, not by position.
    EXPECT_TRUE(g_Remembered_Drawing_List[1]->Style_Table.IsEmpty());
    EXPECT_EQ(g_Remembered_Drawing_List[2]->Style_Table, table);
}

TEST_F(MultiDrawingTest, ListFileKeepsTheBatchFirstAndTwoHundredInAll) {
    Drawing_List current;
    for (int i = 0; i < 3; ++i)
        Add(current, "/batch/" + std::to_string(i) + ".dxf");
    // With the batch's 3 drawings this makes 253 records, 53 over the limit. The batch goes in
    // first and leaves room for 197 old ones, "/old/0.dxf" to "/old/196.dxf".
    for (int i = 0; i < 250; ++i)
        Add(g_Remembered_Drawing_List, "/old/" + std::to_string(i) + ".dxf");
    ASSERT_TRUE(Write_Drawing_List_File(current));
    CStringArray paths;
    Read_Drawing_List_File(paths);
    EXPECT_EQ(paths.GetSize(), 0); // none of them exists
    ASSERT_EQ(g_Remembered_Drawing_List.size(), 200u);
    EXPECT_EQ(g_Remembered_Drawing_List[0]->Path.ToUtf8(), "/batch/0.dxf");
    EXPECT_EQ(g_Remembered_Drawing_List[2]->Path.ToUtf8(), "/batch/2.dxf");
    EXPECT_EQ(g_Remembered_Drawing_List[3]->Path.ToUtf8(), "/old/0.dxf");
    EXPECT_EQ(g_Remembered_Drawing_List[199]->Path.ToUtf8(), "/old/196.dxf");
}

TEST_F(MultiDrawingTest, ADamagedListFileGivesTheRecordsBeforeTheDamage) {
    fs::create_directories(g_User_Data_Folder.ToUtf8());
    // The head promises three records and only one whole one follows. The lines end in "\n" alone,
    // which the reader takes as well as the "\r\n" it writes.
    const std::string good =
        "20260512\n1\n3\n20260512\n/a.dxf\n0\n100\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n594\n";
    // Three ways for the second record to fail: a word where the scale should be, a wrong mark,
    // and the end of the file. The first record must survive each.
    for (const std::string& tail :
         {std::string("20260512\n/b.dxf\n0\nhundred\n"), std::string("99999\n"), std::string()}) {
        std::ofstream(Drawing_List_File_Path().ToUtf8(), std::ios::binary) << good << tail;
        CStringArray paths;
        Read_Drawing_List_File(paths);
        EXPECT_EQ(paths.GetSize(), 0) << tail; // /a.dxf does not exist
        // Still one record in the second and third rounds, since each reading replaces the list
        // left by the one before.
        ASSERT_EQ(g_Remembered_Drawing_List.size(), 1u) << tail;
        EXPECT_EQ(g_Remembered_Drawing_List[0]->Path.ToUtf8(), "/a.dxf");
    }
    // A count far too large reads no further than the records there are.
    std::ofstream(Drawing_List_File_Path().ToUtf8(), std::ios::binary)
        << "20260512\n2147483647\n2147483647\n";
    CStringArray paths;
    Read_Drawing_List_File(paths);
    EXPECT_EQ(paths.GetSize(), 0);
    EXPECT_TRUE(g_Remembered_Drawing_List.empty());
}

// A list file this program did not write whole is told once and kept beside with its bytes, so the
// list written after the next batch does not lose what it held; a whole one is neither.
TEST_F(MultiDrawingTest, ADamagedListFileIsToldAndKeptBesideBeforeTheListIsWritten) {
    fs::create_directories(g_User_Data_Folder.ToUtf8());
    const fs::path list = Drawing_List_File_Path().ToUtf8();
    const fs::path copy = list.parent_path() / "MutiFiels_损坏备份.tmp";
    const std::string record = "20260512\n/a.dxf\n0\n100\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n594\n";
    // Each case has the bytes of the file and whether they count as damaged. A list with zero
    // records is whole, while a file without bytes is not. For "word for a number" the first 18
    // characters of the record are the mark (9), the path (7) and the style index (2), so
    // "hundred" stands in the place of the scale.
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {{"whole", "20260512\n1\n1\n" + record, false},
                 {"empty list", "20260512\n0\n0\n", false},
                 {"empty file", "", true},
                 {"garbage", "\x89PNG not a list", true},
                 {"cut record", "20260512\n1\n2\n" + record + "20260512\n/b.dxf\n0\n", true},
                 {"word for a number", "20260512\n1\n1\n" + record.substr(0, 18) + "hundred\n", true},
                 {"more than 200", "20260512\n1\n201\n" + record, true},
                 {"negative count", "20260512\n-1\n1\n" + record, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage is told once, so the reports are begun anew for each case; otherwise an earlier
        // case could silence a later one.
        Begin_Damaged_File_Reports();
        // Without this, a copy from an earlier damaged case would pass for one made in this case.
        fs::remove(copy);
        Write_Bytes(list, c.bytes);
        m_host->commandLine().Clear();
        CStringArray paths;
        Read_Drawing_List_File(paths);
        const std::string told = m_host->commandLine().Text().ToUtf8();
        // Compared with the flag in both directions: a damaged list must be told, and a whole one
        // must not be.
        EXPECT_EQ(told.find("多文件打印列表文件 < " + list.string() + " > 已损坏或不完整") !=
                      std::string::npos,
                  c.damaged)
            << told;
        // The copy is there right after reading, before the list is written over.
        EXPECT_EQ(fs::exists(copy), c.damaged);
        Drawing_List current;
        Add(current, "/new.dxf");
        ASSERT_TRUE(Write_Drawing_List_File(current));
        if (c.damaged) {
            // Checked after the write, so the copy holds the damaged bytes and not those of the
            // new list.
            EXPECT_EQ(Read_Bytes(copy), c.bytes);
        }
        EXPECT_NE(Read_Bytes(list).find("/new.dxf"), std::string::npos);
    }
}

TEST_F(MultiDrawingTest, ASideDatabaseIsWorkingOnlyWhileItsHolderLives) {
    AcDbDatabase* open = acdbHostApplicationServices()->workingDatabase();
    {
        // The block ends the holder's life before the open drawing is looked at again: the side
        // database becomes the working one when it is opened and gives way in the destructor.
        Side_Database side(CString::FromUtf8(Fixture("spaces.dxf")));
        ASSERT_TRUE(side.Is_Open());
        EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), side.Database());
        CStringArray names;
        // The model space comes first, then the layouts in tab order, and names runs parallel to
        // the ids. This is the order behind the space numbers 0, 1 and 2 in the tests above.
        const std::vector<AcDbObjectId> spaces = Layout_Space_Ids(*side.Database(), &names);
        ASSERT_EQ(spaces.size(), 3u);
        EXPECT_EQ(spaces[0], side.Database()->modelSpaceId());
        EXPECT_EQ(names[1].ToUtf8(), "Sheet A");
        EXPECT_EQ(names[2].ToUtf8(), "Sheet B");
    }
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), open);
    // This holder is still alive at the last check, so a file that cannot be opened must leave the
    // working database alone from the start, not merely restore it later.
    const Side_Database missing(CString::FromUtf8((m_dir / "none.dxf").string()));
    EXPECT_FALSE(missing.Is_Open());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), open);
}

} // namespace
