// The title-block library file: golden bytes in both directions, version gates, escapes, damaged
// and short files, import and the write-back at unload.

#include "host/os/os_types.h"
#include "ranges/tk_library.h"
#include "shell/bplot_config.h"
#include "shell/checked_ofstream.h"
#include "shell/profile_file.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"
#include "tests/ranges/tk_test_host.h"
#include "tests/support/pipe_time_limit.h"
#include "tests/support/unprivileged.h"

#include <sys/stat.h>

#include <sstream>

namespace {

using TkLibraryFileTest = TkLibraryTest;

// Library boxes are flat, so both corners get z 0; the first pair of numbers has to be the smaller
// one, since a box stored the other way round reads as not set.
AcDbExtents Box(double x0, double y0, double x1, double y1) {
    return AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

// Also checks that z is 0 in both corners, so a box that gained a height on its way through the
// file is noticed.
void Expect_Box(const AcDbExtents& box, double x0, double y0, double x1, double y1) {
    EXPECT_DOUBLE_EQ(box.minPoint().x, x0);
    EXPECT_DOUBLE_EQ(box.minPoint().y, y0);
    EXPECT_DOUBLE_EQ(box.maxPoint().x, x1);
    EXPECT_DOUBLE_EQ(box.maxPoint().y, y1);
    EXPECT_DOUBLE_EQ(box.minPoint().z, 0);
    EXPECT_DOUBLE_EQ(box.maxPoint().z, 0);
}

// The first record of the fixture files (tests/fixtures/make_tk_library_files.py).
TK_Customization* First_Record() {
    // Handed out as a bare pointer; the callers here pass it straight to Records.Add.
    auto* r = new TK_Customization;
    r->Block_Name = L"图框A3";
    r->Naming_Rule = L"A_B_T_C";
    // Short on purpose of the full value of a quarter turn: reals are written with six significant
    // digits, and a longer one would not compare equal after reading.
    r->Sample_Rotation = 1.5708;
    r->Sample_Scale = 2.5;
    r->Paper.Long_Side = 420;
    r->Paper.Short_Side = 297;
    r->Outline = Box(-21000, -14850, 21000, 14850);
    r->Field_Ranges[0] = Box(15000, -14000, 20000, -13000);
    r->Field_Ranges[1] = Box(19000, -14000, 20500, -13000);
    r->Field_Ranges[2] = Box(15000, -13000, 20500, -11000);
    r->Field_Ranges[3] = Box(15000, -12000, 17000, -11500);
    r->Field_Ranges[4] = Box(10000, -14000, 12000, -13000);
    r->Field_Ranges[5] = Box(10000, -13000, 12000, -12000);
    r->Stamp_Registration = Box(-20000, -14000, -16000, -10000);
    r->Stamp_Issue = Box(-15000, -14000, -11000, -10000);
    r->Stamp_Project = Box(-10000, -14000, -6000, -10000);
    r->Frame_Sequence_Digits = 3;
    r->Sort_Priority = 4;
    r->Plot_Range = Box(-20500, -14350, 20500, 14350);
    r->Dynamic = 1;
    r->Stamp_As_Built = Box(-5000, -14000, -1000, -10000);
    return r;
}

// Sets only name, paper and outline. The rest keeps its defaults, so the golden file also covers
// an empty naming rule and ranges that are not set.
TK_Customization* Second_Record() {
    auto* r = new TK_Customization;
    r->Block_Name = L"TK 02";
    r->Paper.Long_Side = 841;
    r->Paper.Short_Side = 594;
    r->Outline = Box(-42050, -29700, 42050, 29700);
    return r;
}

// The library the golden file holds, made in code.
void Golden_Library(TK_Library& library) {
    // The order of the records is part of the file, and the result is compared byte for byte, so
    // these two must not change places.
    library.Records.Add(First_Record());
    library.Records.Add(Second_Record());
    library.Catalogue.Layer_Name = L"目录";
    library.Sequence_On = 1;
    library.Sequence_Prefix = L"A B";
    library.Sequence_Suffix = L"";
    library.Sequence_Digits = 3;
    library.Centre_Fields[2] = 1;
    library.Lengthened_Naming = 7;
    // Replaces the first of the paper names; the others keep what a new library has.
    library.Custom_Paper_Names.SetAt(0, CString("加长一号"));
}

// The first record as read from a file of that version.
void Expect_First_Record(const TK_Customization& r, int version = 20260512) {
    EXPECT_EQ(r.Block_Name, CString("图框A3"));
    EXPECT_TRUE(r.Reserved_Text.IsEmpty());
    EXPECT_EQ(r.Naming_Rule, CString("A_B_T_C"));
    EXPECT_DOUBLE_EQ(r.Sample_Rotation, 1.5708);
    EXPECT_DOUBLE_EQ(r.Sample_Scale, 2.5);
    EXPECT_EQ(r.Paper.Long_Side, 420);
    EXPECT_EQ(r.Paper.Short_Side, 297);
    // The sides alone do not make the paper standard when a record is read: 420 by 297 still gives
    // false here, although picking a frame of that size sets the flag.
    EXPECT_FALSE(r.Paper.Standard);
    EXPECT_DOUBLE_EQ(r.Sample_Centre.x, 0);
    Expect_Box(r.Outline, -21000, -14850, 21000, 14850);
    Expect_Box(r.Field_Ranges[0], 15000, -14000, 20000, -13000);
    Expect_Box(r.Field_Ranges[2], 15000, -13000, 20500, -11000);
    Expect_Box(r.Field_Ranges[5], 10000, -13000, 12000, -12000);
    Expect_Box(r.Stamp_Project, -10000, -14000, -6000, -10000);
    EXPECT_EQ(r.Frame_Sequence_Digits, 3);
    EXPECT_EQ(r.Sort_Priority, 4);
    // A file older than this does not hold the plot range, so the record must show it as not set
    // instead of taking the next values for it.
    if (version >= 20200629)
        Expect_Box(r.Plot_Range, -20500, -14350, 20500, 14350);
    else
        EXPECT_FALSE(Extents_Is_Set(r.Plot_Range));
    // Below this version the flag keeps its default of 0, although the record made in code has it
    // at 1.
    EXPECT_EQ(r.Dynamic, version >= 20200726 ? 1 : 0);
    if (version >= 20220607)
        Expect_Box(r.Stamp_As_Built, -5000, -14000, -1000, -10000);
    else
        EXPECT_FALSE(Extents_Is_Set(r.Stamp_As_Built));
}

TEST_F(TkLibraryFileTest, GoldenFileReadsIntoEveryField) {
    TK_Library library;
    // Starts as true, so the check below passes only if Read_File clears it.
    bool damaged = true;
    ASSERT_TRUE(library.Read_File(CString::FromUtf8(Fixture("golden.tk").string()), false, damaged));
    EXPECT_FALSE(damaged);
    ASSERT_EQ(library.Records.GetSize(), 2);
    Expect_First_Record(*library.Records[0]);
    const TK_Customization& second = *library.Records[1];
    EXPECT_EQ(second.Block_Name, CString("TK 02"));
    EXPECT_TRUE(second.Naming_Rule.IsEmpty());
    EXPECT_FALSE(Extents_Is_Set(second.Field_Ranges[0]));
    EXPECT_EQ(library.Catalogue.Layer_Name, CString("目录"));
    EXPECT_DOUBLE_EQ(library.Catalogue.Style_Width_Factor, 0.8);
    EXPECT_EQ(library.Sequence_On, 1);
    EXPECT_EQ(library.Sequence_Prefix, CString("A B"));
    EXPECT_TRUE(library.Sequence_Suffix.IsEmpty());
    EXPECT_EQ(library.Sequence_Digits, 3);
    EXPECT_EQ(library.Centre_Fields[2], 1);
    EXPECT_EQ(library.Centre_Fields[0], 0);
    EXPECT_EQ(library.Lengthened_Naming, 7);
    // The list has a fixed 47 slots, with index 46 as the last; other tests here read files that
    // hold more names or fewer, and the size stays the same.
    ASSERT_EQ(library.Custom_Paper_Names.GetSize(), 47);
    EXPECT_EQ(library.Custom_Paper_Names[0], CString("加长一号"));
    EXPECT_EQ(library.Custom_Paper_Names[46], CString("A0+1"));
}

TEST_F(TkLibraryFileTest, WritingGivesTheGoldenBytes) {
    TK_Library made;
    Golden_Library(made);
    ASSERT_TRUE(made.Write_File(CString::FromUtf8(Default_File().string()), true));
    const std::string golden = Read_Bytes(Fixture("golden.tk"));
    ASSERT_FALSE(golden.empty());
    // Compares whole files, so a change in the order of fields, the escapes, the code page or the
    // number format shows up here.
    EXPECT_EQ(Read_Bytes(Default_File()), golden);

    TK_Library read;
    bool damaged = true;
    ASSERT_TRUE(read.Read_File(CString::FromUtf8(Fixture("golden.tk").string()), false, damaged));
    std::ostringstream again;
    read.Write_To(again);
    std::string crlf;
    // Write_To ends its lines with a plain line feed while the file on disk has carriage returns
    // too, so they are put in before the comparison. Reading and writing again must lose nothing.
    for (const char ch : again.str())
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(crlf, golden);
}

TEST_F(TkLibraryFileTest, EveryRecordFieldSurvivesARoundTrip) {
    TK_Library library;
    auto* r = new TK_Customization;
    r->Reserved_Text = L"保留 文字";
    r->Block_Name = L"Frame 图框";
    r->Naming_Rule = L"AA-A T";
    r->Sample_Rotation = -3.14159;
    r->Sample_Scale = 0.125;
    r->Paper.Long_Side = 1189;
    r->Paper.Short_Side = 841;
    // This list and the one for the record read back must name the ranges in the same order, since
    // they are compared by index. The order has no bearing on the file's layout.
    AcDbExtents* ranges[] = {&r->Outline,         &r->Field_Ranges[0], &r->Field_Ranges[1],
                             &r->Field_Ranges[2], &r->Field_Ranges[3], &r->Field_Ranges[4],
                             &r->Field_Ranges[5], &r->Plot_Range,      &r->Stamp_Registration,
                             &r->Stamp_Issue,     &r->Stamp_Project,   &r->Stamp_As_Built};
    // Gives each range its own numbers, so two ranges swapped in the file would be noticed. For i
    // = 2 the box runs from -2.5,-4.25 to 3.5,7.75. The minimum stays below the maximum for all
    // twelve, as a range the other way round would read as not set.
    for (int i = 0; i < 12; ++i)
        *ranges[i] = Box(-i - 0.5, -2 * i - 0.25, i + 1.5, 3 * i + 1.75);
    r->Frame_Sequence_Digits = 5;
    r->Sort_Priority = 8;
    r->Dynamic = 1;
    library.Records.Add(r);
    std::stringstream file;
    library.Write_To(file);

    TK_Library back;
    // The same stream is read from its start, since a string stream keeps separate positions for
    // writing and reading.
    ASSERT_TRUE(back.Read_From(file, false));
    ASSERT_EQ(back.Records.GetSize(), 1);
    const TK_Customization& b = *back.Records[0];
    EXPECT_EQ(b.Reserved_Text, r->Reserved_Text);
    EXPECT_EQ(b.Block_Name, r->Block_Name);
    EXPECT_EQ(b.Naming_Rule, r->Naming_Rule);
    EXPECT_DOUBLE_EQ(b.Sample_Rotation, -3.14159);
    EXPECT_DOUBLE_EQ(b.Sample_Scale, 0.125);
    EXPECT_EQ(b.Paper.Long_Side, 1189);
    EXPECT_EQ(b.Paper.Short_Side, 841);
    const AcDbExtents* back_ranges[] = {&b.Outline,         &b.Field_Ranges[0], &b.Field_Ranges[1],
                                        &b.Field_Ranges[2], &b.Field_Ranges[3], &b.Field_Ranges[4],
                                        &b.Field_Ranges[5], &b.Plot_Range,      &b.Stamp_Registration,
                                        &b.Stamp_Issue,     &b.Stamp_Project,   &b.Stamp_As_Built};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        Expect_Box(*back_ranges[i], -i - 0.5, -2 * i - 0.25, i + 1.5, 3 * i + 1.75);
    }
    EXPECT_EQ(b.Frame_Sequence_Digits, 5);
    EXPECT_EQ(b.Sort_Priority, 8);
    EXPECT_EQ(b.Dynamic, 1);
}

TEST_F(TkLibraryFileTest, TextsAndRealsFollowTheTokenConventions) {
    TK_Library library;
    library.Sequence_Prefix = L"A B";
    library.Sequence_Suffix = L"";
    // One digit more than the file keeps. It is written as 0.123457, and that rounded value is
    // what comes back below.
    library.Catalogue_Row_Height = 0.1234567;
    library.Title_Separator = L"、";
    std::stringstream file;
    library.Write_To(file);
    const std::string text = file.str();
    // Tokens are separated by white space, so a blank inside a text must be escaped, and an empty
    // text needs a mark of its own to count as a token. The line feeds on both sides make sure the
    // whole line is matched.
    EXPECT_NE(text.find("\nA*?*B\n"), std::string::npos);
    EXPECT_NE(text.find("\n<><\n"), std::string::npos);
    EXPECT_NE(text.find("\n0.123457\n"), std::string::npos);
    EXPECT_NE(text.find("\n\xA1\xA2\n"), std::string::npos); // "、" in code page 936

    TK_Library back;
    ASSERT_TRUE(back.Read_From(file, false));
    EXPECT_EQ(back.Sequence_Prefix, CString("A B"));
    EXPECT_TRUE(back.Sequence_Suffix.IsEmpty());
    EXPECT_DOUBLE_EQ(back.Catalogue_Row_Height, 0.123457);
    EXPECT_EQ(back.Title_Separator, CString("、"));
}

// The values set before reading differ from those in the files, which shows what was read and what
// was left. The older file leaves A_T, the separator 、 and the naming option 0; the later one
// brings its own rule, + and 7.
TEST_F(TkLibraryFileTest, OlderVersionsLeaveTheLaterFieldsAsTheyWere) {
    struct Case {
        const char* file;
        int version;
        const char* rule;
        const char* separator;
        int naming;
    };
    const Case cases[] = {{"v20200101.tk", 20200101, "A_T", "、", 0},
                          {"v20210908.tk", 20210908, "A_B_T_C", "+", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TK_Library library;
        library.Default_Naming_Rule = L"A_T";
        library.Title_Separator = L"、";
        bool damaged = true;
        ASSERT_TRUE(library.Read_File(CString::FromUtf8(Fixture(c.file).string()), false, damaged));
        EXPECT_FALSE(damaged);
        ASSERT_EQ(library.Records.GetSize(), 1);
        // The version tells the check which of the later fields must be present in the record and
        // which must be unset.
        Expect_First_Record(*library.Records[0], c.version);
        EXPECT_EQ(library.Default_Naming_Rule, CString(c.rule));
        EXPECT_EQ(library.Title_Separator, CString(c.separator));
        EXPECT_EQ(library.Lengthened_Naming, c.naming);
        EXPECT_EQ(library.Sequence_Prefix, CString("A B"));
        EXPECT_EQ(library.Custom_Paper_Names[0], CString("A3+1∕2"));
        EXPECT_EQ(library.Custom_Paper_Names.GetSize(), 47);
    }
}

TEST_F(TkLibraryFileTest, DefaultReadReplacesTheLibraryAndDropsLaterDuplicates) {
    TK_Library library;
    // This record must be gone afterwards: reading as the library's own file replaces the records
    // without asking, unlike an import. Of records with the same name the first one stays.
    library.Records.Add(Second_Record());
    bool damaged = true;
    ASSERT_TRUE(library.Read_File(CString::FromUtf8(Fixture("duplicates.tk").string()), false, damaged));
    EXPECT_FALSE(damaged);
    ASSERT_EQ(library.Records.GetSize(), 1);
    EXPECT_EQ(library.Records[0]->Block_Name, CString("TK01"));
    // 60 names stored: the first 47 fill the slots, the rest are read over.
    ASSERT_EQ(library.Custom_Paper_Names.GetSize(), 47);
    EXPECT_EQ(library.Custom_Paper_Names[46], CString("A0+1"));
}

TEST_F(TkLibraryFileTest, ImportAsksWhetherToKeepTheRecords) {
    struct Case {
        int answer;
        int records;
    };
    for (const Case c : {Case{IDYES, 3}, Case{IDNO, 2}}) {
        TK_Library library;
        auto* existing = new TK_Customization;
        // Differs from the imported 图框A3 only in the case of its last letter, and names are
        // compared without regard to case. Yes therefore gives the two records here plus TK 02,
        // three in all; No leaves just the two from the file.
        existing->Block_Name = L"图框a3";
        existing->Naming_Rule = L"C";
        library.Records.Add(existing);
        auto* other = new TK_Customization;
        other->Block_Name = L"Mine";
        library.Records.Add(other);
        library.Sequence_Prefix = L"old";
        // The answer has to be queued before the read, which asks its question in the middle of
        // its work.
        m_answers.PushMessageBox(c.answer);
        bool damaged = true;
        ASSERT_TRUE(library.Read_File(CString::FromUtf8(Fixture("golden.tk").string()), true, damaged));
        EXPECT_TRUE(Box_Shown("原图框信息是否保留 ？"));
        EXPECT_EQ(library.Records.GetSize(), c.records);
        // With Yes the library's own "图框A3" wins over the imported one; the settings come from the file.
        EXPECT_EQ(library.Find_Record(CString("图框A3"))->Naming_Rule,
                  CString(c.answer == IDYES ? "C" : "A_B_T_C"));
        EXPECT_EQ(library.Sequence_Prefix, CString("A B"));
        EXPECT_EQ(library.Lengthened_Naming, 7);
        // Forgets the boxes shown so far, so the next case must show its own question.
        m_boxes.clear();
    }
}

// A file to import that cannot be read whole is refused before the question whether to keep the
// records: the library stays as it was, and nothing is written in the folder it came from.
TEST_F(TkLibraryFileTest, AnImportThatCannotBeReadWholeIsRefusedBeforeTheQuestion) {
    const std::string golden = Read_Bytes(Fixture("golden.tk"));
    // The cut in a record ends right behind the naming rule: seven characters and the line end
    // make 9. The last case is one byte over the size limit, so it is refused for its size and not
    // for its content.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {{"damaged", Read_Bytes(Fixture("damaged.tk")), "已损坏或不完整"},
                 {"huge counts", Read_Bytes(Fixture("huge_counts.tk")), "已损坏或不完整"},
                 {"cut", Read_Bytes(Fixture("truncated.tk")), "已损坏或不完整"},
                 {"cut in a record", golden.substr(0, golden.find("A_B_T_C") + 9), "已损坏或不完整"},
                 {"not a library", "\x89PNG\r\n", "已损坏或不完整"},
                 {"too large", std::string(static_cast<std::size_t>(Max_Token_File_Bytes) + 1, '1'), "过大"}};
    const std::filesystem::path folder = m_dir / "shared";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, since the folder's full listing is checked at the end.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "别人的图框.tk";
        Write_Bytes(file, c.bytes);
        TK_Library library;
        auto* mine = new TK_Customization;
        mine->Block_Name = L"Mine";
        library.Records.Add(mine);
        library.Sequence_Prefix = L"old";
        m_boxes.clear();
        m_answers.PushMessageBox(IDOK);
        bool damaged = false;
        // The result is true even though nothing was imported; only the damaged flag tells the two
        // apart, so a caller has to look at both.
        ASSERT_TRUE(library.Read_File(CString::FromUtf8(file.string()), true, damaged));
        EXPECT_TRUE(damaged);
        EXPECT_TRUE(Box_Shown("图框信息配置文件 < " + file.string() + " > " + c.reason + "，未导入 !"));
        EXPECT_FALSE(Box_Shown("原图框信息是否保留 ？"));
        ASSERT_EQ(library.Records.GetSize(), 1);
        EXPECT_EQ(library.Records[0]->Block_Name, CString("Mine"));
        EXPECT_EQ(library.Sequence_Prefix, CString("old"));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Only the file itself may be there. The backup kept beside a damaged library of one's own
        // must not appear in somebody else's folder.
        EXPECT_EQ(names, std::vector<std::string>{"别人的图框.tk"});
    }
}

