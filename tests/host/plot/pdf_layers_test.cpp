// Layers as optional content: the frontend notes each item's layer, and the PDF backend marks each
// run of items with its layer's optional-content group, painting the runs in drawing order.
#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/text/font_map.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/plot_stamp.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

namespace {

class PdfLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(mDb.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        for (const ACHAR* name : {L"框线", L"Notes"}) {
            auto* layer = new AcDbLayerTableRecord();
            layer->setName(name);
            AcDbObjectId id;
            ASSERT_EQ(layers->add(id, layer), Acad::eOk);
            layer->close();
            mLayers.push_back(id);
        }
        layers->close();
    }

    void line(double y, AcDbObjectId layer) {
        auto* entity = new AcDbLine({10, y, 0}, {90, y, 0});
        if (!layer.isNull())
            entity->setLayer(layer);
        plot_test::AppendToModel(mDb, entity);
    }

    host::plot::Page draw() { return plot_test::DrawModelOn100MmPage(mDb); }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
    std::vector<AcDbObjectId> mLayers;
};

std::vector<std::string> GroupNames(const std::string& path, bool& hasOptionalContent) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle properties = pdf.getRoot().getKey("/OCProperties");
    hasOptionalContent = properties.isDictionary();
    std::vector<std::string> names;
    if (hasOptionalContent) {
        for (QPDFObjectHandle& group : properties.getKey("/OCGs").getArrayAsVector())
            names.push_back(group.getKey("/Name").getUTF8Value());
    }
    return names;
}

TEST_F(PdfLayersTest, EachLayerBecomesAnOptionalContentGroupInFirstDrawnOrder) {
    line(20, mLayers[1]);
    line(40, mLayers[0]);
    line(60, mLayers[1]);
    line(80, AcDbObjectId());
    host::plot::Page page = draw();
    host::plot::AddPlotStamp(page, {0, 0, 100, 100}, u"stamp");

    const std::string path = mHome.file("layers.pdf");
    host::plot::RenderOptions options;
    options.layersAsOptionalContent = true;
    const host::plot::RenderResult result = host::plot::WritePdf(page, path, options);
    ASSERT_TRUE(result.ok) << result.message;
    bool layered = false;
    EXPECT_EQ(GroupNames(path, layered), (std::vector<std::string>{"Notes", "框线", "0"}));
    EXPECT_TRUE(layered);
    EXPECT_EQ(plot_test::RunTool("qpdf --check '" + path + "'").status, 0);

    // Every layer is drawn: a vertical cut through the page finds ink at each line.
    const std::string base = mHome.file("layers");
    ASSERT_EQ(plot_test::RunTool("pdftoppm -r 127 -gray -singlefile '" + path + "' '" + base + "'").status,
              0);
    const std::string pgm = plot_test::ReadBytes(base + ".pgm");
    int width = 0, height = 0, max = 0, offset = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &max, &offset), 3);
    const auto inkAt = [&](double yMm) {
        const int column = width / 2; // 5 pixels per millimetre at 127 dpi
        const int row = static_cast<int>((100 - yMm) * 5);
        for (int r = row - 1; r <= row + 1; ++r) {
            const size_t at = static_cast<size_t>(offset + 1 + r * width + column);
            if (at < pgm.size() && static_cast<unsigned char>(pgm[at]) < 128)
                return true;
        }
        return false;
    };
    for (double y : {20.0, 40.0, 60.0, 80.0})
        EXPECT_TRUE(inkAt(y)) << y;
    EXPECT_FALSE(inkAt(50));
}

