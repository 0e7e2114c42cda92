// Layers as optional content: the frontend notes each item's layer, and the PDF backend puts each
// layer into an optional-content group named after it.
#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/layer_table.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/plot_stamp.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <filesystem>
#include <memory>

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
    EXPECT_FALSE(std::filesystem::exists(path + ".layer0.part"));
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