TEST_F(TkLibraryFileTest, RangeStoredUpsideDownReadsAsNotSet) {
    std::string bytes = Read_Bytes(Fixture("golden.tk"));
    // Range A of the first record: swap its minimum and maximum x.
    const std::string range_a = "15000\r\n-14000\r\n20000\r\n-13000\r\n";
    const std::size_t at = bytes.find(range_a);
    ASSERT_NE(at, std::string::npos);
    // The new text has the same length and the same number of tokens, so only the two x values
    // change and the rest of the file reads as before.
    bytes.replace(at, range_a.size(), "20000\r\n-14000\r\n15000\r\n-13000\r\n");
    std::istringstream in(bytes);
    TK_Library library;
    ASSERT_TRUE(library.Read_From(in, false));
    ASSERT_EQ(library.Records.GetSize(), 2);
    // With a minimum x of 20000 and a maximum of 15000 the range counts as not set. That is no
    // damage to the file: the next range and both records are still read.
    EXPECT_FALSE(Extents_Is_Set(library.Records[0]->Field_Ranges[0]));
    EXPECT_TRUE(Extents_Is_Set(library.Records[0]->Field_Ranges[1]));
}

TEST_F(TkLibraryFileTest, DamagedFileLoadsWhatPrecedesTheDamageAndIsNotOverwrittenAtUnload) {
    const char* files[] = {"damaged.tk", "huge_counts.tk"};
    // In the first file the damage comes after a whole record, which is kept; in the second the
    // counts themselves are unusable, so no record is read.
    const int records[] = {1, 0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        const std::string before = Read_Bytes(Install(files[i]));
        TK_Library library;
        m_host->commandLine().Clear();
        library.Read_TK_Library(0);
        EXPECT_EQ(library.Records.GetSize(), records[i]);
        if (records[i] == 1)
            Expect_First_Record(*library.Records[0]);
        EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("已损坏"), std::string::npos);
        // Changes a setting so that the refresh has something to write; the file must keep its
        // bytes all the same.
        library.Sequence_On = 1;
        library.Refresh_TK_Library_File();
        EXPECT_EQ(Read_Bytes(Default_File()), before);
        // The first run writes the library back too, so it has to spare a damaged file in the same
        // way.
        library.Apply_First_Run_Defaults();
        EXPECT_EQ(Read_Bytes(Default_File()), before);
    }
}

