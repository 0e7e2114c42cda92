// The font export's work: distinct names, where they are found, copies byte for byte, and the
// report the user reads.

#include "tests/tools/tools_test_host.h"
#include "tools/font_export.h"
#include "tools/font_index.h"

#include <fstream>
#include <iterator>

namespace {

using namespace font_fixtures;

using FontExportTest = ToolsTest;

// A string list that a test can pass where a CStringArray is asked for.
struct Strings {
    Strings(std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            list.Add(CString(text));
    }
    // The reference points into this object, so with a temporary it holds for the call it is
    // passed to and must not be kept longer.
    operator const CStringArray&() const { return list; }
    CStringArray list;
};

std::vector<std::string> Utf8(const CStringArray& list) {
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        texts.push_back(list[i].ToUtf8());
    return texts;
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, so
// a missing copy fails the comparison with its expected bytes.
std::string Bytes_Of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FontExportNamesTest, FontFilesThenBigFontsEachOnce) {
    CStringArray names;
    // Names are compared without regard to case, across both lists, and the first spelling stays:
    // TXT.SHX falls to txt.shx, and romans.SHX among the big fonts falls to ROMANS.shx. Empty
    // names are dropped.
    Distinct_Font_Names(Strings({"txt.shx", "", "ROMANS.shx", "TXT.SHX"}),
                        Strings({"gbcbig.shx", "", "romans.SHX"}), names);
    const std::vector<std::string> expected = {"txt.shx", "ROMANS.shx", "gbcbig.shx"};
    EXPECT_EQ(Utf8(names), expected);
}

TEST(FontExportReportTest, TheReportNamesWhatIsMissingAndWhatCouldNotBeCopied) {
    struct Case {
        int found;
        std::initializer_list<const char*> missing;
        int copied;
        std::initializer_list<const char*> failed;
        const char* text;
    };
    // The total is found plus missing, 3 + 2 = 5 in the first case. Failed copies are already
    // among the found ones, so 3 found with 1 failed still totals 3. The short sentence is used
    // only when nothing is missing and nothing failed, even for 0 files.
    const Case cases[] = {
        {3,
         {"a.shx", "b.shx"},
         3,
         {},
         "当前图形共用到字体文件 5 个：\n\n    其中缺失字体文件 2 个，导出字体文件 3 个 "
         "!\n\n缺失的字体文件如下：\n\n"
         "    a.shx\n    b.shx"},
        {3, {}, 3, {}, "共计导出 3 个字体文件 !"},
        {0, {}, 0, {}, "共计导出 0 个字体文件 !"},
        {3,
         {},
         2,
         {"txt.shx"},
         "当前图形共用到字体文件 3 个：\n\n    其中缺失字体文件 0 个，导出字体文件 2 个 "
         "!\n\n无法复制的字体文件如下：\n\n"
         "    txt.shx"},
        {2,
         {"a.shx"},
         1,
         {"txt.shx"},
         "当前图形共用到字体文件 3 个：\n\n    其中缺失字体文件 1 个，导出字体文件 1 个 "
         "!\n\n缺失的字体文件如下：\n\n"
         "    a.shx\n\n无法复制的字体文件如下：\n\n    txt.shx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Font_Export_Report(c.found, Strings(c.missing), c.copied, Strings(c.failed)).ToUtf8(),
                  c.text);
}

TEST_F(FontExportTest, FoundFilesAreCopiedOnceAndByteForByte) {
    // Two fonts share this one file, so two of the names asked for below lead to the same path.
    const std::string collection = Collection({{Windows_Name(u"SimSun")}, {Windows_Name(u"NSimSun")}});
    Put("fonts/simsun.ttc", collection);
    Put("fonts/txt.shx", Shx_Font());
    Put("data/fonts/gbcbig.shx", Shx_Big_Font());
    Font_Index index;
    index.Build();
    Font_Export_Files files;
    // Of six names, two are missing and are listed in the order asked. The other four give three
    // paths, because SimSun and NSimSun both come from simsun.ttc, which must be copied once.
    Find_Font_Files(index, Strings({"TXT.SHX", "SimSun.ttf", "a.shx", "nsimsun.TTF", "gbcbig.shx", "b.shx"}),
                    files);
    const std::vector<std::string> missing = {"a.shx", "b.shx"};
    EXPECT_EQ(Utf8(files.Missing_Names), missing);
    ASSERT_EQ(files.Found_Paths.GetSize(), 3);

    const CString target = Font_Export_Target(CString::FromUtf8(Path("out")));
    EXPECT_EQ(target.ToUtf8(), Path("out/Fonts"));
    std::filesystem::create_directories(Path("out/Fonts"));
    // A file of the same name is already in the target, and the copy must replace it completely.
    Put("out/Fonts/txt.shx", "an older copy");
    CStringArray failed;
    EXPECT_EQ(Copy_Font_Files(files.Found_Paths, target, failed), 3);
    EXPECT_TRUE(failed.IsEmpty());
    EXPECT_EQ(Bytes_Of(Path("out/Fonts/simsun.ttc")), collection);
    EXPECT_EQ(Bytes_Of(Path("out/Fonts/txt.shx")), Shx_Font());
    EXPECT_EQ(Bytes_Of(Path("out/Fonts/gbcbig.shx")), Shx_Big_Font());
}

TEST_F(FontExportTest, ACopyThatFailsIsNamedAndNotCounted) {
    Put("fonts/txt.shx", Shx_Font());
    Put("fonts/romans.shx", Shx_Font());
    // A folder stands where the copy of romans.shx would go, so that copy cannot be made although
    // its source is readable.
    std::filesystem::create_directories(Path("out/romans.shx"));
    CStringArray paths;
    paths.Add(CString::FromUtf8(Path("fonts/txt.shx")));
    paths.Add(CString::FromUtf8(Path("fonts/romans.shx")));
    // This source does not exist. It comes after the blocked copy, so its name among the failures
    // shows that one failure does not end the run.
    paths.Add(CString::FromUtf8(Path("fonts/gone.shx")));
    CStringArray failed;
    EXPECT_EQ(Copy_Font_Files(paths, CString::FromUtf8(Path("out")), failed), 1);
    // Failures are given as bare file names, ready for the report, and not as the full paths
    // passed in.
    const std::vector<std::string> expected = {"romans.shx", "gone.shx"};
    EXPECT_EQ(Utf8(failed), expected);
    EXPECT_EQ(Bytes_Of(Path("out/txt.shx")), Shx_Font());
}

} // namespace
