/*
 * Wildcard matching and the Windows-style directory search are checked here. A table drives
 * MatchesWildcard directly, while the fixture tests write real files under m_dir and search them
 * through FindFirstFile, FindNextFile and FindClose, or through CFileFind. Names gathers one whole
 * search into a list, so the order of the entries is compared as well as their names. The error
 * code is read right after the call that sets it, before another call can replace it.
 */
#include "host/os/find.h"
#include "os_test_support.h"

#include <vector>

namespace {

using FindTest = OsTest;

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardTest, MatchesAsWindowsDoesWithoutRegardToCase) {
    // A "?" takes exactly one character, so "sheet?.pdf" refuses both "sheet.pdf" and
    // "sheet12.pdf". A trailing ".*" may match nothing at all: "plot.*" takes "plot" but not
    // "plotter", and "*.*" takes "readme".
    const WildcardCase cases[] = {
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*", ".hidden", true},
        {"*.dxf", "SHEET.DXF", true},
        {"*.dxf", "sheet.dxf.bak", false},
        {"sheet?.pdf", "Sheet1.PDF", true},
        {"sheet?.pdf", "sheet.pdf", false},
        {"sheet?.pdf", "sheet12.pdf", false},
        {"plot.*", "plot", true},
        {"plot.*", "plotter", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"图纸*.dxf", "图纸01.DXF", true},
        {"Ω*", "ωmega", true},
        {"", "x", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(host::os::MatchesWildcard(CString(c.pattern), CString(c.name)), c.matches)
            << c.pattern << " vs " << c.name;
}

std::vector<std::string> Names(const CString& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data{};
    const HANDLE search = FindFirstFile(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFile has already filled data with the first entry, so it is stored before
    // FindNextFile overwrites it.
    do
        names.push_back(CString(data.cFileName).ToUtf8());
    while (FindNextFile(search, &data));
    // Tells a search that ran out of entries from one that broke off; asked before FindClose,
    // which may change the code.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST_F(FindTest, FindsMatchesInOrderWithAttributes) {
    Write("b.DXF", "12345");
    Write("A.dxf");
    Write("c.pdf");
    // A folder whose name fits the pattern is found like a file.
    std::filesystem::create_directories(m_dir / "sub.dxf");
    EXPECT_EQ(Names(Path("*.dxf")), (std::vector<std::string>{"A.dxf", "b.DXF", "sub.dxf"}));
    // "*" also yields the two dot entries, which "*.dxf" leaves out.
    EXPECT_EQ(Names(Path("*")), (std::vector<std::string>{".", "..", "A.dxf", "b.DXF", "c.pdf", "sub.dxf"}));
    // A name without wildcards is found whatever its case.
    EXPECT_EQ(Names(Path("C.PDF")), (std::vector<std::string>{"c.pdf"}));

    WIN32_FIND_DATA data{};
    const HANDLE search = FindFirstFile(Path("B.dxf"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(search);
}

TEST_F(FindTest, NothingFoundAndBadHandlesFailPlainly) {
    WIN32_FIND_DATA data{};
    EXPECT_EQ(FindFirstFile(Path("*.dwg"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder gives a different error from an existing folder without a match.
    EXPECT_EQ(FindFirstFile(Path("missing/*.*"), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFile(nullptr, &data), INVALID_HANDLE_VALUE);

    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    Write("one");
    const HANDLE search = FindFirstFile(Path("one"), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(search));
    // The first close ends the handle's life, so closing it again or searching on with it fails.
    EXPECT_FALSE(FindClose(search));
    EXPECT_FALSE(FindNextFile(search, &data));
}

TEST_F(FindTest, CFileFindWalksTheEntriesTheMfcWay) {
    Write("Plot.pdf", "abc");
    Write(".hidden");
    std::filesystem::create_directories(m_dir / "folder");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("*.*")));
    std::vector<std::string> files;
    std::vector<std::string> folders;
    BOOL more = TRUE;
    // FindNextFile makes an entry current and returns zero already on the last one, so the body
    // must still handle the entry after more turns false.
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        (finder.IsDirectory() ? folders : files).push_back(finder.GetFileName().ToUtf8());
        if (finder.GetFileName() == "Plot.pdf") {
            EXPECT_EQ(finder.GetFilePath(), Path("Plot.pdf"));
            EXPECT_EQ(finder.GetFileTitle().ToUtf8(), "Plot");
            EXPECT_EQ(finder.GetLength(), 3u);
        }
        // The leading dot alone makes a file hidden here.
        EXPECT_EQ(finder.IsHidden() != FALSE, finder.GetFileName() == ".hidden");
    }
    EXPECT_EQ(files, (std::vector<std::string>{".hidden", "Plot.pdf"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"folder"}));
    EXPECT_FALSE(finder.FindNextFile());

    // A failed search leaves no current entry, so the name is empty and not one from the walk
    // before.
    EXPECT_FALSE(finder.FindFile(Path("*.dwg")));
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}

} // namespace