TEST_F(TkLibraryFileTest, FileEndingEarlyKeepsTheRestAndIsCompletedAtUnload) {
    Install("truncated.tk");
    TK_Library library;
    // Set before reading, because the file ends ahead of this value: 3 must survive the read.
    // Whatever the file does hold, such as the first record, still comes in.
    library.Catalogue.Text_Colour = 3;
    library.Read_TK_Library(0);
    ASSERT_EQ(library.Records.GetSize(), 1);
    Expect_First_Record(*library.Records[0]);
    EXPECT_DOUBLE_EQ(library.Catalogue.Style_Width_Factor, 0.8);
    EXPECT_EQ(library.Catalogue.Text_Colour, 3);
    EXPECT_EQ(library.Catalogue.Layer_Name, CString("0"));
    // A file that merely ends early is written again at unload, unlike the damaged ones in the
    // test above. Afterwards it holds the colour from memory and the full list of paper names.
    library.Refresh_TK_Library_File();
    TK_Library back;
    back.Read_TK_Library(0);
    ASSERT_EQ(back.Records.GetSize(), 1);
    Expect_First_Record(*back.Records[0]);
    EXPECT_EQ(back.Catalogue.Text_Colour, 3);
    EXPECT_EQ(back.Custom_Paper_Names.GetSize(), 47);
}

