#include "host/plot/devices/device_list.h"
#include "host/plot/devices/plotter_config.h"

#include "plot_test_support.h"

#include <gtest/gtest.h>

using namespace host::plot;

TEST(PlotterConfig, EachKindIsReadFromItsConfiguration) {
    struct Case {
        const char* file;
        OutputKind kind;
        bool fileOnly;
        const char* modelPath;
        const char* driverPath;
        std::uint32_t background;
        bool transparent;
    };
    const Case cases[] = {
        {"Z_PDF.pc3", OutputKind::Pdf, true, "/plotters/打印/Z_PDF.pmp", "/drv/pdfplot25.hdi", 0xFFFFFF,
         false},
        {"Z_DWF.pc3", OutputKind::Dwf, true, "/plotters/Z_DWF.pmp", "/drv/dwfplot25.hdi", 0xFFFFFF, false},
        // 8405024 = 0x804020: red 0x20, green 0x40, blue 0x80.
        {"Z_JPG.pc3", OutputKind::Jpg, true, "/plotters/Z_JPG.pmp", "/drv/raster25.hdi", 0x204080, false},
        {"Z_PNG.pc3", OutputKind::Png, true, "/plotters/Z_PNG.pmp", "/drv/raster25.hdi", 0xFFFFFF, true},
        {"Z_PLT.pc3", OutputKind::Plt, false, "/plotters/Z_PLT.pmp", "/drv/hpgl250.hdi", 0xFFFFFF, false},
        {"Z_EPS.pc3", OutputKind::Eps, false, "/plotters/Z_EPS.pmp", "/drv/ps25.hdi", 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadPlotterConfig(plot_test::Fixture(std::string("pc3/") + c.file));
        ASSERT_TRUE(loaded.config) << c.file << ": " << loaded.error;
        const PlotterConfig& config = *loaded.config;
        EXPECT_EQ(config.kind, c.kind) << c.file;
        EXPECT_EQ(config.fileOnly, c.fileOnly) << c.file;
        EXPECT_EQ(config.modelPath, c.modelPath) << c.file;
        EXPECT_EQ(config.driverPath, c.driverPath) << c.file;
        EXPECT_EQ(config.backgroundRgb(), c.background) << c.file;
        EXPECT_EQ(config.transparentBackground(), c.transparent) << c.file;
        EXPECT_TRUE(config.truetypeAsText) << c.file;
        EXPECT_TRUE(config.plotToFile) << c.file;
        EXPECT_EQ(config.resolutionX, 600.0) << c.file;
    }
}

TEST(PlotterConfig, PdfSettingsThatChangeTheOutputAreRead) {
    const auto loaded = LoadPlotterConfig(plot_test::Fixture("pc3/Z_PDF.pc3"));
    ASSERT_TRUE(loaded.config);
    const PlotterConfig& config = *loaded.config;
    EXPECT_EQ(config.canonicalModelName, "pdf");
    EXPECT_EQ(config.localizedModelName, u"DWG To PDF");
    EXPECT_EQ(config.custom.size(), 14u);
    EXPECT_FALSE(config.textAsGeometry());
    EXPECT_TRUE(config.includeLayers());
    EXPECT_EQ(config.customNumber("Hardcopy_Resolution"), 1200.0);
    EXPECT_EQ(config.customBool("View_New_File"), false);
    EXPECT_TRUE(config.linesOverwrite);
}

TEST(PlotterConfig, DefaultMediumCarriesTheAnsiNameAndFullPrintableArea) {
    const auto loaded = LoadPlotterConfig(plot_test::Fixture("pc3/Z_PDF.pc3"));
    ASSERT_TRUE(loaded.config && loaded.config->defaultMedium);
    const Medium& m = *loaded.config->defaultMedium;
    EXPECT_EQ(m.canonicalName, u"UserDefinedMetric (594.00 x 420.00毫米)");
    EXPECT_EQ(m.width, 594.0);
    EXPECT_EQ(m.height, 420.0);
    EXPECT_EQ(m.printableUrx, 594.0);
    EXPECT_EQ(m.printableUry, 420.0);
}

TEST(PlotterConfig, UnknownModelLoadsWithoutAKindAndAMissingMetaIsRefused) {
    const auto unknown =
        ParsePlotterConfig("PIAFILEVERSION_2.0,PC3VER1\nmeta{\ncanonical_model_name=\"LaserJet\n}\n");
    ASSERT_TRUE(unknown.config);
    EXPECT_FALSE(unknown.config->kind);
    const auto noMeta = ParsePlotterConfig("PIAFILEVERSION_2.0,PC3VER1\nio{\nplot_to_file=TRUE\n}\n");
    EXPECT_FALSE(noMeta.config);
    EXPECT_NE(noMeta.error.find("meta"), std::string::npos);
}

TEST(OutputKindNames, ModelNamesMapToKindsAndExtensions) {
    EXPECT_EQ(OutputKindFromModelName("PDF"), OutputKind::Pdf);
    EXPECT_EQ(OutputKindFromModelName("dwf6_eplot_for_plotting"), OutputKind::Dwf);
    EXPECT_FALSE(OutputKindFromModelName("pdf2"));
    EXPECT_EQ(OutputKindExtension(OutputKind::Plt), ".plt");
    EXPECT_EQ(OutputKindExtension(OutputKind::Jpg), ".jpg");
}
