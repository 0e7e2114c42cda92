// Turning the page of a one-page PDF in place: the length kept when the page dictionary holds
// enough droppable spaces, the markers that do not count, and files left alone.

#include "host/db/dictionary.h"
#include "host/plot/backends/backend.h"
#include "plot/pdf_rotation.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/scratch_home.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A sound one-page PDF whose page dictionary is written with a space before every name.
std::string Sample_Pdf(const std::string& page_dictionary) {
    // The four bytes above 127 in the second line are the usual PDF hint that the file is binary.
    // They are also why the sample has to be written and compared as raw bytes.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // Position sets the object number: entry i becomes object i + 1, so the references 2 0 R, 3 0
    // R and 4 0 R hold only in this order. The stream length of 18 counts the drawing operators
    // and their own newline; the second newline belongs to endstream.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
        page_dictionary,
        "<< /Length 18 >>\nstream\n0 0 m 100 100 l S\n\nendstream",
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // The size before appending is the byte offset at which this object starts, as the
        // cross-reference table needs it.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Five entries, 0 to 4: object 0 is the head of the free list, and the four real objects
    // follow. Each entry must be exactly 20 bytes, including the space before its newline.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// There are 21 spaces directly before a slash here, while "/Rotate 90" needs 10 bytes and "/Rotate
// 270" needs 11. Such a space can go because the slash itself separates the tokens.
const std::string Roomy_Page = "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 595 842 ] /Contents 4 0 R "
                               "/Resources << /ProcSet [ /PDF ] >> /Group << /S /Transparency /CS /DeviceRGB "
                               "/I true /K false >> /Annots [ ] /B [ ] /Tabs /S /UserUnit 1 /Dur 0 >>";

class PdfRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = quorlin::test::New_Scratch_Folder(
            std::string("quorlin-rotate-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure here skips the test body, so no test runs on a path without a folder.
        ASSERT_FALSE(m_folder.empty());
        m_path = m_folder / "sheet.pdf";
    }
    void TearDown() override { fs::remove_all(m_folder); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // tool or the rotation opens the file.
    void Write(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    std::string Read() const { return Read_Whole_File(CString::FromUtf8(m_path.string())); }
    fs::path m_folder;
    fs::path m_path;
};

TEST_F(PdfRotationTest, EnoughSpacesKeepTheLengthAndTheFileStaysSound) {
    for (const int angle : {90, 270}) {
        const std::string original = Sample_Pdf(Roomy_Page);
        Write(original);
        std::string out;
        // The sample must pass before the turn, otherwise a failed check afterwards would say
        // nothing about the rotation.
        ASSERT_EQ(plot_test::Run_Tool("qpdf --check '" + m_path.string() + "'", out), 0) << out;
        ASSERT_TRUE(Rotate_Pdf_Pages(CString::FromUtf8(m_path.string()), angle));
        const std::string turned = Read();
        EXPECT_EQ(turned.size(), original.size());
        EXPECT_NE(
            turned.find(angle == 90 ? "<</Rotate 90/Type/Page/Parent" : "<</Rotate 270/Type/Page/Parent"),
            std::string::npos);
        // Everything after the page object is where it was.
        const std::size_t end = original.find("endobj", original.find("/Type /Page "));
        // The trailing space in the search text skips the "/Type /Pages" of object 2, so the
        // comparison starts at the endobj of object 3. Object 4, the table and startxref must not
        // shift, or the stored offsets would point to wrong bytes.
        EXPECT_EQ(turned.substr(end), original.substr(end));
        EXPECT_EQ(plot_test::Run_Tool("qpdf --check '" + m_path.string() + "'", out), 0) << out;
        plot_test::Run_Tool("pdfinfo '" + m_path.string() + "'", out);
        EXPECT_NE(out.find("Page rot:        " + std::to_string(angle)), std::string::npos) << out;
    }
}

TEST_F(PdfRotationTest, TooFewSpacesInThePageDictionaryAreNotPatched) {
    const std::string pdf = Sample_Pdf("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    // Only four spaces stand before names here, fewer than the ten bytes needed; an empty result
    // means no patch was made.
    EXPECT_TRUE(Patch_Pdf_Rotation(pdf, 90).empty());
}

// The third input has 14 spaces before names, so it is refused for the marker's position and not
// for lack of room. The fourth is 13 bytes long, shorter than the 20 that are skipped.
TEST_F(PdfRotationTest, MarkersThatDoNotCountLeaveTheFileAlone) {
    // Only the page tree node, a page name without the space, a marker in the first 20 bytes.
    for (const std::string& bytes :
         {Sample_Pdf("<< /Type /Pages /Kids [ ] /Count 0 >>"), Sample_Pdf("<< /Type/Page /Parent 2 0 R >>"),
          std::string(" /Type /Page /A /B /C /D /E /F /G /H /I /J /K /L") + std::string(40, '.'),
          std::string(" /Type /Page ")}) {
        Write(bytes);
        EXPECT_FALSE(Rotate_Pdf_Pages(CString::FromUtf8(m_path.string()), 90));
        std::ifstream in(m_path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
    }
}

TEST_F(PdfRotationTest, TheLastByteIsNeverDropped) {
    std::string bytes =
        std::string(30, '.') + " /Type /Page /A /B /C /D /E /F /G /H /I" + std::string(21, '.') + " ";
    // Eleven spaces before names cover the ten bytes of the entry, so the space that ends the file
    // must survive.
    const std::string patched = Patch_Pdf_Rotation(bytes, 90);
    ASSERT_FALSE(patched.empty());
    EXPECT_EQ(patched.back(), ' ');
    EXPECT_EQ(patched.size(), bytes.size());
}

} // namespace

// The host's own PDF writer, with layers as optional content (the default of the generated PDF
// device) and without: a portrait sheet is turned in place at the same length, the file stays
// sound, and the drawing gets no record for the PDF add-in (its road is never needed).
class OwnWriterRotationTest : public PlotBatchTest {};

TEST_F(OwnWriterRotationTest, APortraitSheetOfTheHostsWriterTurnsInPlaceLayeredOrNot) {
    host::plot::Page page;
    page.widthMm = 297;
    page.heightMm = 420;
    for (int k = 0; k < 6; ++k) {
        host::plot::PagePolyline line;
        line.points = {{10.0 + 20 * k, 10.0}, {280.0 - 20 * k, 400.0}};
        page.items.emplace_back(line);
    }
    page.layerRuns = {{0, "图框"}, {2, "轴线"}, {4, "墙体"}};
    for (const bool layered : {true, false}) {
        for (const int angle : {90, 270}) {
            SCOPED_TRACE(std::string(layered ? "layered " : "plain ") + std::to_string(angle));
            // Each of the four rounds writes the same path anew, so every turn starts from an
            // unrotated page.
            const fs::path pdf = Out("竖.pdf");
            host::plot::RenderOptions options;
            options.layersAsOptionalContent = layered;
            const host::plot::RenderResult written = host::plot::WritePdf(page, pdf.string(), options);
            ASSERT_TRUE(written.ok) << written.message;
            const auto before = fs::file_size(pdf);
            std::string out;
            EXPECT_TRUE(Rotate_Pdf_Pages(CString::FromUtf8(pdf.string()), angle));
            EXPECT_EQ(fs::file_size(pdf), before);
            EXPECT_EQ(plot_test::Run_Tool("qpdf --check '" + pdf.string() + "'", out), 0) << out;
            plot_test::Run_Tool("pdfinfo '" + pdf.string() + "'", out);
            EXPECT_NE(out.find("Page rot:        " + std::to_string(angle)), std::string::npos) << out;
            const std::string bytes = Read_Whole_File(CString::FromUtf8(pdf.string()));
            // Checked both ways: the group objects must be there with layers and absent without.
            EXPECT_EQ(bytes.find("/Type /OCG") != std::string::npos, layered) << "the layers are kept";
        }
    }
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(Db()->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(named->has(L"PDF_Rotate_Flag"));
    named->close();
}