// A file cut inside its first record (a disk that filled up, a copy that stopped) reads no record.
// It is told once and kept beside before the write-back at unload replaces it, so the cut record's
// values are not lost; a second reading of the same bytes tells nothing more.
TEST_F(TkLibraryFileTest, ACutFileIsToldOnceAndKeptBesideBeforeItIsWrittenBack) {
    const std::string golden = Read_Bytes(Fixture("golden.tk"));
    // The name and rule of the first record are whole, but its remaining values are missing, so
    // the record is not taken at all.
    const std::string cut = golden.substr(0, golden.find("A_B_T_C") + 9);
    Write_Bytes(Default_File(), cut);
    const std::filesystem::path kept = m_data / "BPlot_TK_损坏备份.tk";
    Begin_Damaged_File_Reports();
    m_host->commandLine().Clear();
    TK_Library library;
    library.Read_TK_Library(0);
    EXPECT_EQ(library.Records.GetSize(), 0);
    const std::string told = m_host->commandLine().Text().ToUtf8();
    EXPECT_NE(told.find("图框信息配置文件 < " + Default_File().string() + " > 已损坏"), std::string::npos)
        << told;
    EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
    // The copy must hold the cut bytes exactly, as the refresh below replaces the file they came
    // from.
    EXPECT_EQ(Read_Bytes(kept), cut);

    m_host->commandLine().Clear();
    library.Refresh_TK_Library_File();
    // The refresh meets the same bytes again, but they have been reported and copied already, so
    // it says nothing and makes no second copy with a number in its name.
    EXPECT_EQ(m_host->commandLine().Text().ToUtf8().find("已损坏"), std::string::npos);
    EXPECT_NE(Read_Bytes(Default_File()), cut);
    EXPECT_EQ(Read_Bytes(kept), cut);
    EXPECT_FALSE(std::filesystem::exists(m_data / "BPlot_TK_损坏备份(2).tk"));
}