// A red square, a blue square over it on another layer, a small red square over that on the first
// layer again: the centre stays red, as in the drawing. Texts on both layers share one embedded
// subset per font.
TEST_F(PdfLayersTest, OverlapsAcrossLayersKeepTheDrawingOrderAndFontsAreEmbeddedOnce) {
    const auto square = [&](double half, Adesk::Int16 color, AcDbObjectId layer) {
        auto* solid = new AcDbSolid({50 - half, 50 - half, 0}, {50 + half, 50 - half, 0},
                                    {50 - half, 50 + half, 0}, {50 + half, 50 + half, 0});
        solid->setColorIndex(color);
        solid->setLayer(layer);
        plot_test::AppendToModel(mDb, solid);
    };
    const auto text = [&](double y, const ACHAR* words, AcDbObjectId layer) {
        auto* entity = new AcDbText({5, y, 0}, words, AcDbObjectId(), 4, 0);
        entity->setLayer(layer);
        plot_test::AppendToModel(mDb, entity);
    };
    square(40, 1, mLayers[0]);
    text(95, L"图框 A1", mLayers[1]);
    square(25, 5, mLayers[1]);
    text(3, L"图框 B2", mLayers[0]);
    square(10, 1, mLayers[0]);
    text(88, L"说明 C3", mLayers[1]);

    const std::string path = mHome.file("squares.pdf");
    host::plot::RenderOptions options;
    options.layersAsOptionalContent = true;
    const host::plot::RenderResult result = host::plot::WritePdf(draw(), path, options);
    ASSERT_TRUE(result.ok) << result.message;
    bool layered = false;
    EXPECT_EQ(GroupNames(path, layered), (std::vector<std::string>{"框线", "Notes"}));
    EXPECT_EQ(plot_test::RunTool("qpdf --check '" + path + "'").status, 0);

    // The centre pixel (and one halfway out in the blue ring) at 127 dpi: 5 pixels a millimetre.
    const std::string base = mHome.file("squares");
    ASSERT_EQ(plot_test::RunTool("pdftoppm -r 127 -singlefile '" + path + "' '" + base + "'").status, 0);
    const std::string ppm = plot_test::ReadBytes(base + ".ppm");
    int width = 0, height = 0, max = 0, offset = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &offset), 3);
    const auto rgb = [&](double xMm, double yMm) {
        const size_t at = static_cast<size_t>(offset + 1) +
                          3 * (static_cast<size_t>((100 - yMm) * 5) * width + static_cast<size_t>(xMm * 5));
        return std::array<int, 3>{static_cast<unsigned char>(ppm.at(at)),
                                  static_cast<unsigned char>(ppm.at(at + 1)),
                                  static_cast<unsigned char>(ppm.at(at + 2))};
    };
    EXPECT_EQ(rgb(50, 50), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(50, 32), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(rgb(50, 15), (std::array<int, 3>{255, 0, 0}));

    // pdffonts: a title line, a rule, then one line per embedded font; no font twice.
    const plot_test::ToolRun fonts = plot_test::RunTool("pdffonts '" + path + "'");
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    std::vector<std::string> names;
    std::istringstream lines(fonts.output);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line))
        if (!line.empty())
            names.push_back(line.substr(0, line.find(' ')));
    EXPECT_FALSE(names.empty()) << fonts.output;
    std::vector<std::string> unique = names;
    std::ranges::sort(unique);
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), names.size()) << fonts.output;
}

TEST_F(PdfLayersTest, WithoutTheOptionThePdfHasNoGroups) {
    line(20, mLayers[0]);
    const std::string path = mHome.file("plain.pdf");
    ASSERT_TRUE(host::plot::WritePdf(draw(), path, {}).ok);
    bool layered = true;
    EXPECT_TRUE(GroupNames(path, layered).empty());
    EXPECT_FALSE(layered);
}

