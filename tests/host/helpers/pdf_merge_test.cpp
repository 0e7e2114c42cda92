#include "host/helpers/pdf_merge.h"

#include "host/db/text/font_map.h"
#include "host/helpers/pooled_input.h"
#include "host/os/safe_file.h"
#include "host/plot/backends/backend.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using host::helpers::MergePage;

namespace {

const std::string kA4 = std::string(QUORLIN_FIXTURES) + "/pdf/a4.pdf";
const std::string kA3 = std::string(QUORLIN_FIXTURES) + "/pdf/a3.pdf";

class PdfMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("pdf_merge_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override {
        host::os::LimitSafeWriteSpace(std::nullopt);
        fs::remove_all(folder);
    }
    std::string Path(const char* name) const { return (folder / name).string(); }

    fs::path folder;
};

// Page widths in points, in page order.
std::vector<int> PageWidths(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<int> widths;
    for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages())
        widths.push_back(static_cast<int>(page.getMediaBox().getArrayAsRectangle().urx));
    return widths;
}

// Lines pdffonts prints for the embedded fonts (after its two heading lines).
std::vector<std::string> FontLines(const std::string& path) {
    std::vector<std::string> lines;
    if (std::FILE* pipe = ::popen(("pdffonts '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[1024];
        for (int n = 0; std::fgets(buffer, sizeof buffer, pipe) != nullptr; ++n)
            if (n >= 2)
                lines.emplace_back(buffer);
        ::pclose(pipe);
    }
    return lines;
}

// An A3 sheet: a drawing of its own (lines placed by `sheet`) and, when asked, the title block
// words every sheet of a batch shares.
host::plot::Page Sheet(int sheet, bool withWords) {
    host::plot::Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    for (int k = 0; k < 40; ++k) {
        host::plot::PagePolyline line;
        line.points = {{10.0 + k * 5, 10.0 + sheet}, {400.0 - k * 3, 280.0 - sheet}};
        page.items.emplace_back(line);
    }
    if (withWords) {
        const auto cjk = host::text::ResolveHostFont(u"*", false, false);
        const auto latin = host::text::MatchFontFile("DejaVu Sans", false, false, false);
        for (const auto& font : {cjk, latin}) {
            if (!font)
                continue;
            host::plot::PageText words;
            words.position = {250, font == cjk ? 20.0 : 30.0};
            words.emSizeMm = 5;
            words.text = u"设计 审核 批准 图号 比例 工程名称 Quorlin 1:100";
            words.font = *font;
            page.items.emplace_back(words);
        }
    }
    return page;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PdfMergeTest, JoinsPagesInOrderWithOneTitledOutlineEntryEach) {
    const std::string target = Path("merged.pdf");
    std::string error;
    ASSERT_TRUE(
        host::helpers::MergePdfPages(target, {{kA3, "图纸一"}, {kA4, "A-02+总平面"}, {kA3, "third"}}, error))
        << error;
    EXPECT_EQ(PageWidths(target), (std::vector<int>{1191, 595, 1191}));

    QPDF pdf;
    pdf.processFile(target.c_str());
    QPDFOutlineDocumentHelper outlines(pdf);
    std::vector<std::string> titles;
    for (auto& item : outlines.getTopLevelOutlines())
        titles.push_back(item.getTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"图纸一", "A-02+总平面", "third"}));
    auto second = outlines.getTopLevelOutlines().at(1).getDestPage();
    EXPECT_EQ(second.getObjGen(),
              QPDFPageDocumentHelper(pdf).getAllPages().at(1).getObjectHandle().getObjGen());
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".save-", 0), std::string::npos) << entry.path();
}

TEST_F(PdfMergeTest, BadPageLeavesTheOldTargetUntouched) {
    const std::string damaged = Path("damaged.pdf");
    std::ofstream(damaged) << "%PDF-1.4\nthis is not a PDF body";
    const std::string target = Path("merged.pdf");
    std::ofstream(target) << "old merged file";
    struct Case {
        std::string page;
        const char* reason;
    } cases[] = {{Path("missing.pdf"), "missing"}, {damaged, "damaged"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(host::helpers::MergePdfPages(target, {{kA4, "1"}, {c.page, "2"}}, error)) << c.reason;
        EXPECT_FALSE(error.empty()) << c.reason;
        EXPECT_EQ(Bytes(target), "old merged file") << c.reason;
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().rfind(".save-", 0), std::string::npos) << c.reason;
    }
}