// A token longer than any text the plug-in writes, or a file larger than the bound, is damage: the
// reader stops there, and a file too large to copy is left as it is.
TEST_F(TkLibraryFileTest, OverlongTokensAndOversizedFilesAreDamage) {
    std::string golden = Read_Bytes(Fixture("golden.tk"));
    // TK*?*02 is the escaped name of the second record, seven characters long. It becomes one
    // character longer than a token may be, so the reader stops after the first record.
    const std::string long_name =
        golden.replace(golden.find("TK*?*02"), 7, std::string(Max_Token_Bytes + 1, 'N'));
    Write_Bytes(Default_File(), long_name);
    Begin_Damaged_File_Reports();
    TK_Library library;
    library.Read_TK_Library(0);
    EXPECT_EQ(library.Records.GetSize(), 1);
    library.Refresh_TK_Library_File();
    // With an overlong token the file counts as damaged and not as ending early, so the refresh
    // must leave it alone.
    EXPECT_EQ(Read_Bytes(Default_File()), long_name);

    // Extends the file without writing its content, which is enough to pass the size limit by one
    // byte.
    std::filesystem::resize_file(Default_File(), Max_Token_File_Bytes + 1);
    m_host->commandLine().Clear();
    TK_Library big;
    big.Records.Add(First_Record());
    big.Read_TK_Library(0);
    // The file is refused before its records are touched, so the one already in memory remains.
    EXPECT_EQ(big.Records.GetSize(), 1);
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("文件过大"), std::string::npos);
    big.Refresh_TK_Library_File();
    EXPECT_EQ(std::filesystem::file_size(Default_File()),
              static_cast<std::uintmax_t>(Max_Token_File_Bytes + 1));
}

