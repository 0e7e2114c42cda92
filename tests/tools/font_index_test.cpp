// The font index over the test's font folders and support path: TrueType files and the fonts of
// collections, SHX fonts and big fonts, one SHX entry per name from the latest folder.

#include "tests/support/pipe_time_limit.h"
#include "tests/tools/tools_test_host.h"
#include "tools/font_index.h"

#include <utility>
#include <vector>

namespace {

using namespace font_fixtures;

using FontIndexTest = ToolsTest;

using Entries = std::vector<std::pair<std::string, std::string>>;

// File name and path of each entry, in list order.
Entries Entries_Of(const TTF_SHX_List& list) {
    Entries entries;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        entries.emplace_back(list[i]->File_Name.ToUtf8(), list[i]->Path.ToUtf8());
    return entries;
}

TEST_F(FontIndexTest, TrueTypeFilesAndTheFontsOfCollections) {
    // The content is no font at all, yet the file is listed: a .ttf goes into the index by its
    // file name alone.
    Put("fonts/arial.ttf", "not read");
    // The first font has two full names and the first record decides, so the entry is SimSun.ttf
    // and not 宋体. Each font of the collection becomes an entry of its own, with .ttf added and the
    // collection's path.
    Put("fonts/cjk/simsun.ttc",
        Collection({{Macintosh_Name("SimSun"), Windows_Name(u"宋体")}, {Windows_Name(u"NSimSun")}}));
    // A collection that cannot be read adds no entry and does not disturb the files around it.
    Put("fonts/cjk/damaged.ttc", "ttcf and nothing more");
    Put("data/fonts/Zed.TTF", "not read");
    Put("fonts/notes.txt", "");
    // A name that is only an ending has no stem and is left out.
    Put("fonts/.ttf", "");
    Font_Index index;
    index.Build();
    // The order ignores case and runs across folders: arial comes before NSimSun, though by
    // character code a small letter would follow the capitals.
    const Entries expected = {{"arial.ttf", Path("fonts/arial.ttf")},
                              {"NSimSun.ttf", Path("fonts/cjk/simsun.ttc")},
                              {"SimSun.ttf", Path("fonts/cjk/simsun.ttc")},
                              {"Zed.TTF", Path("data/fonts/Zed.TTF")}};
    EXPECT_EQ(Entries_Of(index.TrueType), expected);
    EXPECT_TRUE(index.Shx.IsEmpty());
}

TEST_F(FontIndexTest, ShxFontsOnePerNameFromTheLatestFolder) {
    // The same name lies in several folders. For romans, support2 wins over support1 and fonts;
    // for txt, the support1 file wins and brings its own spelling, TXT.shx.
    Put("fonts/txt.shx", Shx_Font());
    Put("support1/TXT.shx", Shx_Font());
    Put("fonts/romans.shx", Shx_Font());
    Put("support1/romans.shx", Shx_Font());
    Put("support2/romans.shx", Shx_Font());
    // The first line of the file, not its folder or name, decides whether it goes to Shx or to
    // Big_Fonts.
    Put("data/fonts/gbcbig.shx", Shx_Big_Font());
    Put("support2/hztxt.shx", Shx_Big_Font());
    // The path holds an empty item, a folder that does not exist and a trailing slash. The first
    // two are passed over, and the slash must not be doubled in the paths of the entries.
    Set_Support_Path("support1;;missing;support2/");
    Font_Index index;
    index.Build();
    const Entries shx = {{"romans.shx", Path("support2/romans.shx")}, {"TXT.shx", Path("support1/TXT.shx")}};
    const Entries big_fonts = {{"gbcbig.shx", Path("data/fonts/gbcbig.shx")},
                               {"hztxt.shx", Path("support2/hztxt.shx")}};
    EXPECT_EQ(Entries_Of(index.Shx), shx);
    EXPECT_EQ(Entries_Of(index.Big_Fonts), big_fonts);
}

// Named pipes where font files are expected (a collection, an SHX font of the support path) are
// told on the command line and left out of the index, at once: building it never waits on them.
TEST_F(FontIndexTest, PipesNamedLikeFontFilesAreToldAndLeftOutWithoutWaiting) {
    Put("fonts/cjk/simsun.ttc", Collection({{Windows_Name(u"SimSun")}}));
    Put("support1/txt.shx", Shx_Font());
    Set_Support_Path("support1");
    const std::vector<std::filesystem::path> pipes = {m_dir / "fonts/cjk/pipe.ttc",
                                                      m_dir / "support1/pipe.shx"};
    for (const auto& pipe : pipes)
        ASSERT_TRUE(quorlin::test::Make_Pipe(pipe));
    // Cleared so that the text checked below can only come from this build.
    m_host->commandLine().Clear();
    Font_Index index;
    // Opening a pipe to read normally blocks until something opens it to write, so a build that
    // opened one this way would overrun the limit of 1000 ms.
    EXPECT_TRUE(
        quorlin::test::Returns_Within(std::chrono::milliseconds(1000), pipes, [&] { index.Build(); }));
    EXPECT_EQ(Entries_Of(index.TrueType), (Entries{{"SimSun.ttf", Path("fonts/cjk/simsun.ttc")}}));
    EXPECT_EQ(Entries_Of(index.Shx), (Entries{{"txt.shx", Path("support1/txt.shx")}}));
    const std::string told = m_host->commandLine().Text().ToUtf8();
    for (const auto& pipe : pipes)
        EXPECT_NE(told.find("< " + pipe.string() + " > 不是普通文件（是管道或设备），已跳过。"),
                  std::string::npos)
            << told;
}

TEST_F(FontIndexTest, LookupsIgnoreCaseAndSearchTrueTypeThenShxThenBigFonts) {
    Put("fonts/txt.shx", Shx_Font());
    // The same file name exists as a big font in one folder and as a normal font in another; the
    // lookup must give the normal one, as the Shx list is searched first.
    Put("fonts/a/same.shx", Shx_Big_Font());
    Put("fonts/gbcbig.shx", Shx_Big_Font());
    Put("fonts/b/same.shx", Shx_Font());
    // This font is itself called Txt.shx, so its entry is Txt.shx.ttf. Asking for txt.shx must not
    // stop at it, since the whole file name has to match.
    Put("fonts/c.ttc", Collection({{Windows_Name(u"Txt.shx")}}));
    Font_Index index;
    index.Build();
    struct Case {
        const char* name;
        std::string path;
    };
    // An empty path stands for "not found". A name with folders in it finds nothing even though
    // the file exists, because entries are matched by file name.
    const Case cases[] = {
        {"TXT.SHX", Path("fonts/txt.shx")},
        {"GBCBIG.shx", Path("fonts/gbcbig.shx")},
        {"txt.shx.ttf", Path("fonts/c.ttc")},
        {"same.shx", Path("fonts/b/same.shx")},
        {"", ""},
        {"../fonts/txt.shx", ""},
        {"nothing.shx", ""},
    };
    for (const Case& c : cases) {
        const TTF_SHX* found = index.Find(CString::FromUtf8(c.name));
        EXPECT_EQ(found != nullptr ? found->Path.ToUtf8() : std::string(), c.path) << c.name;
    }
    index.Clear();
    EXPECT_EQ(index.Find(CString(L"txt.shx")), nullptr);
}

TEST(FontIndexListsTest, EqualStemsKeepTheirOrderAndTheLastOneStays) {
    TTF_SHX_List list;
    // Mid(3) cuts off the folder, three characters such as "/b/", and leaves the file name. The
    // folders are out of alphabetical order on purpose.
    for (const char* path : {"/b/Same.shx", "/a/zed.shx", "/a/same.shx", "/c/alpha.shx", "/c/same.shx"})
        list.Add(new TTF_SHX(CString(path), CString(path).Mid(3)));
    Sort_By_Stem(list);
    Entries sorted = Entries_Of(list);
    // The three equal stems stay in the order they were added, b, a, c. Sorting by path as well
    // would put /a/same.shx first.
    const Entries expected_sorted = {{"alpha.shx", "/c/alpha.shx"},
                                     {"Same.shx", "/b/Same.shx"},
                                     {"same.shx", "/a/same.shx"},
                                     {"same.shx", "/c/same.shx"},
                                     {"zed.shx", "/a/zed.shx"}};
    EXPECT_EQ(sorted, expected_sorted);
    Remove_Duplicate_Stems(list);
    // Of the equal stems only the last stays, /c/same.shx, and the spelling Same.shx goes with its
    // entry. This is why the sort has to keep equal stems in order.
    const Entries expected_kept = {
        {"alpha.shx", "/c/alpha.shx"}, {"same.shx", "/c/same.shx"}, {"zed.shx", "/a/zed.shx"}};
    EXPECT_EQ(Entries_Of(list), expected_kept);
    // The list holds plain pointers made with new, so the entries that remain are deleted here.
    Delete_Entries(list);
}

} // namespace
