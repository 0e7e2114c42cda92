// The machine's font folders: fontconfig's configured folders, then the fonts special folder, each
// with the folders below it, each folder once.

#include "host/os/font_folders.h"
#include "os_test_support.h"

#include <filesystem>
#include <vector>

namespace {

class FontFoldersTest : public OsTest {
protected:
    // A fontconfig configuration naming the folders, made the one fontconfig reads.
    void Configure(const std::vector<std::string>& folders) {
        std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const std::string& folder : folders)
            xml += "  <dir>" + folder + "</dir>\n";
        xml += "  <cachedir>" + Native("cache") + "</cachedir>\n</fontconfig>\n";
        Write("fonts.conf", xml);
        SetVariable("FONTCONFIG_FILE", Native("fonts.conf"));
        SetVariable("XDG_DATA_HOME", Native("data"));
    }
    std::vector<std::string> Folders() const {
        std::vector<std::string> names;
        for (const CString& folder : host::os::FontFolders())
            names.push_back(folder.ToUtf8());
        return names;
    }
};

TEST_F(FontFoldersTest, ConfiguredFoldersThenTheFontsFolderEachWithTheFoldersBelow) {
    for (const char* folder : {"a/one/deep", "a/two", "b", "data/fonts/user"})
        std::filesystem::create_directories(m_dir / folder);
    Configure({Native("a"), Native("missing"), Native("b")});
    const std::vector<std::string> expected = {
        Native("a"), Native("a/one"),      Native("a/one/deep"),     Native("a/two"),
        Native("b"), Native("data/fonts"), Native("data/fonts/user")};
    EXPECT_EQ(Folders(), expected);
}

TEST_F(FontFoldersTest, AFolderReachedTwiceIsGivenOnce) {
    for (const char* folder : {"a/inner", "data/fonts"})
        std::filesystem::create_directories(m_dir / folder);
    // The fonts folder configured too, a link back up the tree, and a folder named twice.
    std::filesystem::create_directory_symlink(m_dir / "a", m_dir / "a/inner/loop");
    Configure({Native("a"), Native("data/fonts"), Native("a/inner")});
    const std::vector<std::string> expected = {Native("a"), Native("a/inner"), Native("data/fonts")};
    EXPECT_EQ(Folders(), expected);
}

} // namespace
