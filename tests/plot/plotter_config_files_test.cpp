// The generated plotter configurations and media files: bytes against the golden files, the
// examples of the layout rules, and the host's own readers loading each file.

#include "host/plot/devices/media.h"
#include "host/plot/devices/pia_file.h"
#include "host/plot/devices/plotter_config.h"
#include "plot/plotter_config_files.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Generates plotter configuration (pc3) and media (pmp) text for output kinds 0 to 5 and compares
// it with golden files, the host's parsers and expected fragments. The generators take part of
// their input from globals, so the fixture sets g_BPlot_Config, g_Host_Version and the active
// Dwg_Plot_Setting before each test, and a test then changes just the values its case needs. The
// last two tests go through Write_Pc3 and Write_Pmp to check refused writes and their messages.
std::string Golden(const std::string& name) {
    std::ifstream in(std::string(QUORLIN_PLOT_GOLDEN) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the golden file instead of comparing when QUORLIN_UPDATE_GOLDEN is set.
void Expect_Golden(const std::string& name, const std::string& bytes) {
    if (std::getenv("QUORLIN_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(std::string(QUORLIN_PLOT_GOLDEN) + "/" + name, std::ios::binary) << bytes;
        return;
    }
    // A golden file that cannot be opened arrives here as an empty string and fails the
    // comparison.
    EXPECT_EQ(Golden(name), bytes) << name;
}

// Holds the settings at known values so that the generated bytes do not depend on the machine or
// on the test that ran before. The active setting points at the fixture's own m_options, so a test
// changes the output by writing to that member, and TearDown clears the pointer before the member
// is destroyed.
class PlotterConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved_version = g_Host_Version;
        // These fields are set again before each test rather than put back afterwards, so a
        // resolution step lowered by one test does not reach the next.
        g_BPlot_Config.Raster_Dpi = 200;
        g_BPlot_Config.Vector_Dpi_Step = 43;
        g_BPlot_Config.Raster_Dpi_Step = 10;
        g_BPlot_Config.Pdf_Text_As_Graphics = 0;
        g_BPlot_Config.Pdf_Lines_Overwrite = 1;
        g_BPlot_Config.Pdf_Layer_Info = 1;
        g_Host_Version = 25.1;
        m_options = Dwg_Plot_Setting();
        g_Active_Dwg_Plot_Setting = &m_options;
    }
    void TearDown() override {
        g_Active_Dwg_Plot_Setting = nullptr;
        g_Host_Version = m_saved_version;
    }
    // The order counts: the golden media files and the indexes checked on the parsed media list
    // both depend on A4 coming before A3.
    std::vector<Config_Paper> A4_A3() const {
        return {{297, 210, CString(L"ZK_A4")}, {420, 297, CString(L"ZK_A3")}};
    }

    Dwg_Plot_Setting m_options;
    double m_saved_version = 0;
};

// Both arrays are indexed by output kind and must stay in the same order. JPG and PNG, kinds 2 and
// 3, share the raster driver.
const char* const Kind_Names[] = {"PDF", "DWF", "JPG", "PNG", "PLT", "EPS"};
const wchar_t* const Drivers[] = {L"/drv/pdfplot25.hdi", L"/drv/dwfplot25.hdi", L"/drv/raster25.hdi",
                                  L"/drv/raster25.hdi",  L"/drv/hpgl250.hdi",   L"/drv/ps25.hdi"};

TEST_F(PlotterConfigTest, EveryKindMatchesItsGoldenFilesAndTheHostLoadsThem) {
    for (int kind = 0; kind <= 5; ++kind) {
        m_options.Output_Format = kind;
        const CString base = Generated_Config_Base(kind);
        const CString pmp_path = CString(L"/desc/") + base + CString(L".pmp");
        const std::string pc3 = Pc3_Text(kind, pmp_path, CString(Drivers[kind]));
        const std::string pmp = Pmp_Text(kind, A4_A3(), pmp_path, CString(Drivers[kind]));
        Expect_Golden(std::string("Z_") + Kind_Names[kind] + ".pc3", pc3);
        Expect_Golden(std::string("Z_") + Kind_Names[kind] + ".pmp", pmp);

        const auto config = host::plot::ParsePlotterConfig(pc3);
        ASSERT_TRUE(config.config.has_value()) << Kind_Names[kind] << ": " << config.error;
        // The configuration names its media file by path, so the path given to Pc3_Text has to
        // come back unchanged from the parser.
        EXPECT_EQ(config.config->modelPath, pmp_path.ToUtf8());
        EXPECT_TRUE(config.config->kind.has_value()) << Kind_Names[kind];
        const auto parsed = host::plot::ParsePiaFile(pmp, "PC3VER1");
        ASSERT_TRUE(parsed.file.has_value()) << parsed.error;
        const auto media = host::plot::MediaFromMediaFile(*parsed.file, kind == 2 || kind == 3);
        ASSERT_TRUE(media.media.has_value()) << media.error;
        // Two papers, each followed by its turned form, make four: ZK_A4, ZK_A4T, ZK_A3, ZK_A3T.
        ASSERT_EQ(media.media->size(), 4u) << Kind_Names[kind];
        EXPECT_EQ(CString((*media.media)[0].localizedName), CString(L"ZK_A4"));
        EXPECT_EQ(CString((*media.media)[1].localizedName), CString(L"ZK_A4T"));
        EXPECT_EQ(CString((*media.media)[3].localizedName), CString(L"ZK_A3T"));
    }
}

TEST_F(PlotterConfigTest, MarginsGrowOrShrinkThePrintableArea) {
    struct Case {
        int margin;
        const char* description;
    };
    // A margin of 5 enlarges the sheet to 430 x 307 and keeps the full 420 x 297 printable, 124740
    // in area. A margin of -5 keeps the sheet and shrinks the printable part to 410 x 287, which
    // is 117670.
    for (const Case& c : {Case{5, "P_430.00W_x_307.00H_-_(5.00,_5.00)_x_(425.00,_302.00)_=124740.00_MM"},
                          Case{-5, "P_420.00W_x_297.00H_-_(5.00,_5.00)_x_(415.00,_292.00)_=117670.00_MM"}}) {
        m_options.Margin_Mm = c.margin;
        const std::string pmp = Pmp_Text(0, {{420, 297, CString(L"ZK_A3")}}, CString(L"/d/Z_PDF.pmp"),
                                         CString(L"/drv/pdfplot25.hdi"));
        // In these texts a string opens with a quote and ends at the line break, so the fragments
        // searched for have no closing quote.
        EXPECT_NE(pmp.find(std::string("name=\"") + c.description + "\n"), std::string::npos) << c.margin;
    }
    // The loop leaves the margin at -5, so it is set again before the enlarged sheet name is
    // checked.
    m_options.Margin_Mm = 5;
    EXPECT_NE(Pmp_Text(0, {{420, 297, CString(L"ZK_A3")}}, CString(L"/d/Z_PDF.pmp"), CString(L"/drv/x.hdi"))
                  .find("name=\"P_(430.00_x_307.00_MM)\n"),
              std::string::npos);
}

TEST_F(PlotterConfigTest, ASquarePaperHasNoTurnedEntryAndRasterSizesFollowTheResolution) {
    g_BPlot_Config.Raster_Dpi = 200;
    const std::string pmp = Pmp_Text(2, {{500, 500, CString(L"SQ")}, {297, 210, CString(L"ZK_A4")}},
                                     CString(L"/d/Z_JPG.pmp"), CString(L"/drv/raster25.hdi"));
    EXPECT_EQ(pmp.find("localized_name=\"SQT\n"), std::string::npos);
    // A4 is entry 1, directly after the square paper, which has no turned form to take that place.
    // At a resolution of 200 its sides double from 297 x 210 to 594 x 420, giving the area 249480
    // checked next.
    EXPECT_NE(pmp.find("1{\ncaps_type=2\nname=\"P_(594.00_x_420.00_MM)\n"), std::string::npos);
    EXPECT_NE(pmp.find("printable_area=249480.0\n"), std::string::npos);
}

TEST_F(PlotterConfigTest, HostVersionAndDriverChooseTheCustomEntries) {
    g_Host_Version = 20.1;
    std::string pc3 = Pc3_Text(0, CString(L"/d/Z_PDF.pmp"), CString(L"/drv/pdfplot25.hdi"));
    EXPECT_NE(pc3.find("name=\"All_As_Geometry\nvalue=TRUE\n"), std::string::npos);
    // The number before the brace is the entry's index, so this pins its place in the list as well
    // as its name.
    EXPECT_NE(pc3.find("13{\nname=\"View_New_File\n"), std::string::npos);
    pc3 = Pc3_Text(0, CString(L"/d/Z_PDF.pmp"), CString(L"/drv/pdfplot9.hdi"));
    EXPECT_NE(pc3.find("24{\nname=\"Format\n"), std::string::npos);
    g_Host_Version = 24.3;
    // With all three background channels at 255, the PNG configuration for this host version asks
    // for a transparent background.
    m_options.Background_Red = m_options.Background_Green = m_options.Background_Blue = 255;
    pc3 = Pc3_Text(3, CString(L"/d/Z_PNG.pmp"), CString(L"/drv/raster25.hdi"));
    EXPECT_NE(pc3.find("name=\"RASTER_Transparent_Background\nvalue=TRUE\n"), std::string::npos);
}

TEST_F(PlotterConfigTest, ARasterResolutionAboveTheVectorOneIsLowered) {
    g_BPlot_Config.Vector_Dpi_Step = 20;
    g_BPlot_Config.Raster_Dpi_Step = 30;
    const std::string pc3 = Pc3_Text(0, CString(L"/d/Z_PDF.pmp"), CString(L"/drv/pdfplot25.hdi"));
    // Pc3_Text changes the global setting itself, from 30 down to the vector step of 20, so later
    // calls see the lowered value too.
    EXPECT_EQ(g_BPlot_Config.Raster_Dpi_Step, 20);
    EXPECT_NE(pc3.find("name=\"Raster_Limit\nvalue=400\n"), std::string::npos);
}

TEST_F(PlotterConfigTest, ALineOverTheLimitIsRefusedAndNothingIsWritten) {
    // A name of 300 characters pushes a line of the media file past the limit. The refusal must
    // come before the file is created, so not even an empty one may remain.
    const CString long_name(std::string(300, 'x').c_str());
    std::string error;
    CString message;
    const std::filesystem::path folder = quorlin::test::New_Scratch_Folder("quorlin-plot-long");
    ASSERT_FALSE(folder.empty());
    const std::string path = (folder / "long.pmp").string();
    EXPECT_FALSE(Write_Pmp(0, {{420, 297, long_name}}, CString::FromUtf8(path),
                           CString(L"/drv/pdfplot25.hdi"), message));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(message.IsEmpty());
    std::filesystem::remove_all(folder);
}

// On a read-only file system (a home mounted read-only) the configuration and its media file are
// told as lying on a read-only disk, as the settings tell it, not as a permission the user lacks.
TEST_F(PlotterConfigTest, OnAReadOnlyDiskTheFilesAreToldAsOnAReadOnlyDisk) {
    const std::filesystem::path folder = quorlin::test::New_Scratch_Folder("quorlin-plot-read-only");
    ASSERT_FALSE(folder.empty());
    const CString pc3 = CString::FromUtf8((folder / "Zenkor_PDF.pc3").string());
    const CString pmp = CString::FromUtf8((folder / "Zenkor_PDF.pmp").string());
    const auto run = quorlin::test::RunOnSmallDisk(
        folder.string(), 64 * 1024,
        [&] {
            CString pc3_error;
            CString pmp_error;
            const CString driver(L"/drv/pdfplot25.hdi");
            // The whole check is folded into one bool. The writes stand first because && runs from
            // left to right and the messages are filled only once they have been tried; an
            // unexpected success also gives false.
            return !Write_Pc3(0, pc3, pmp, driver, pc3_error) &&
                   !Write_Pmp(0, A4_A3(), pmp, driver, pmp_error) &&
                   pc3_error == CString(L"文件所在的磁盘是只读的，不能写入“") + pc3 + L"”。" &&
                   pmp_error == CString(L"文件所在的磁盘是只读的，不能写入“") + pmp + L"”。";
        },
        true);
    // Removed before the skip below, because GTEST_SKIP returns from the test at once.
    std::filesystem::remove_all(folder);
    if (run == quorlin::test::SmallDiskRun::Unavailable)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    EXPECT_EQ(run, quorlin::test::SmallDiskRun::Passed);
}

} // namespace
