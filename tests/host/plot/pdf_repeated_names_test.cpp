// A picture a PDF page shows many times is named once in the page's resources: the repeats cairo
// writes are blanked in place, wherever cairo's writes cut the bytes, and every PDF the plot writes
// passes qpdf's check.
#include "host/plot/backends/backend.h"
#include "host/plot/backends/pdf_repeated_names.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Feeds the bytes in slices of the given length, the last one shorter where they do not divide
// evenly, and lets finish() write what the filter still holds back. The length must be above zero,
// or the loop would not move on.
std::string Filtered(const std::string& bytes, std::size_t piece) {
    host::plot::PdfRepeatedNames names;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        names.feed(std::string_view(bytes).substr(at, piece), out);
    names.finish(out);
    return out;
}

// In the first case the second "/x6 6 0 R" turns into nine spaces; with the space on either side
// of it that makes the run of eleven before /x7.
TEST(PdfRepeatedNames, RepeatsAreBlankedInPlaceWhereverTheBytesAreCut) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"repeats of one name", "<< /XObject << /x6 6 0 R /x6 6 0 R /x7 7 0 R /x6 6 0 R >> >>",
         "<< /XObject << /x6 6 0 R           /x7 7 0 R           >> >>"},
        {"names over lines", "/XObject <<\n/x6 6 0 R\n/x6 6 0 R\n>>",
         "/XObject <<\n/x6 6 0 R\n         \n>>"},
        {"each dictionary on its own", "/XObject << /x6 6 0 R >> /XObject << /x6 6 0 R >>",
         "/XObject << /x6 6 0 R >> /XObject << /x6 6 0 R >>"},
        {"no repeats", "/XObject << /x6 6 0 R /x16 16 0 R >>", "/XObject << /x6 6 0 R /x16 16 0 R >>"},
        {"other dictionaries untouched", "/Font << /f-0-0 5 0 R /f-0-0 5 0 R >>",
         "/Font << /f-0-0 5 0 R /f-0-0 5 0 R >>"},
        {"what is no entry ends the names", "/XObject << /x6 6 0 R 12 /x6 6 0 R >>",
         "/XObject << /x6 6 0 R 12 /x6 6 0 R >>"},
        {"cut off at the end", "/XObject << /x6 6 0 R /x6 6 0", "/XObject << /x6 6 0 R /x6 6 0"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        // Blanking must keep the length: a PDF finds its objects by byte offset, so a dropped byte
        // would shift everything after it.
        ASSERT_EQ(c.in.size(), c.out.size()) << c.name;
        // The lengths go from single bytes to more than the whole input, so a cut falls at every
        // place in a name or a number. For the empty input the loop runs once, and finish() alone
        // is called.
        for (std::size_t piece = 1; piece <= c.in.size() + 1; ++piece)
            EXPECT_EQ(Filtered(c.in, piece), c.out) << c.name << ", written " << piece << " bytes at a time";
    }
}

// Three copies of one picture on a page, plain and with layers: the PDF names it once.
TEST(PdfRepeatedNames, APictureShownThriceIsNamedOnceInEveryPdf) {
    plot_test::ScratchDir dir;
    auto pixels = std::make_shared<host::plot::PagePixels>();
    pixels->width = 8;
    pixels->height = 8;
    for (int k = 0; k < 64; ++k)
        pixels->argb.push_back(k % 3 == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    host::plot::Page page;
    page.widthMm = 100;
    page.heightMm = 100;
    // The three images share one pixel buffer, which makes them repeats of one picture. Each is 20
    // mm wide, so they end at 30, 60 and 90 mm, inside the 100 mm page.
    for (const double x : {10.0, 40.0, 70.0})
        page.items.push_back(host::plot::PageImage{pixels, {x, 10}, {20, 0}, {0, 20}, {}});
    for (const bool layers : {false, true}) {
        // The page is used for both passes, so the runs of an earlier pass must go first.
        page.layerRuns.clear();
        if (layers)
            page.layerRuns.push_back({0, "图片"});
        host::plot::RenderOptions options;
        options.layersAsOptionalContent = layers;
        const std::string path = dir.file(layers ? "layered.pdf" : "plain.pdf");
        const host::plot::RenderResult result = host::plot::WritePdf(page, path, options);
        ASSERT_TRUE(result.ok) << result.message;
        const plot_test::ToolRun check = plot_test::RunTool("qpdf --check '" + path + "'");
        EXPECT_EQ(check.status, 0) << check.output;
        // Looks for the complaint itself as well as the exit status, so that a failure names the
        // repeated key.
        EXPECT_EQ(check.output.find("duplicated"), std::string::npos) << check.output;
    }
}

} // namespace
