/*
 * These tests load plotter configurations (.pc3) and media files (.pmp) and compare the result
 * with known fixtures. The first ones read media files directly. The DeviceFolders tests build
 * configuration and description folders in a scratch directory, then go through listing, loading a
 * device with its media, and reuse of a device until one of its files changes. The last test goes
 * from a configuration's driver path to a driver file on disk. Loaders report failure through an
 * empty result, so each test asserts the result before it dereferences it.
 */
#include "host/plot/devices/device_list.h"
#include "host/plot/devices/media.h"

#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace host::plot;
namespace fs = std::filesystem;

TEST(Media, MediaFileListsCanonicalAndLocalNamesWithSizesAndBounds) {
    const auto loaded = LoadMediaFile(plot_test::Fixture("pmp/Z_PDF.pmp"), false);
    ASSERT_TRUE(loaded.media) << loaded.error;
    const auto& media = *loaded.media;
    ASSERT_EQ(media.size(), 5u);
    EXPECT_EQ(media[0].localizedName, u"ZK_A4");
    EXPECT_EQ(media[1].canonicalName, u"P_(210.00_x_297.00_MM)");
    EXPECT_EQ(media[1].localizedName, u"ZK_A4T");
    EXPECT_EQ(media[4].localizedName, u"图纸A3");
    // Asked in a different letter case from the P_ names in the file, so the lookup must ignore
    // case.
    const Medium* a3 = FindMedium(media, u"p_(430.00_X_307.00_mm)");
    ASSERT_NE(a3, nullptr);
    EXPECT_EQ(a3->localizedName, u"ZK_A3");
    EXPECT_EQ(a3->width, 430.0);
    EXPECT_EQ(a3->height, 307.0);
    // The bounds are corner coordinates, not margin widths: with 5 on every side, the upper right
    // is 430 - 5 = 425 and 307 - 5 = 302.
    EXPECT_EQ(a3->printableLlx, 5.0);
    EXPECT_EQ(a3->printableLly, 5.0);
    EXPECT_EQ(a3->printableUrx, 425.0);
    EXPECT_EQ(a3->printableUry, 302.0);
    EXPECT_FALSE(a3->inPixels);
    EXPECT_EQ(FindMedium(media, u"A1"), nullptr);
}

TEST(Media, RasterMediaAreInPixels) {
    // The second argument is true here and false for the PDF media above, and inPixels follows it.
    const auto loaded = LoadMediaFile(plot_test::Fixture("pmp/Z_JPG.pmp"), true);
    ASSERT_TRUE(loaded.media);
    ASSERT_EQ(loaded.media->size(), 2u);
    EXPECT_EQ((*loaded.media)[0].width, 840.0);
    EXPECT_EQ((*loaded.media)[0].height, 594.0);
    EXPECT_TRUE((*loaded.media)[0].inPixels);
}

TEST(Media, EntriesWithAbsurdOrMissingGeometryAreSkipped) {
    const auto loaded = LoadMediaFile(plot_test::Fixture("damaged/absurd_sizes.pmp"), false);
    ASSERT_TRUE(loaded.media) << loaded.error;
    ASSERT_EQ(loaded.media->size(), 1u);
    EXPECT_EQ((*loaded.media)[0].canonicalName, u"P_OK");
    EXPECT_EQ((*loaded.media)[0].printableLlx, 10.0);
    // A configuration file handed in as a media file yields no media at all, unlike a media file
    // with some bad entries, which keeps its good ones.
    const auto none = LoadMediaFile(plot_test::Fixture("pc3/Z_PDF.pc3"), false);
    EXPECT_FALSE(none.media);
}

class DeviceFolders : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so a test may rewrite or remove these files
    // without affecting the others.
    void SetUp() override {
        // copy_file does not create parent folders, so these must exist first.
        for (const char* sub : {"cfg1", "cfg2", "desc"})
            fs::create_directory(dir.file(sub));
        for (const char* name : {"Z_PDF.pc3", "Z_JPG.pc3", "Z_DWF.pc3"})
            fs::copy_file(plot_test::Fixture(std::string("pc3/") + name),
                          dir.file(std::string("cfg1/") + name));
        fs::copy_file(plot_test::Fixture("pc3/Z_PLT.pc3"), dir.file("cfg2/Z_PLT.pc3"));
        // The same name as in cfg1 but for letter case, to be taken as a duplicate.
        fs::copy_file(plot_test::Fixture("pc3/Z_PDF.pc3"), dir.file("cfg2/z_pdf.PC3"));
        fs::copy_file(plot_test::Fixture("pmp/Z_PDF.pmp"), dir.file("desc/Z_PDF.pmp"));
        fs::copy_file(plot_test::Fixture("pmp/Z_JPG.pmp"), dir.file("desc/z_jpg.pmp"));
        std::ofstream(dir.file("cfg1/notes.txt")) << "not a device";
    }
    plot_test::ScratchDir dir;
};

TEST_F(DeviceFolders, DeviceListHasNoneThenEachConfigurationOnceFirstFolderWinning) {
    // The missing folder stands in the middle to show that the search goes on to cfg2 after it.
    const auto devices = ListPlotDevices({dir.file("cfg1"), dir.file("missing"), dir.file("cfg2")});
    const std::vector<std::string> expected{"None", "Z_DWF.pc3", "Z_JPG.pc3", "Z_PDF.pc3", "Z_PLT.pc3"};
    EXPECT_EQ(devices, expected);
    EXPECT_EQ(ListPlotDevices({}), std::vector<std::string>{"None"});
}

