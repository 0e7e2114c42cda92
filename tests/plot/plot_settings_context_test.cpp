// The layout's plot settings through the context, and putting the layout and the plotter folders
// back after a run.

#include "plot/plot_one_sheet.h"
#include "plot/plot_settings_context.h"
#include "plot/plotter_config_files.h"
#include "tests/plot/plot_batch_test_host.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Device_Of_Layout() {
    Plot_Settings_Context context;
    return context.Device.ToUtf8();
}

TEST_F(PlotBatchTest, TheGeneratedDeviceOffersEveryPaperAndItsTurnedForm) {
    m_set->Papers.Add(new MyPaper(297, 210));
    ASSERT_TRUE(Make_Plotter_Config(m_set->Papers));
    Plot_Settings_Context context;
    ASSERT_TRUE(context.Set_Device(CString(L"Z_PDF.pc3")));
    EXPECT_EQ(context.Set_Media(CString(L"ZK_A3"), true), CString(L"ZK_A3T"));
    EXPECT_TRUE(context.Media_Set);
    // No such medium: the plain name comes back as the second try, and the host refused it.
    EXPECT_EQ(context.Set_Media(CString(L"ZK_A0"), false), CString(L"ZK_A0T"));
    EXPECT_FALSE(context.Media_Set);
    EXPECT_EQ(context.Canonical_Media(CString(L"nothing")), CString(L"A1"));
}

TEST_F(PlotBatchTest, OwnStyleTablesComeFirstAndOnce) {
    for (const char* name : {"acad.ctb", "彩色.ctb", "黑白.ctb", "other.stb", "蓝白.ctb"})
        std::ofstream(m_dir / "styles" / name) << "x";
    Plot_Settings_Context context;
    ASSERT_GE(context.Styles.GetSize(), 4);
    EXPECT_EQ(context.Styles[0], CString(L"黑白.ctb"));
    EXPECT_EQ(context.Styles[1], CString(L"彩色.ctb"));
    EXPECT_EQ(context.Styles[2], CString(L"蓝白.ctb"));
    EXPECT_EQ(context.Styles[3], CString(L"acad.ctb"));
    EXPECT_EQ(context.Styles.GetSize(), 4);
}

TEST_F(PlotBatchTest, RestoreDeletesExactlyTheGeneratedFilesAndPutsTheTemplateBack) {
    fs::create_directories(m_dir / "plugin");
    std::ofstream(m_dir / "plugin" / "Zenkor.prt10") << "template";
    g_Plugin_Folder = CString::FromUtf8((m_dir / "plugin").string());
    std::ofstream(m_dir / "plotters" / "Z_PDF_notes.txt") << "the user's";
    g_Saved_Layout_Plot_Config.Record_Current();
    const std::string before = Device_Of_Layout();
    Add_Sheet("S1", 0);
    Plot_Ranges();
    ASSERT_TRUE(fs::exists(m_dir / "desc" / "Z_PDF.pmp"));
    EXPECT_EQ(Device_Of_Layout(), "Z_PDF.pc3");
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    EXPECT_EQ(Device_Of_Layout(), before);
    EXPECT_FALSE(fs::exists(m_dir / "desc" / "Z_PDF.pmp"));
    EXPECT_TRUE(fs::exists(m_dir / "plotters" / "Z_PDF_notes.txt"));
    std::ifstream in(m_dir / "plotters" / "Z_PDF.pc3");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "template");
}

// The build ships the templates beside the plug-in: after a batch the generated device's file is
// the template of its kind, which the host reads as a device and plots with, on the configuration's
// own medium now that the media file is gone.
TEST_F(PlotBatchTest, AfterABatchTheShippedTemplateIsTheDeviceAndPlots) {
    const fs::path shipped = fs::path(QUORLIN_BUILD_DIR) / "Zenkor.prt10";
    ASSERT_TRUE(fs::exists(shipped));
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    g_Saved_Layout_Plot_Config.Record_Current();
    Add_Sheet("S1", 0);
    Plot_Ranges();
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    EXPECT_FALSE(fs::exists(m_dir / "desc" / "Z_PDF.pmp"));
    EXPECT_EQ(bytes(m_dir / "plotters" / "Z_PDF.pc3"), bytes(shipped));
    CString media;
    {
        Plot_Settings_Context context;
        ASSERT_TRUE(context.Set_Device(CString(L"Z_PDF.pc3")));
        ASSERT_EQ(context.Local_Media_List.GetSize(), 1);
        media = context.Local_Media_List[0];
        context.Set_Window(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0), 1);
        context.Close_Layout();
    }
    const fs::path pdf = Out("again.pdf");
    EXPECT_TRUE(Plot_One_Sheet(false, CString::FromUtf8(pdf.string()), 1, false, media, CString()));
    EXPECT_GT(fs::file_size(pdf), 0u);
}

TEST_F(PlotBatchTest, PrinterListLeavesOutFileDevicesButKeepsPdfFactories) {
    for (const char* name :
         {"Z_PDF.pc3", "Z_PNG.pc3", "My PDF Factory.pc3", "FAX.pc3", "Office fax line.pc3"})
        fs::copy_file(fs::path(QUORLIN_PLOT_GOLDEN) /
                          (std::string(name).find("PNG") != std::string::npos ? "Z_PNG.pc3" : "Z_PDF.pc3"),
                      m_dir / "plotters" / name);
    Plot_Settings_Context context;
    CStringArray devices;
    context.Printer_List(devices);
    std::vector<std::string> names;
    for (int i = 0; i < devices.GetSize(); ++i)
        names.push_back(devices[i].ToUtf8());
    EXPECT_NE(std::find(names.begin(), names.end(), "My PDF Factory.pc3"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Office fax line.pc3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Z_PDF.pc3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Z_PNG.pc3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "None"), names.end());
}

} // namespace

namespace {

// Restores the working folder when the test ends.
class Working_Folder {
public:
    explicit Working_Folder(const fs::path& folder) : m_saved(fs::current_path()) {
        fs::current_path(folder);
    }
    ~Working_Folder() { fs::current_path(m_saved); }

private:
    fs::path m_saved;
};

} // namespace

TEST_F(PlotBatchTest, WithoutAUsablePrinterFolderNothingIsWrittenOrDeletedInTheWorkingFolder) {
    const fs::path work = m_dir / "work";
    fs::create_directories(work / "sub");
    std::ofstream(work / "sub" / "Z_PDF.pc3") << "someone else's";
    g_Printer_Config_Dirs.Empty();
    Working_Folder in_work(work);
    EXPECT_FALSE(Write_Plotter_Config_Files(0, {{420, 297, CString(L"ZK_A3")}}));
    EXPECT_TRUE(fs::exists(work / "sub" / "Z_PDF.pc3"));
    EXPECT_FALSE(fs::exists(work / "Z_PDF.pc3"));
    EXPECT_FALSE(fs::exists(work / "Z_PDF.pmp"));
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_NE(m_boxes.back().find("未找到可用的打印机配置文件夹"), std::string::npos);
}
