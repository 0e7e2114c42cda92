#include "host/plot/devices/plot_style_table.h"

#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace host::plot;

TEST(PlotStyleTable, MonochromeTableTurnsColouredEntitiesBlackKeepingTheirLineweight) {
    const auto loaded = LoadPlotStyleTable(plot_test::Fixture("ctb/mono.ctb"));
    ASSERT_TRUE(loaded.table) << loaded.error;
    const PlotStyleTable& table = *loaded.table;
    EXPECT_EQ(table.styles[0].policy(), ColorPolicy::Monochrome);
    for (EntityPen pen : {EntityPen{1, 0, 0.35}, EntityPen{5, 0, 0.35}, EntityPen{0, 0xFF8000, 0.35}}) {
        const PlotPen out = ApplyPlotStyle(table, pen);
        EXPECT_EQ(out.rgb, 0x000000u) << pen.aci;
        EXPECT_DOUBLE_EQ(out.lineweightMm, 0.35);
    }
    EXPECT_EQ(table.customLineweights.size(), 11u);
}

TEST(PlotStyleTable, CompressedTableAppliesFixedGrayscaleScreenedAndObjectStyles) {
    const auto loaded = LoadPlotStyleTable(plot_test::Fixture("ctb/mixed.ctb"));
    ASSERT_TRUE(loaded.table) << loaded.error;
    const PlotStyleTable& table = *loaded.table;
    struct Case {
        EntityPen pen;
        std::uint32_t rgb;
        double lineweightMm;
        ColorPolicy policy;
    };
    const Case cases[] = {
        // Style 1: fixed blue, lineweight value 7 = entry 6 = 0.30 mm.
        {{1, 0, 0.18}, 0x0000FF, 0.30, ColorPolicy::FixedColor},
        // Style 2: yellow (255,255,0) in grey: 0.299*255 + 0.587*255 = 226.
        {{2, 0, 0.18}, 0xE2E2E2, 0.18, ColorPolicy::Grayscale},
        // Style 3: green (0,255,0) screened to 50 %.
        {{3, 0, 0.18}, 0x80FF80, 0.18, ColorPolicy::ObjectColor},
        // Object colour; index 7 plots black.
        {{7, 0, 0.5}, 0x000000, 0.5, ColorPolicy::ObjectColor},
        {{5, 0, 0.0}, 0x0000FF, 0.0, ColorPolicy::ObjectColor},
        // A true colour keeps its colour under an object-colour style.
        {{0, 0x123456, 0.25}, 0x123456, 0.25, ColorPolicy::ObjectColor},
        // A true colour nearest to red takes style 1.
        {{0, 0xFE0101, 0.25}, 0x0000FF, 0.30, ColorPolicy::FixedColor},
    };
    for (const Case& c : cases) {
        const PlotPen out = ApplyPlotStyle(table, c.pen);
        EXPECT_EQ(out.rgb, c.rgb) << c.pen.aci << " " << std::hex << c.pen.trueColorRgb;
        EXPECT_DOUBLE_EQ(out.lineweightMm, c.lineweightMm) << c.pen.aci;
        EXPECT_EQ(StyleForEntity(table, c.pen).policy(), c.policy) << c.pen.aci;
    }
    const auto wide = LoadPlotStyleTable(plot_test::Fixture("ctb/mixed_64.ctb"));
    ASSERT_TRUE(wide.table);
    EXPECT_EQ(wide.table->styles[0].fixedRgb(), 0x0000FFu);
}

TEST(PlotStyleTable, AbsurdValuesFallBackToTheObjectsSettings) {
    const auto loaded = LoadPlotStyleTable(plot_test::Fixture("damaged/absurd_values.ctb"));
    ASSERT_TRUE(loaded.table) << loaded.error;
    const PlotStyleTable& table = *loaded.table;
    EXPECT_EQ(table.scaleFactor, 1.0);
    // Style 1: a colour word out of range, screen and lineweight out of range.
    EXPECT_TRUE(table.styles[0].usesObjectColor());
    EXPECT_EQ(table.styles[0].screen, 100);
    EXPECT_EQ(ApplyPlotStyle(table, {1, 0, 0.4}).lineweightMm, 0.4);
    // Style 2 is fixed black, half screened, lineweight entry 2 (0.1 mm).
    const PlotPen second = ApplyPlotStyle(table, {2, 0, 0.4});
    EXPECT_EQ(second.rgb, 0x808080u);
    EXPECT_DOUBLE_EQ(second.lineweightMm, 0.1);
    // Only sane custom lineweights are kept: 0.0, (1e308 dropped), 0.1.
    ASSERT_EQ(table.customLineweights.size(), 3u);
    EXPECT_EQ(table.customLineweights[1], 0.0);
    // Styles the file does not give keep their default names.
    EXPECT_EQ(table.styles[254].name, u"Color_255");
}

TEST(PlotStyleTable, FilesThatAreNotTablesAreRefused) {
    EXPECT_FALSE(LoadPlotStyleTable(plot_test::Fixture("pc3/Z_PDF.pc3")).table);
    EXPECT_FALSE(LoadPlotStyleTable(plot_test::Fixture("damaged/bad_stream.ctb")).table);
    const auto noStyles = ParsePlotStyleTable("PIAFILEVERSION_2.0,CTBVER1\ndescription=\"x\n");
    EXPECT_FALSE(noStyles.table);
    EXPECT_NE(noStyles.error.find("plot_style"), std::string::npos);
}

TEST(PlotStyleTable, AKeptTableIsReadOnceAndAgainWhenItsFileChanged) {
    namespace fs = std::filesystem;
    plot_test::ScratchDir dir;
    const std::string path = dir.file("table.ctb");
    fs::copy_file(plot_test::Fixture("ctb/mono.ctb"), path);
    const auto first = LoadKeptPlotStyleTable(path);
    ASSERT_TRUE(first.table) << first.error;
    EXPECT_EQ(first.table->styles[0].policy(), ColorPolicy::Monochrome);
    EXPECT_EQ(LoadKeptPlotStyleTable(path).table, first.table);

    // Another table written over it (between two runs of a batch): read again.
    const auto written = fs::last_write_time(path);
    fs::copy_file(plot_test::Fixture("ctb/mixed.ctb"), path, fs::copy_options::overwrite_existing);
    fs::last_write_time(path, written + std::chrono::seconds(1));
    const auto second = LoadKeptPlotStyleTable(path);
    ASSERT_TRUE(second.table) << second.error;
    EXPECT_NE(second.table, first.table);
    EXPECT_EQ(second.table->styles[0].policy(), ColorPolicy::FixedColor);

    // A file that no longer reads is refused, not answered from before.
    std::ofstream(path, std::ios::trunc) << "damaged";
    const auto damaged = LoadKeptPlotStyleTable(path);
    EXPECT_FALSE(damaged.table);
    EXPECT_FALSE(damaged.error.empty());
    fs::remove(path);
    EXPECT_FALSE(LoadKeptPlotStyleTable(path).table);
}