TEST_F(DeviceFolders, DeviceMediaComeFromTheDescriptionFoldersByName) {
    const auto pdf = LoadPlotDevice(dir.file("cfg1/Z_PDF.pc3"), {dir.file("desc")});
    ASSERT_TRUE(pdf.device) << pdf.error;
    EXPECT_EQ(pdf.device->media.size(), 5u);
    EXPECT_EQ(pdf.device->mediaPath, dir.file("desc/Z_PDF.pmp"));
    EXPECT_TRUE(pdf.device->mediaNote.empty());
    // The media file is stored as z_jpg.pmp, so it is found only if case is ignored.
    const auto jpg = LoadPlotDevice(dir.file("cfg1/Z_JPG.pc3"), {dir.file("desc")});
    ASSERT_TRUE(jpg.device);
    EXPECT_TRUE(jpg.device->media[0].inPixels);
    EXPECT_EQ(jpg.device->media[0].width, 840.0);
}

TEST_F(DeviceFolders, ConfigurationWithoutItsMediaFileLoadsWithItsDefaultMedium) {
    // SetUp puts no Z_DWF.pmp into desc, so the only medium is the one the configuration itself
    // carries.
    const auto dwf = LoadPlotDevice(dir.file("cfg1/Z_DWF.pc3"), {dir.file("desc")});
    ASSERT_TRUE(dwf.device) << dwf.error;
    ASSERT_EQ(dwf.device->media.size(), 1u);
    EXPECT_EQ(dwf.device->media[0].canonicalName, u"UserDefinedMetric (594.00 x 420.00毫米)");
    EXPECT_NE(dwf.device->mediaNote.find("Z_DWF.pmp"), std::string::npos);
    EXPECT_TRUE(dwf.device->mediaPath.empty());
    const auto broken = LoadPlotDevice(plot_test::Fixture("damaged/unclosed.pc3"), {});
    EXPECT_FALSE(broken.device);
    EXPECT_FALSE(broken.error.empty());
}

TEST_F(DeviceFolders, ADeviceIsReadOnceAndAgainWhenOneOfItsFilesChanged) {
    const std::string config = dir.file("cfg1/Z_PDF.pc3");
    // Kept to the end of the test because later checks compare which device object is returned,
    // not its contents.
    const auto first = LoadPlotDevice(config, {dir.file("desc")});
    ASSERT_TRUE(first.device) << first.error;
    EXPECT_EQ(first.device->media[0].localizedName, u"ZK_A4");
    // Unchanged files: the device read before.
    EXPECT_EQ(LoadPlotDevice(config, {dir.file("desc")}).device, first.device);
    // Other description folders may find another media file: read on its own.
    EXPECT_NE(LoadPlotDevice(config, {dir.file("desc"), dir.file("cfg2")}).device, first.device);

    // The media file rewritten (between two runs of a batch): read again.
    plot_test::Rewrite(dir.file("desc/Z_PDF.pmp"), "ZK_A4", "ZK_B4");
    const auto media = LoadPlotDevice(config, {dir.file("desc")});
    ASSERT_TRUE(media.device);
    EXPECT_NE(media.device, first.device);
    EXPECT_EQ(media.device->media[0].localizedName, u"ZK_B4");
    EXPECT_EQ(LoadPlotDevice(config, {dir.file("desc")}).device, media.device);

    // The configuration replaced by another file of its name: read again.
    fs::remove(config);
    // copy_file fails on an existing target, hence the removal first. The name still says Z_PDF,
    // so a medium in pixels proves the new content was read.
    fs::copy_file(plot_test::Fixture("pc3/Z_JPG.pc3"), config);
    const auto replaced = LoadPlotDevice(config, {dir.file("desc")});
    ASSERT_TRUE(replaced.device);
    EXPECT_TRUE(replaced.device->media[0].inPixels);

    // A configuration that no longer loads is refused, not answered from before.
    std::ofstream(config, std::ios::trunc) << "damaged";
    EXPECT_FALSE(LoadPlotDevice(config, {dir.file("desc")}).device);
}

TEST(DriverFiles, DriversNamedByConfigurationsAreFoundInTheDriverFolders) {
    const std::vector<std::string> folders =
        SplitFolderList("/no/such/folder; " QUORLIN_HOST_DRIVER_DIR ";;/ignored");
    // Splitting at semicolons gives four pieces, the third empty. Only two are kept: the empty
    // piece ends the list.
    ASSERT_EQ(folders.size(), 2u);
    for (const char* kind : {"Z_PDF", "Z_DWF", "Z_JPG", "Z_PNG", "Z_PLT", "Z_EPS"}) {
        const auto config = LoadPlotterConfig(plot_test::Fixture(std::string("pc3/") + kind + ".pc3"));
        ASSERT_TRUE(config.config);
        const auto driver = ResolveDriverFile(config.config->driverPath, folders);
        ASSERT_TRUE(driver) << kind;
        EXPECT_TRUE(fs::is_regular_file(*driver));
    }
    EXPECT_FALSE(ResolveDriverFile("/drv/pdfplot7.hdi", folders));
    // Asked in capitals, found in lower case, and the folder comes back without the space that
    // preceded it in the list.
    EXPECT_EQ(FindFileInFolders(folders, "PDFPLOT25.HDI"),
              std::string(QUORLIN_HOST_DRIVER_DIR) + "/pdfplot25.hdi");
}
