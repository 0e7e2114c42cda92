/*
 * Exercises the global file helper and the host year table against real files in a scratch folder
 * that SetUp makes for each test and TearDown removes. A test prepares files, sets the global
 * folders, prefixes or counter the helper works from, calls it, then checks the answer, the
 * globals and what is left on disk. TearDown clears only the clock and the random source, so a
 * test must set every other global it depends on and may not count on what an earlier test left
 * there.
 */
#include "host/os/clock.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixture whose helpers take paths relative to the scratch folder. Write and Read use the standard
// library alone, so the helper under test never checks itself.
class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name goes into the folder name, which keeps the tests of this fixture
        // apart.
        m_dir = quorlin::test::New_Scratch_Folder(std::string("quorlin-files-") + info->name());
        // An empty m_dir would turn each relative name into a path in the current folder. A fatal
        // failure here keeps the test body from running at all.
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        // Both hooks outlive the fixture object, so a fixed clock or generator set by one test
        // must not reach the next.
        host::os::SetClock(nullptr);
        host::os::SetRandomSource(nullptr);
        fs::remove_all(m_dir);
    }

    CString Path(const std::string& relative) const { return CString::FromUtf8((m_dir / relative).string()); }

    // Makes the parent folders first, so a test can name a nested file directly. Binary mode
    // stores the content byte for byte.
    void Write(const std::string& relative, const std::string& content = "x") const {
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative, std::ios::binary) << content;
    }

    // A file that is missing or cannot be opened reads as an empty string, so comparing with
    // non-empty content also proves that the file exists.
    std::string Read(const std::string& relative) const {
        std::ifstream in(m_dir / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

// The name is the prefix, two digits each for day, hour, minute and second, then the counter
// without padding. With the clock at 09:05:07 on the 13th and the counter at 11, this gives BP,
// 13090507 and 12. The counter is raised before it is used.
TEST_F(FileHelperTest, UniqueNameIsPrefixTimeAndRunningNumber) {
    host::os::SetClock(host::os::FixedClock(CTime(2024, 3, 13, 9, 5, 7)));
    g_Unique_Name_Counter = 11;
    EXPECT_EQ(g_File_Helper.Unique_Name(CString("BP")).ToUtf8(), "BP1309050712");
    EXPECT_EQ(g_File_Helper.Unique_Name(CString("BP")).ToUtf8(), "BP1309050713");

    // 9999 is the last running number: 9998 is raised to 9999, the next call wraps to 0 and the
    // one after gives 1. Since the number is not padded, the names get shorter at the wrap.
    g_Unique_Name_Counter = 9998;
    EXPECT_EQ(g_File_Helper.Unique_Name(CString("A")).ToUtf8(), "A130905079999");
    EXPECT_EQ(g_File_Helper.Unique_Name(CString("A")).ToUtf8(), "A130905070");
    EXPECT_EQ(g_File_Helper.Unique_Name(CString("A")).ToUtf8(), "A130905071");
}

// The candidates are numbered in the order they are tried: 0 documents, 1 plug-in folder, 2 user
// data folder. A probe makes Zenkor_Temp under its candidate and leaves no test.txt behind.
TEST_F(FileHelperTest, TempFolderProbeLeavesNoProbeFileAndFallsBackInOrder) {
    host::os::SetRandomSource([] { return 4242; });
    g_Documents_Folder = Path("missing-parent/documents");
    // A file where a folder should be: nothing can be created under it.
    Write("blocker");
    g_Plugin_Folder = Path("blocker");
    g_User_Data_Folder = Path("user");
    // -1 stands for no choice made yet. Temp_Folder stores the number of the candidate it settles
    // on here.
    g_Temp_Folder_Choice = -1;

    EXPECT_TRUE(g_File_Helper.Probe_Temp_Folder(2));
    EXPECT_FALSE(fs::exists(m_dir / "user/Zenkor_Temp/test.txt"));
    EXPECT_FALSE(g_File_Helper.Probe_Temp_Folder(1));

    // Documents first: its folder is created by the probe.
    EXPECT_EQ(g_File_Helper.Temp_Folder(), Path("missing-parent/documents/Zenkor_Temp"));
    EXPECT_EQ(g_Temp_Folder_Choice, 0);

    // The choice is forgotten so that the changed folders are looked at again. Candidate 0 now
    // lies under a plain file and 1 still is one, which leaves 2.
    g_Temp_Folder_Choice = -1;
    g_Documents_Folder = Path("blocker/documents");
    EXPECT_EQ(g_File_Helper.Temp_Folder(), Path("user/Zenkor_Temp"));
    EXPECT_EQ(g_Temp_Folder_Choice, 2);
    EXPECT_TRUE(fs::is_directory(m_dir / "user/Zenkor_Temp"));
    EXPECT_FALSE(fs::exists(m_dir / "user/Zenkor_Temp/test.txt"));
}

// When no folder of the user's takes temporary files, they go to a folder made afresh in the
// system's temporary folder that only this user may use: a "Zenkor_Temp" there, which anybody may
// have made or planted as a link, is never used.
TEST_F(FileHelperTest, TheLastResortTemporaryFolderIsPrivateAndMadeAfresh) {
    const char* saved = std::getenv("TMPDIR");
    // Copied into a string because setenv may invalidate the text getenv returned. After that, the
    // pointer serves only to tell whether the variable was set.
    const std::string saved_tmpdir = saved != nullptr ? saved : "";
    fs::create_directories(m_dir / "tmp");
    fs::create_directories(m_dir / "elsewhere");
    // The link stands where a predictable temporary folder would be. Anything written through it
    // would land in "elsewhere", which is checked to be empty at the end.
    fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "tmp" / "Zenkor_Temp");
    setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
    Write("blocker");
    // All three candidates lie under a plain file, so none can be created and the choice must
    // become 3.
    g_Documents_Folder = Path("blocker/documents");
    g_Plugin_Folder = Path("blocker/plugin");
    g_User_Data_Folder = Path("blocker/data");
    g_Temp_Folder_Choice = -1;
    const CString folder = g_File_Helper.Temp_Folder();
    EXPECT_EQ(g_Temp_Folder_Choice, 3);
    EXPECT_EQ(host::os::FolderOf(folder), Path("tmp"));
    EXPECT_NE(folder, Path("tmp/Zenkor_Temp"));
    EXPECT_TRUE(host::os::IsPrivateFolder(folder));
    // A second call gives the same folder back; it is made afresh once for a choice, not once for
    // each call.
    EXPECT_EQ(g_File_Helper.Temp_Folder(), folder);
    EXPECT_TRUE(fs::is_empty(m_dir / "elsewhere"));
    // A variable that was not set before is removed rather than set to an empty value, as the two
    // are different states.
    if (saved != nullptr)
        setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Both operations rewrite the list they are given. Keep_Existing_Folders filters it, while
// Create_First_Folder reduces it to a single folder.
TEST_F(FileHelperTest, FolderListsKeepExistingItemsAndSkipEmptyOnes) {
    fs::create_directories(m_dir / "a");
    fs::create_directories(m_dir / "b");
    const std::string a = (m_dir / "a").string();
    const std::string b = (m_dir / "b").string();

    // Five separators' worth of cases in one list: "a/" loses its trailing separator, the empty
    // items vanish and the missing folder is dropped, so "a;b" remains.
    CString list = CString::FromUtf8(a + "/;;" + b + ";" + (m_dir / "missing").string() + ";");
    EXPECT_TRUE(g_File_Helper.Keep_Existing_Folders(list));
    EXPECT_EQ(list.ToUtf8(), a + ";" + b);

    // When nothing survives, the answer is false and the list is left empty instead of keeping the
    // bad path.
    CString none = CString::FromUtf8((m_dir / "missing").string());
    EXPECT_FALSE(g_File_Helper.Keep_Existing_Folders(none));
    EXPECT_TRUE(none.IsEmpty());

    // The leading empty item is skipped, and "new/desc" is created along with its missing parent.
    // The later item "a" is dropped although it exists, because the first usable folder wins.
    CString create = CString::FromUtf8(";" + (m_dir / "new/desc").string() + "/;" + a);
    EXPECT_TRUE(g_File_Helper.Create_First_Folder(create));
    EXPECT_EQ(create.ToUtf8(), (m_dir / "new/desc").string());
    EXPECT_TRUE(fs::is_directory(m_dir / "new/desc"));

    CString empty;
    EXPECT_FALSE(g_File_Helper.Create_First_Folder(empty));
}

// Tokens match in any case and become the prefix plus exactly one separator, whether or not one
// follows: "%localrootfolder%Drv" gives "/Local/Root/Drv", and "%RoamableRootFolder%/Plotters"
// gives no double separator. The rest of the list keeps its spelling.
TEST_F(FileHelperTest, RootTokensExpandWithoutChangingCase) {
    g_Local_Root_Prefix = CString("/Local/Root");
    g_Roamable_Root_Prefix = CString("/Roam/Me");
    CString list("%RoamableRootFolder%/Plotters;%localrootfolder%Drv;/Other/Place;%LOCALROOTFOLDER%");
    g_File_Helper.Expand_Root_Folders(list);
    EXPECT_EQ(list.ToUtf8(), "/Roam/Me/Plotters;/Local/Root/Drv;/Other/Place;/Local/Root/");
}

// At most one separator goes, so "a//" becomes "a/". A lone "/" stays, since dropping it would
// turn the root into an empty path.
TEST_F(FileHelperTest, DropTrailingSeparatorKeepsTheRoot) {
    const struct {
        const char* path;
        const char* dropped;
    } cases[] = {{"/a/b/", "/a/b"}, {"/a/b", "/a/b"}, {"/", "/"}, {"", ""}, {"a//", "a/"}};
    for (const auto& c : cases) {
        CString path(c.path);
        g_File_Helper.Drop_Trailing_Separator(path);
        EXPECT_EQ(path.ToUtf8(), c.dropped) << c.path;
    }
}

// The answer is 0 for nothing found, 1 for a file or a pattern that matches one, and 2 for a
// folder. An empty path gives 0.
TEST_F(FileHelperTest, PathKindTellsFilesFoldersAndWildcardMatches) {
    Write("dir/plan.pdf");
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/plan.pdf")), 1);
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir")), 2);
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/none.pdf")), 0);
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/*.pdf")), 1);
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/*.dwg")), 0);
    EXPECT_EQ(g_File_Helper.Path_Kind(CString()), 0);
    // Names are matched as the platform's file search matches them: without regard to case.
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("DIR/*.PDF")), 0);
    // Case is ignored in the last part of the path only: "*.PDF" finds plan.pdf, and so does
    // "Plan.Pdf" without a wildcard, but the folder "DIR" above is not taken for "dir".
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/*.PDF")), 1);
    EXPECT_EQ(g_File_Helper.Path_Kind(Path("dir/Plan.Pdf")), 1);
}

TEST_F(FileHelperTest, DeleteFileClearsReadOnlyAndRefusesFolders) {
    Write("ro.txt");
    fs::permissions(m_dir / "ro.txt", fs::perms::owner_read);
    EXPECT_TRUE(g_File_Helper.Delete_File(Path("ro.txt")));
    EXPECT_FALSE(fs::exists(m_dir / "ro.txt"));

    // An empty folder is the telling case, because a plain remove call would delete it as readily
    // as a file.
    fs::create_directories(m_dir / "empty");
    EXPECT_FALSE(g_File_Helper.Delete_File(Path("empty")));
    EXPECT_TRUE(fs::is_directory(m_dir / "empty"));
    // A file that is already absent counts as deleted, so callers need not check for it first.
    EXPECT_TRUE(g_File_Helper.Delete_File(Path("never-there")));
}

TEST_F(FileHelperTest, TreeDeletionStaysInsideTheTreeAndNeedsAFolderName) {
    Write("tree/sub/Z_PDF.pc3");
    Write("outside/sub/Z_PDF.pc3");
    // One link leads out of the tree and the next leads back to its top. Following the first would
    // delete the file outside, and following the second would walk in circles.
    fs::create_directory_symlink(m_dir / "outside", m_dir / "tree/link");
    fs::create_directory_symlink(m_dir / "tree", m_dir / "tree/sub/loop");
    g_File_Helper.Delete_Named_File_In_Tree(Path("tree"), CString("Z_PDF.pc3"), false);
    EXPECT_FALSE(fs::exists(m_dir / "tree/sub/Z_PDF.pc3"));
    EXPECT_TRUE(fs::exists(m_dir / "outside/sub/Z_PDF.pc3"));

    // An empty folder name must not be read as the current folder, so the test moves to a place
    // where that mistake would delete a file. The old folder is restored before the check, and
    // before TearDown removes the scratch folder.
    const fs::path working = fs::current_path();
    fs::current_path(m_dir / "outside");
    g_File_Helper.Delete_Named_File_In_Tree(CString(), CString("Z_PDF.pc3"), false);
    fs::current_path(working);
    EXPECT_TRUE(fs::exists(m_dir / "outside/sub/Z_PDF.pc3"));
}

TEST_F(FileHelperTest, FolderFileDeletionAndListing) {
    Write("tree/Z_PDF.pc3");
    Write("tree/sub/z_pdf.PC3");
    Write("tree/sub/deeper/Z_PDF.pc3");
    Write("tree/sub/keep.txt");
    // With false as the last argument, the file directly in "tree" stays and only those in its
    // subfolders go, at any depth within the walk's bounds. Names match without regard to case.
    g_File_Helper.Delete_Named_File_In_Tree(Path("tree"), CString("Z_PDF.pc3"), false);
    EXPECT_TRUE(fs::exists(m_dir / "tree/Z_PDF.pc3"));
    EXPECT_FALSE(fs::exists(m_dir / "tree/sub/z_pdf.PC3"));
    EXPECT_FALSE(fs::exists(m_dir / "tree/sub/deeper/Z_PDF.pc3"));
    EXPECT_TRUE(fs::exists(m_dir / "tree/sub/keep.txt"));

    // Listing appends to the array, so the item already in it stays first.
    CStringArray flat;
    flat.Add(CString("kept"));
    g_File_Helper.List_Folder_Files(Path("tree"), flat, false);
    ASSERT_EQ(flat.GetSize(), 2);
    EXPECT_EQ(flat[0].ToUtf8(), "kept");
    EXPECT_EQ(flat[1], Path("tree/Z_PDF.pc3"));
    CStringArray all;
    // The recursive listing finds the two files still left: Z_PDF.pc3 at the top and keep.txt in
    // "sub".
    g_File_Helper.List_Folder_Files(Path("tree"), all, true);
    EXPECT_EQ(all.GetSize(), 2);

    // Only files directly in the folder are deleted; subfolders and their contents stay.
    g_File_Helper.Delete_Folder_Files(Path("tree"));
    EXPECT_FALSE(fs::exists(m_dir / "tree/Z_PDF.pc3"));
    EXPECT_TRUE(fs::exists(m_dir / "tree/sub/keep.txt"));
}

// A tree deeper or larger than any printer folder is walked only within the bounds.
TEST_F(FileHelperTest, TreeWalksStayWithinTheirBounds) {
    // Builds tree/d/d/... with one file at each level from 1 to Max_Walk_Depth. Cutting the last
    // two characters, "/d", from the final path names the level above: its file must go, while the
    // one at Max_Walk_Depth itself is out of reach.
    std::string folder = "tree";
    for (int level = 1; level <= Max_Walk_Depth; ++level) {
        folder += "/d";
        Write(folder + "/Z_PDF.pc3");
    }
    g_File_Helper.Delete_Named_File_In_Tree(Path("tree"), CString("Z_PDF.pc3"), false);
    EXPECT_FALSE(fs::exists(m_dir / "tree/d/Z_PDF.pc3"));
    EXPECT_FALSE(fs::exists(m_dir / (folder.substr(0, folder.size() - 2) + "/Z_PDF.pc3")));
    EXPECT_TRUE(fs::exists(m_dir / (folder + "/Z_PDF.pc3")));

    fs::create_directories(m_dir / "many");
    // Fifty files more than the bound, so a listing that ignored it would show a larger count. The
    // walk keeps what it found up to the bound instead of giving nothing.
    for (int i = 0; i < Max_Walk_Entries + 50; ++i)
        std::ofstream(m_dir / "many" / std::to_string(i));
    CStringArray listed;
    g_File_Helper.List_Folder_Files(Path("many"), listed, true);
    EXPECT_EQ(listed.GetSize(), Max_Walk_Entries);
}

TEST_F(FileHelperTest, RenameAnswersWhatTheMoveDid) {
    Write("old.pdf", "content");
    fs::create_directories(m_dir / "other");
    EXPECT_TRUE(g_File_Helper.Rename_File(Path("old.pdf"), Path("other/new.pdf")));
    EXPECT_EQ(Read("other/new.pdf"), "content");
    EXPECT_FALSE(fs::exists(m_dir / "old.pdf"));

    // The source is already gone after the first move, so the same rename now fails.
    EXPECT_FALSE(g_File_Helper.Rename_File(Path("old.pdf"), Path("again.pdf")));
    // A missing target folder is not created for the move, and the source stays where it was.
    EXPECT_FALSE(g_File_Helper.Rename_File(Path("other/new.pdf"), Path("missing-folder/new.pdf")));
    EXPECT_TRUE(fs::exists(m_dir / "other/new.pdf"));

    // An existing target is not replaced, as the platform's move refuses it.
    Write("taken.pdf", "taken");
    EXPECT_FALSE(g_File_Helper.Rename_File(Path("other/new.pdf"), Path("taken.pdf")));
    EXPECT_EQ(Read("taken.pdf"), "taken");
    EXPECT_EQ(Read("other/new.pdf"), "content");
}

TEST_F(FileHelperTest, CopyFileBytesCopiesOrLeavesTheTargetAsItWas) {
    // The pattern i * 7 runs through all 256 byte values, zero and line ends included, so a copy
    // that stopped at a zero or translated line ends would show. The size is far above a usual
    // stream buffer.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Write("source.bin", bytes);
    Write("target.bin", "old");
    EXPECT_TRUE(g_File_Helper.Copy_File_Bytes(Path("source.bin"), Path("target.bin")));
    EXPECT_EQ(Read("target.bin"), bytes);

    // A source that cannot be read must not cost the target its content: the old bytes are still
    // there after the failure.
    Write("kept.bin", "old");
    EXPECT_FALSE(g_File_Helper.Copy_File_Bytes(Path("none.bin"), Path("kept.bin")));
    EXPECT_EQ(Read("kept.bin"), "old");
    EXPECT_FALSE(g_File_Helper.Copy_File_Bytes(Path("source.bin"), Path("no-folder/target.bin")));
    EXPECT_FALSE(fs::exists(m_dir / "no-folder"));
}

// The years come from a table, not from arithmetic: 24.3 is 2024, yet 25.1 is 2026. A version that
// is not listed, such as 19.2, gives 0, meaning that no year is known.
TEST_F(FileHelperTest, HostYearsFollowTheReleaseTable) {
    const struct {
        double version;
        int year;
    } cases[] = {{17.0, 2007}, {18.2, 2012}, {24.3, 2024}, {25.1, 2026}, {26.0, 2027}, {19.2, 0}, {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Host_Year_Of_Version(c.version), c.year) << c.version;
}

} // namespace