// A page of every kind of item, its layers taking turns: lines of several widths and colours (a
// closed one, a dot, a half-transparent one, one with a point at infinity that is left out),
// areas (with a hole, winding, half-transparent), texts (turned, slanted) and a picture.
host::plot::Page EveryKindOfItem() {
    using namespace host::plot;
    Page page;
    page.widthMm = 120;
    page.heightMm = 90;
    const auto font = host::text::MatchFontFile("Noto Sans CJK SC", false, false, true);
    const auto text = [&](PagePoint at, double size, double rotation, double oblique, std::u16string words,
                          PageRgb color) {
        PageText run;
        run.position = at;
        run.emSizeMm = size;
        run.rotation = rotation;
        run.oblique = oblique;
        run.text = std::move(words);
        run.color = color;
        if (font)
            run.font = *font;
        page.items.emplace_back(run);
    };
    page.layerRuns.push_back({page.items.size(), "墙"});
    page.items.emplace_back(PagePolyline{{{5, 5}, {115, 5}, {115, 85}, {5, 85}}, true, 0.7, 0x000000});
    page.items.emplace_back(PagePolyline{{{10.3, 20.1}, {60.7, 70.9}}, false, 0, 0x000000});
    page.items.emplace_back(PagePolyline{{{12.1, 70.2}, {62.9, 19.3}, {80.05, 40.5}}, false, 0, 0x000000});
    page.layerRuns.push_back({page.items.size(), "填充"});
    page.items.emplace_back(
        PageFill{{{{20, 20}, {50, 20}, {50, 50}, {20, 50}}, {{30, 30}, {40, 30}, {40, 40}, {30, 40}}},
                 0x00A0FF,
                 host::plot::kOpaque,
                 true});
    page.items.emplace_back(PageFill{{{{60, 20}, {90, 20}, {90, 50}}, {{70, 25}, {85, 25}, {85, 45}}},
                                     0x20C040,
                                     host::plot::kOpaque,
                                     false});
    text({15, 60}, 6, 0, 0, u"图框 A1", 0x000000);
    page.layerRuns.push_back({page.items.size(), "墙"});
    page.items.emplace_back(PagePolyline{{{30, 10}, {100, 80}}, false, 2.5, 0xFF0000, 128});
    page.items.emplace_back(PagePolyline{{{95, 15}, {95, 15}}, false, 3, 0x0000FF});
    page.items.emplace_back(
        PagePolyline{{{95, 20}, {std::numeric_limits<double>::infinity(), 20}}, false, 1, 0});
    page.items.emplace_back(PageFill{{{{55, 55}, {110, 55}, {110, 80}, {55, 80}}}, 0x8000FF, 100, true});
    page.layerRuns.push_back({page.items.size(), "文字"});
    text({60, 65}, 5, 0.3, 0.26, u"说明：墙厚 240", 0xC00000);
    PageImage picture;
    picture.pixels = std::make_shared<const host::plot::PagePixels>(
        host::plot::PagePixels{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000}});
    picture.origin = {100, 60};
    picture.u = {12, 0};
    picture.v = {0, 12};
    page.items.emplace_back(picture);
    page.items.emplace_back(PagePolyline{{{8, 82}, {40, 82}}, false, 0.35, 0x808000});
    // Texts that cannot be drawn (no font, no place) draw nothing, on a layer of their own too.
    page.layerRuns.push_back({page.items.size(), "空"});
    PageText lost;
    lost.position = {50, 10};
    lost.emSizeMm = 3;
    lost.text = u"无字体";
    page.items.emplace_back(lost);
    page.items.emplace_back(PagePolyline{{{8, 12}, {40, 12}}, false, 0.35, 0x808000});
    text({std::numeric_limits<double>::quiet_NaN(), 10}, 3, 0, 0, u"无处", 0);
    return page;
}

// The layered file draws its lines and areas itself and has cairo draw only its texts and
// pictures: the page must look as cairo's own drawing of the whole page, pixel for pixel.
TEST_F(PdfLayersTest, TheLayeredPageLooksAsThePlainPagePixelForPixel) {
    const host::plot::Page page = EveryKindOfItem();
    ASSERT_FALSE(std::get<host::plot::PageText>(page.items[5]).font.path.empty())
        << "Noto Sans CJK SC is not installed";
    host::plot::RenderOptions layered;
    layered.layersAsOptionalContent = true;
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "texts as outlines" : "texts in fonts");
        layered.textAsGeometry = outlines;
        host::plot::RenderOptions plain;
        plain.textAsGeometry = outlines;
        ASSERT_TRUE(host::plot::WritePdf(page, mHome.file("layered.pdf"), layered).ok);
        ASSERT_TRUE(host::plot::WritePdf(page, mHome.file("plain.pdf"), plain).ok);
        EXPECT_EQ(plot_test::RunTool("qpdf --check '" + mHome.file("layered.pdf") + "'").status, 0);
        bool hasGroups = false;
        EXPECT_EQ(GroupNames(mHome.file("layered.pdf"), hasGroups),
                  (std::vector<std::string>{"墙", "填充", "文字", "空"}));
        for (const char* name : {"layered", "plain"})
            ASSERT_EQ(plot_test::RunTool("pdftoppm -r 150 -singlefile '" +
                                         mHome.file(std::string(name) + ".pdf") + "' '" + mHome.file(name) +
                                         "'")
                          .status,
                      0);
        const std::string pixels = plot_test::ReadBytes(mHome.file("layered.ppm"));
        EXPECT_GT(pixels.size(), 1000u);
        EXPECT_TRUE(pixels == plot_test::ReadBytes(mHome.file("plain.ppm")));
        const std::string words =
            plot_test::RunTool("pdftotext '" + mHome.file("layered.pdf") + "' -").output;
        EXPECT_EQ(words.find("图框") != std::string::npos, !outlines) << words;
        EXPECT_EQ(words.find("说明") != std::string::npos, !outlines) << words;
    }
}

