/*
 * Compares joining, splitting and the absolute-path check with tables of expected UTF-8 text. The
 * tests create no files, so the expected results rest on the text of the path alone.
 */
#include "host/os/path.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};

TEST(PathTest, JoinPutsExactlyOneSeparatorBetween) {
    // An empty folder adds no separator, so the name stays relative, while an empty name leaves a
    // trailing one: "/a" and "" give "/a/".
    const JoinCase cases[] = {
        {"/a/b", "c.dxf", "/a/b/c.dxf"},
        {"/a/b/", "c.dxf", "/a/b/c.dxf"},
        {"/a/b", "/c.dxf", "/a/b/c.dxf"},
        {"/", "c", "/c"},
        {"", "c.dxf", "c.dxf"},
        {"/a", "", "/a/"},
        {"/文件夹", "图纸.dxf", "/文件夹/图纸.dxf"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(host::os::PathJoin(CString(c.folder), CString(c.name)).ToUtf8(), c.joined)
            << c.folder << " + " << c.name;
}

struct SplitCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
};

TEST(PathTest, SplitGivesFolderNameAndExtension) {
    // Only the last dot of the last component starts an extension, and a leading dot does not:
    // ".profile" is all name. The root keeps its slash as folder, and a trailing slash means an
    // empty name.
    const SplitCase cases[] = {
        {"/a/b/c.dxf", "/a/b", "c", ".dxf"},
        {"/a/b.d/c", "/a/b.d", "c", ""},
        {"/a/archive.tar.gz", "/a", "archive.tar", ".gz"},
        {"/a/.profile", "/a", ".profile", ""},
        {"/c.pdf", "/", "c", ".pdf"},
        {"c.pdf", "", "c", ".pdf"},
        {"/a/b/", "/a/b", "", ""},
        {"", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const host::os::PathParts parts = host::os::SplitPath(CString(c.path));
        EXPECT_EQ(parts.folder.ToUtf8(), c.folder) << c.path;
        EXPECT_EQ(parts.name.ToUtf8(), c.name) << c.path;
        EXPECT_EQ(parts.extension.ToUtf8(), c.extension) << c.path;
    }
    EXPECT_EQ(host::os::FileNameOf(CString("/a/b/c.dxf")).ToUtf8(), "c.dxf");
    EXPECT_EQ(host::os::FolderOf(CString("/a/b/c.dxf")).ToUtf8(), "/a/b");
}

TEST(PathTest, AbsoluteMeansStartingAtTheRoot) {
    EXPECT_TRUE(host::os::IsAbsolutePath(CString("/a")));
    EXPECT_TRUE(host::os::IsAbsolutePath(CString("/")));
    EXPECT_FALSE(host::os::IsAbsolutePath(CString("a/b")));
    // A drive letter does not make a path absolute here; only a leading slash does.
    EXPECT_FALSE(host::os::IsAbsolutePath(CString("C:/a")));
    EXPECT_FALSE(host::os::IsAbsolutePath(CString()));
}

} // namespace