TEST_F(PdfMergeTest, UnwritableTargetFails) {
    std::string error;
    EXPECT_FALSE(host::helpers::MergePdfPages(Path("no/such/folder/merged.pdf"), {{kA4, "1"}}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PdfMergeTest, RotationAddsToEveryPage) {
    const std::string file = Path("turned.pdf");
    std::string error;
    ASSERT_TRUE(host::helpers::MergePdfPages(file, {{kA4, "1"}, {kA3, "2"}}, error)) << error;
    const std::pair<int, int> steps[] = {{90, 90}, {270, 0}, {-90, 270}};
    for (const auto& [angle, expected] : steps) {
        ASSERT_TRUE(host::helpers::RotatePdfPages(file, angle, error)) << error;
        QPDF pdf;
        pdf.processFile(file.c_str());
        for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            const int value = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
            EXPECT_EQ(((value % 360) + 360) % 360, expected) << "after " << angle;
        }
    }
}

TEST_F(PdfMergeTest, RotatingADamagedFileChangesNothing) {
    const std::string file = Path("damaged.pdf");
    std::ofstream(file) << "not a pdf";
    std::string error;
    EXPECT_FALSE(host::helpers::RotatePdfPages(file, 90, error));
    EXPECT_EQ(Bytes(file), "not a pdf");
}

// A batch of 100 sheets that share their title block words: the merged file holds each font once,
// so it is about one font and a hundred drawings, not a hundred fonts.
TEST_F(PdfMergeTest, HundredSheetsKeepOneCopyOfEachSharedFont) {
    std::vector<MergePage> pages;
    std::uintmax_t sheets = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string path = Path(("sheet" + std::to_string(i) + ".pdf").c_str());
        const host::plot::RenderResult written = host::plot::WritePdf(Sheet(i, true), path, {});
        ASSERT_TRUE(written.ok) << written.message;
        sheets += fs::file_size(path);
        pages.push_back({path, "图纸 " + std::to_string(i + 1)});
    }
    const std::string bare = Path("bare.pdf");
    ASSERT_TRUE(host::plot::WritePdf(Sheet(0, false), bare, {}).ok);
    const std::uintmax_t drawing = fs::file_size(bare);
    const std::uintmax_t words = fs::file_size(pages[0].path) - drawing; // the fonts and the text

    const std::string target = Path("batch.pdf");
    std::string error;
    ASSERT_TRUE(host::helpers::MergePdfPages(target, pages, error)) << error;
    const std::size_t fonts = FontLines(pages[0].path).size();
    ASSERT_GE(fonts, 1u);
    EXPECT_EQ(FontLines(target).size(), fonts);
    const std::uintmax_t merged = fs::file_size(target);
    EXPECT_LT(merged, 100 * drawing + 2 * words)
        << "sheets " << sheets << ", one drawing " << drawing << ", fonts and words " << words;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".save-", 0), std::string::npos) << entry.path();
}

// A batch of 5,000 one-page sheets merges in a process that may hold only 1,024 files open: the
// sources are read a few at a time, and every page and its title arrive in order.
TEST_F(PdfMergeTest, FiveThousandSheetsMergeUnderAnOpenFileLimitOf1024) {
    constexpr int Sheets = 5000;
    std::vector<MergePage> pages;
    for (int i = 0; i < Sheets; ++i) {
        const std::string path = Path(("s" + std::to_string(i) + ".pdf").c_str());
        fs::copy_file(i % 2 == 0 ? kA4 : kA3, path);
        pages.push_back({path, "图 " + std::to_string(i + 1)});
    }
    const std::string target = Path("all.pdf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1024, 1024};
        std::string error;
        const bool merged = setrlimit(RLIMIT_NOFILE, &limit) == 0 &&
                            host::helpers::MergePdfPages(target, pages, error) &&
                            host::helpers::OpenPooledInputCount() <= host::helpers::kMaxOpenPooledInputs;
        if (!merged)
            std::fprintf(stderr, "%s\n", error.c_str());
        _exit(merged ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the merge failed under the limit";
    const std::vector<int> widths = PageWidths(target);
    ASSERT_EQ(widths.size(), static_cast<std::size_t>(Sheets));
    EXPECT_EQ(widths.front(), 595);
    EXPECT_EQ(widths[1], 1191);
    EXPECT_EQ(widths.back(), 1191);
    QPDF pdf;
    pdf.processFile(target.c_str());
    auto outline = QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines();
    ASSERT_EQ(outline.size(), static_cast<std::size_t>(Sheets));
    EXPECT_EQ(outline.back().getTitle(), "图 5000");
    EXPECT_EQ(outline.back().getDestPage().getObjGen(),
              QPDFPageDocumentHelper(pdf).getAllPages().back().getObjectHandle().getObjGen());
}

// A full disk while the merged file is written: the merge fails with the reason, and a merged file
// of an earlier run stays as it was. The disk is full by the safe write's own limit, and by a small
// tmpfs where one can be mounted here.
TEST_F(PdfMergeTest, AFullDiskFailsTheMergeAndKeepsTheOldTarget) {
    const std::string target = Path("merged.pdf");
    std::string error;
    ASSERT_TRUE(host::helpers::MergePdfPages(target, {{kA4, "1"}}, error)) << error;
    const std::string old = Bytes(target);
    host::os::LimitSafeWriteSpace(100);
    const bool merged = host::helpers::MergePdfPages(target, {{kA3, "1"}, {kA4, "2"}, {kA3, "3"}}, error);
    EXPECT_FALSE(merged);
    EXPECT_NE(error.find("磁盘已满"), std::string::npos) << error;
    EXPECT_EQ(Bytes(target), old);
    EXPECT_FALSE(host::helpers::RotatePdfPages(target, 90, error));
    host::os::LimitSafeWriteSpace(std::nullopt);
    EXPECT_EQ(Bytes(target), old);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".save-", 0), std::string::npos) << entry.path();

    fs::create_directory(folder / "disk");
    const std::string disk = Path("disk");
    const auto run = quorlin::test::RunOnSmallDisk(disk, 16 * 1024, [&] {
        const std::string small = disk + "/merged.pdf";
        std::string why;
        if (!host::helpers::MergePdfPages(small, {{kA4, "1"}}, why))
            return false;
        const std::string first = Bytes(small);
        // The rest of the disk taken by another file.
        std::ofstream(disk + "/filler") << std::string(64 * 1024, 'x');
        std::vector<MergePage> many;
        for (int i = 0; i < 200; ++i)
            many.push_back({i % 2 == 0 ? kA3 : kA4, std::to_string(i)});
        return !host::helpers::MergePdfPages(small, many, why) && why.find("磁盘已满") != std::string::npos &&
               Bytes(small) == first;
    });
    if (run == quorlin::test::SmallDiskRun::Unavailable)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(run, quorlin::test::SmallDiskRun::Passed);
}

} // namespace