// A viewer that turns a layer off hides its lines, areas and texts, and nothing else.
TEST_F(PdfLayersTest, AHiddenLayerHidesItsLinesAreasAndTexts) {
    using namespace host::plot;
    Page page;
    page.widthMm = 100;
    page.heightMm = 100;
    const auto font = host::text::MatchFontFile("Noto Sans CJK SC", false, false, true);
    ASSERT_TRUE(font) << "Noto Sans CJK SC is not installed";
    PageText words;
    words.position = {10, 70};
    words.emSizeMm = 15;
    words.text = u"图框图框";
    words.font = *font;
    page.layerRuns = {{0, "线"}, {1, "文字"}, {2, "线"}};
    page.items.emplace_back(PagePolyline{{{10, 20}, {90, 20}}, false, 2, 0});
    page.items.emplace_back(words);
    page.items.emplace_back(PageFill{{{{10, 40}, {90, 40}, {90, 50}, {10, 50}}}, 0, kOpaque, true});
    RenderOptions options;
    options.layersAsOptionalContent = true;
    ASSERT_TRUE(WritePdf(page, mHome.file("shown.pdf"), options).ok);

    // Ink in a band of the page (mm from the bottom), rendered with the layer `hidden` off.
    // qpdf keeps the file names it is given: they must outlive the QPDF and QPDFWriter objects.
    const std::string shown = mHome.file("shown.pdf");
    const std::string hiddenPdf = mHome.file("hidden.pdf");
    const auto inkWith = [&](const std::string& hidden, double fromMm, double toMm) {
        QPDF pdf;
        pdf.processFile(shown.c_str());
        QPDFObjectHandle config = pdf.getRoot().getKey("/OCProperties").getKey("/D");
        QPDFObjectHandle off = QPDFObjectHandle::newArray();
        QPDFObjectHandle on = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle group :
             pdf.getRoot().getKey("/OCProperties").getKey("/OCGs").getArrayAsVector())
            (group.getKey("/Name").getUTF8Value() == hidden ? off : on).appendItem(group);
        config.replaceKey("/ON", on);
        config.replaceKey("/OFF", off);
        QPDFWriter writer(pdf, hiddenPdf.c_str());
        writer.write();
        EXPECT_EQ(plot_test::RunTool("pdftoppm -r 127 -gray -singlefile '" + hiddenPdf + "' '" +
                                     mHome.file("hidden") + "'")
                      .status,
                  0);
        const std::string pgm = plot_test::ReadBytes(mHome.file("hidden.pgm"));
        int width = 0, height = 0, max = 0, offset = 0;
        EXPECT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &max, &offset), 3);
        int ink = 0;
        for (int row = static_cast<int>((100 - toMm) * 5); row < static_cast<int>((100 - fromMm) * 5); ++row)
            for (int column = 0; column < width; ++column)
                ink += static_cast<unsigned char>(
                           pgm.at(static_cast<std::size_t>(offset + 1 + row * width + column))) < 128;
        return ink;
    };
    // The line (y 20), the area (y 40 to 50) and the text (y 70 up).
    EXPECT_GT(inkWith("", 15, 25), 0);
    EXPECT_GT(inkWith("", 38, 52), 0);
    EXPECT_GT(inkWith("", 68, 90), 0);
    EXPECT_EQ(inkWith("线", 15, 25), 0);
    EXPECT_EQ(inkWith("线", 38, 52), 0);
    EXPECT_GT(inkWith("线", 68, 90), 0);
    EXPECT_GT(inkWith("文字", 15, 25), 0);
    EXPECT_GT(inkWith("文字", 38, 52), 0);
    EXPECT_EQ(inkWith("文字", 68, 90), 0);
}

} // namespace
