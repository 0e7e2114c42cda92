#include "host/helpers/pdf_merge.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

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
        folder = fs::temp_directory_path() / ("pdf_merge_" + std::to_string(::getpid()) + "_" +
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

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PdfMergeTest, JoinsPagesInOrderWithOneTitledOutlineEntryEach) {
    const std::string target = Path("merged.pdf");
    std::string error;
    ASSERT_TRUE(host::helpers::MergePdfPages(
        target, {{kA3, "图纸一"}, {kA4, "A-02+总平面"}, {kA3, "third"}}, error))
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
    EXPECT_EQ(second.getObjGen(), QPDFPageDocumentHelper(pdf).getAllPages().at(1).getObjectHandle().getObjGen());
    EXPECT_FALSE(fs::exists(target + ".part"));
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
        EXPECT_FALSE(fs::exists(target + ".part")) << c.reason;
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

} // namespace