// A library that is no file to read (a named pipe) or too large to read is told at load with its
// reason and left as it is; a write that would replace it is refused with that same reason, never
// as a damaged file. A pipe is never waited on: the load and the write both end within a second.
TEST_F(TkLibraryFileTest, ALibraryThatCannotBeReadIsToldWithItsReasonWithoutWaiting) {
    const struct {
        const char* name;
        // Puts the unreadable thing in the library's place; it is called after the old file has
        // been removed.
        std::function<void(const std::filesystem::path&)> make;
        const char* told;
        const char* refused;
    } cases[] = {
        {"pipe", [](const std::filesystem::path& file) { ASSERT_TRUE(quorlin::test::Make_Pipe(file)); },
         "不是普通文件（是管道或设备），未读入", "不是普通文件（是管道或设备），本次运行不会改写该文件"},
        {"too large",
         [](const std::filesystem::path& file) {
             Write_Bytes(file, "20230613");
             std::filesystem::resize_file(file, Max_Token_File_Bytes + 1);
         },
         "文件过大，未读入", "过大，未读入，本次运行不会改写该文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Default_File());
        c.make(Default_File());
        Begin_Damaged_File_Reports();
        m_host->commandLine().Clear();
        m_boxes.clear();
        TK_Library library;
        library.Records.Add(First_Record());
        // Starts as true, so the check below holds only if the write ran and was refused.
        bool written = true;
        // Opening a pipe that nobody writes to would block, so load and write run together under
        // one time limit. Both must notice what the file is before they open it for reading.
        EXPECT_TRUE(quorlin::test::Returns_Within(std::chrono::milliseconds(1000), {Default_File()}, [&] {
            library.Read_TK_Library(0);
            written = library.Write_TK_Library(1, 0) != 0;
        }));
        EXPECT_EQ(library.Records.GetSize(), 1);
        // The load reports on the command line and the refused write in a message box, so the two
        // wordings are looked for in different places.
        const std::string told = m_host->commandLine().Text().ToUtf8();
        EXPECT_NE(told.find("< " + Default_File().string() + " > " + c.told), std::string::npos) << told;
        EXPECT_FALSE(written);
        EXPECT_TRUE(Box_Shown("文件 < " + Default_File().string() + " > " + c.refused)) << c.refused;
        EXPECT_FALSE(Box_Shown("已损坏且未能另存"));
        // In the pipe case an ordinary file at this path would mean the write had replaced the
        // pipe.
        EXPECT_FALSE(std::filesystem::is_regular_file(Default_File()) && c.name == std::string("pipe"));
    }
}

TEST_F(TkLibraryFileTest, RefreshKeepsTheSequenceSettingsHeldInMemory) {
    Install("golden.tk");
    TK_Library library;
    library.Read_TK_Library(0);
    library.Records.Add(new TK_Customization); // unsaved editor work is not written at unload
    // The sequence settings are the ones taken from memory. All else comes from the file, which is
    // why the two stored records are found again, without the one added above, and the naming
    // option is 7 and not the 2 set here.
    library.Sequence_On = 0;
    library.Sequence_Prefix = L"新 前缀";
    library.Sequence_Start = 7;
    library.Sequence_Suffix = L"-";
    library.Sequence_Digits = 4;
    library.Lengthened_Naming = 2;
    library.Refresh_TK_Library_File();
    TK_Library back;
    back.Read_TK_Library(0);
    EXPECT_EQ(back.Records.GetSize(), 2);
    EXPECT_EQ(back.Sequence_On, 0);
    EXPECT_EQ(back.Sequence_Prefix, CString("新 前缀"));
    EXPECT_EQ(back.Sequence_Start, 7);
    EXPECT_EQ(back.Sequence_Suffix, CString("-"));
    EXPECT_EQ(back.Sequence_Digits, 4);
    EXPECT_EQ(back.Lengthened_Naming, 7);
}

TEST_F(TkLibraryFileTest, MissingFileLeavesTheLibraryAndTheFirstWriteCreatesIt) {
    TK_Library library;
    library.Records.Add(First_Record());
    // Reading a file that does not exist changes nothing in memory and does not create the file.
    library.Read_TK_Library(0);
    EXPECT_EQ(library.Records.GetSize(), 1);
    EXPECT_FALSE(std::filesystem::exists(Default_File()));
    // With no file to read back, the refresh writes the library as it stands in memory, records
    // included; where a file exists, its records win.
    library.Refresh_TK_Library_File();
    ASSERT_TRUE(std::filesystem::exists(Default_File()));
    TK_Library back;
    back.Read_TK_Library(0);
    ASSERT_EQ(back.Records.GetSize(), 1);
    Expect_First_Record(*back.Records[0]);
}

TEST_F(TkLibraryFileTest, FirstRunClearsTheSixCentringOptions) {
    Install("golden.tk");
    TK_Library library;
    // The library has not been read at this point, yet both records are in the file afterwards.
    // The first run therefore has to load the file before it writes, or it would replace the
    // records with an empty library. The golden file has one centring option at 1, so the clearing
    // can be seen.
    library.Apply_First_Run_Defaults();
    for (const int centre : library.Centre_Fields)
        EXPECT_EQ(centre, 0);
    TK_Library back;
    back.Read_TK_Library(0);
    EXPECT_EQ(back.Records.GetSize(), 2);
    for (const int centre : back.Centre_Fields)
        EXPECT_EQ(centre, 0);
}

// A read-only library file is refused with the write-check message and kept, for root (who could
// write it) and for an ordinary user alike.
TEST_F(TkLibraryFileTest, ReadOnlyLibraryFileIsRefusedAndKept) {
    const std::filesystem::path file = Install("golden.tk");
    const std::string before = Read_Bytes(file);
    // The folders are opened to everybody so that the ordinary user gets as far as the file; what
    // refuses the write is then the file's own mode.
    for (const auto& folder : {m_dir, m_data})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Sums up the whole check in one value, so that it can run first with the present rights and
    // then again without privileges.
    const auto refused = [&] {
        m_boxes.clear();
        TK_Library library;
        library.Read_TK_Library(0);
        library.Sequence_Prefix = L"changed";
        const bool written = library.Write_TK_Library(1, 0);
        // The two records show that reading still works; only the write is turned down, and the
        // bytes stay as they were.
        return !written && library.Records.GetSize() == 2 &&
               Box_Shown(
                   Write_Failed_Message(TK_Library::Default_File_Path(), ERROR_ACCESS_DENIED).ToUtf8()) &&
               Read_Bytes(file) == before;
    };
    EXPECT_TRUE(refused());
    EXPECT_TRUE(quorlin::test::RunUnprivileged(refused));
}

TEST_F(TkLibraryFileTest, ImportAndExportGoThroughTheFileDialogs) {
    TK_Library library;
    // The golden file has a record of this name too. Keeping the records therefore gives this one
    // plus 图框A3, two in all.
    library.Records.Add(Second_Record());
    m_answers.PushFile(CString::FromUtf8(Fixture("golden.tk").string()));
    m_answers.PushMessageBox(IDYES);
    // An argument of 1 takes the path from the file dialog, where 0 uses the library's own file;
    // the second argument of Write_TK_Library works in the same way.
    library.Read_TK_Library(1);
    EXPECT_EQ(library.Records.GetSize(), 2);
    EXPECT_EQ(library.Lengthened_Naming, 7);

    const std::filesystem::path exported = m_dir / "导出.tk";
    m_answers.PushFile(CString::FromUtf8(exported.string()));
    EXPECT_TRUE(library.Write_TK_Library(1, 1));
    TK_Library back;
    bool damaged = true;
    ASSERT_TRUE(back.Read_File(CString::FromUtf8(exported.string()), false, damaged));
    EXPECT_EQ(back.Records.GetSize(), 2);
    // Neither import nor export may create or change the library's own file.
    EXPECT_FALSE(std::filesystem::exists(Default_File()));

    // An empty path stands for a cancelled dialog: the read then leaves the library alone, and the
    // write reports that nothing was written.
    m_answers.PushFile(CString());
    library.Sequence_Prefix = L"untouched";
    library.Read_TK_Library(1);
    EXPECT_EQ(library.Sequence_Prefix, CString("untouched"));
    m_answers.PushFile(CString());
    EXPECT_FALSE(library.Write_TK_Library(1, 1));
}

// The plug-in's first run in any host profile clears the six field-centring options of the library
// and writes the library back.
TEST_F(TkLibraryFileTest, FirstRunOfThePlugInClearsTheCentringOptions) {
    Install("golden.tk");
    g_Host_Year = 2026;
    m_host->sysVars().SetInternal(CString("CPROFILE"), CString("Profile"));
    g_TK_Library.Clear();
    // The option is 1 both in memory and in the golden file, so zeros afterwards can only come
    // from the first run.
    g_TK_Library.Centre_Fields[2] = 1;
    BPlot_Config config;
    // Loading the configuration is what starts the first run, and it works on the global library.
    // That library was just emptied, so the two records counted below were loaded from the file.
    Load_BPlot_Config(config);
    for (const int centre : g_TK_Library.Centre_Fields)
        EXPECT_EQ(centre, 0);
    EXPECT_EQ(g_TK_Library.Records.GetSize(), 2);
    TK_Library back;
    back.Read_TK_Library(0);
    EXPECT_EQ(back.Centre_Fields[2], 0);
    EXPECT_EQ(back.Records.GetSize(), 2);
    // The global library outlives the test, so it is emptied again for the tests that follow.
    g_TK_Library.Clear();
}

} // namespace
