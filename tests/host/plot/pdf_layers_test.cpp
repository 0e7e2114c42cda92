// Layers as optional content: the frontend notes each item's layer, and the PDF backend marks each
// run of items with its layer's optional-content group, painting the runs in drawing order.
#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/plot_stamp.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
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

} // namespace
