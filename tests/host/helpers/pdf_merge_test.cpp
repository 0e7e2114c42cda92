#include "host/helpers/pdf_merge.h"

#include "host/db/text/font_map.h"
#include "host/plot/backends/backend.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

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
    void TearDown() override { fs::remove_all(folder); }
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

} // namespace
