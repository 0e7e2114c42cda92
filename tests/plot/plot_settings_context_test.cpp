// The layout's plot settings through the context, and putting the layout and the plotter folders
// back after a run.

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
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
    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Batch_Dialog);
    const std::string before = Device_Of_Layout();
    Add_Sheet("S1", 0);
    Plot_Ranges();
    ASSERT_TRUE(fs::exists(m_dir / "desc" / "Z_PDF.pmp"));
    EXPECT_EQ(Device_Of_Layout(), "Z_PDF.pc3");
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    EXPECT_EQ(Device_Of_Layout(), before);
    EXPECT_FALSE(fs::exists(m_dir / "desc" / "Z_PDF.pmp"));
    EXPECT_TRUE(fs::exists(m_dir / "plotters" / "Z_PDF_notes.txt"));
    std::ifstream in(m_dir / "plotters" / "Z_PDF.pc3");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "template");
}

// The layout's whole page setup, read through the host's hook.
host::PlotSettingsData Page_Setup(const wchar_t* name) {
    AcDbLayout* layout = nullptr;
    EXPECT_EQ(acdbOpenObject(layout, acdbLayoutManager()->findLayoutNamed(name), AcDb::kForRead), Acad::eOk);
    const host::PlotSettingsData data = layout->plotSettingsData();
    layout->close();
    return data;
}

void Set_Page_Setup(const wchar_t* name, const host::PlotSettingsData& data) {
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, acdbLayoutManager()->findLayoutNamed(name), AcDb::kForWrite), Acad::eOk);
    layout->setPlotSettingsData(data);
    layout->close();
}

// What a run's contexts do to the current layout: the generated device, its paper, the first table,
// a window as wide as given.
void Prepare_Current_Layout(double width = 420) {
    Plot_Settings_Context context;
    ASSERT_TRUE(context.Set_Device(CString(L"Z_PDF.pc3")));
    context.Set_Media(CString(L"ZK_A3"), false);
    context.Set_Style_By_Index(0);
    context.Set_Window(AcGePoint3d(0, 0, 0), AcGePoint3d(width, 297, 0), 1);
}

void Make_Current(const wchar_t* name) {
    ASSERT_EQ(acdbLayoutManager()->setCurrentLayout(name), Acad::eOk);
}

// Model names a plotter and a table that are not on this machine; the paper layout a device of
// this machine. A run that changes both puts back each its own page setup whole: the missing
// device is not replaced by "None", the table the run chose goes, nothing of the generated device
// stays. A second restore without a record leaves the layouts as they are.
TEST_F(PlotBatchTest, ARunPutsBackEveryLayoutItTouchedAsItWas) {
    std::ofstream(m_dir / "styles" / "monochrome.ctb") << "x";
    std::ofstream(m_dir / "styles" / "彩色.ctb") << "x";
    host::PlotSettingsData office;
    office.plotCfgName = L"Missing_Plotter.pc3";
    office.canonicalMediaName = L"A3";
    office.currentStyleSheet = L"office.ctb";
    office.rotation = 1;
    office.windowMaxX = 430;
    office.printLineweights = false;
    host::PlotSettingsData sheet;
    sheet.plotCfgName = L"None";
    sheet.canonicalMediaName = L"none_user_media";
    sheet.currentStyleSheet = L"monochrome.ctb";
    sheet.plotType = 5;
    Set_Page_Setup(L"Model", office);
    Set_Page_Setup(L"Layout1", sheet);
    m_set->Papers.Add(new MyPaper(297, 210));
    ASSERT_TRUE(Make_Plotter_Config(m_set->Papers));

    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Batch_Dialog);
    Prepare_Current_Layout();
    ASSERT_EQ(acdbLayoutManager()->setCurrentLayout(L"Layout1"), Acad::eOk);
    Prepare_Current_Layout();
    ASSERT_EQ(acdbLayoutManager()->setCurrentLayout(L"Model"), Acad::eOk);
    EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Page_Setup_Owner::Batch_Dialog), 2);
    ASSERT_EQ(Page_Setup(L"Layout1").plotCfgName, L"Z_PDF.pc3");
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    EXPECT_TRUE(Page_Setup(L"Model") == office) << CString(Page_Setup(L"Model").plotCfgName.c_str()).ToUtf8();
    EXPECT_TRUE(Page_Setup(L"Layout1") == sheet)
        << CString(Page_Setup(L"Layout1").plotCfgName.c_str()).ToUtf8();
    EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Page_Setup_Owner::Batch_Dialog), 0);

    Prepare_Current_Layout();
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    EXPECT_EQ(Page_Setup(L"Model").plotCfgName, L"Z_PDF.pc3");
}

// The open batch dialog's run and a single plot started while the dialog is open keep a record
// each. The dialog's run has prepared Model when the single plot starts; the single plot prepares
// Model and Layout1 its own way. Whichever ends first, neither closes the other's record nor puts
// back a layout the other still works on: the dialog's run ending first leaves the single plot's
// prepared layouts as they are and the single plot then puts them back as they were before either
// began; the single plot ending first puts back the dialog's Model, and a context opened after it
// records into the dialog's record again. Both ended, every layout is as before.
TEST_F(PlotBatchTest, TwoRunsEachPutBackTheirOwnLayoutsInEitherOrder) {
    std::ofstream(m_dir / "styles" / "monochrome.ctb") << "x";
    host::PlotSettingsData office;
    office.plotCfgName = L"Missing_Plotter.pc3";
    office.canonicalMediaName = L"A3";
    office.currentStyleSheet = L"office.ctb";
    host::PlotSettingsData sheet;
    sheet.plotCfgName = L"None";
    sheet.canonicalMediaName = L"none_user_media";
    sheet.currentStyleSheet = L"monochrome.ctb";
    sheet.plotType = 5;
    m_set->Papers.Add(new MyPaper(297, 210));
    ASSERT_TRUE(Make_Plotter_Config(m_set->Papers));
    constexpr auto Dialog = Page_Setup_Owner::Batch_Dialog;
    constexpr auto Single = Page_Setup_Owner::Single_Plot;
    for (const bool dialog_ends_first : {false, true}) {
        SCOPED_TRACE(dialog_ends_first ? "the dialog's run ends first" : "the single plot ends first");
        Set_Page_Setup(L"Model", office);
        Set_Page_Setup(L"Layout1", sheet);
        g_Saved_Layout_Plot_Config.Record_Current(Dialog);
        Prepare_Current_Layout(400);
        const host::PlotSettingsData dialogs_model = Page_Setup(L"Model");
        ASSERT_FALSE(dialogs_model == office);

        g_Saved_Layout_Plot_Config.Record_Current(Single);
        Prepare_Current_Layout(300);
        Make_Current(L"Layout1");
        Prepare_Current_Layout(300);
        Make_Current(L"Model");
        const host::PlotSettingsData singles_model = Page_Setup(L"Model");
        const host::PlotSettingsData singles_sheet = Page_Setup(L"Layout1");
        ASSERT_FALSE(singles_model == dialogs_model);
        EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Dialog), 1);
        EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Single), 2);

        if (dialog_ends_first) {
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Dialog);
            EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Dialog), 0);
            EXPECT_TRUE(Page_Setup(L"Model") == singles_model);
            EXPECT_TRUE(Page_Setup(L"Layout1") == singles_sheet);
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Single);
        } else {
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Single);
            EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Single), 0);
            EXPECT_TRUE(Page_Setup(L"Model") == dialogs_model);
            EXPECT_TRUE(Page_Setup(L"Layout1") == sheet);
            // The dialog's run plots Layout1 after the single plot ended.
            Make_Current(L"Layout1");
            Prepare_Current_Layout(400);
            Make_Current(L"Model");
            EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Dialog), 2);
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Dialog);
        }
        EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Dialog), 0);
        EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Single), 0);
        EXPECT_TRUE(Page_Setup(L"Model") == office)
            << CString(Page_Setup(L"Model").plotCfgName.c_str()).ToUtf8();
        EXPECT_TRUE(Page_Setup(L"Layout1") == sheet)
            << CString(Page_Setup(L"Layout1").plotCfgName.c_str()).ToUtf8();
    }
}

// A context opened on a drawing read on the side (the multi-drawing batch's copies) records nothing
// of it: only the open drawing's layouts are put back.
TEST_F(PlotBatchTest, ContextsOfAnotherDrawingAreNotRecorded) {
    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Batch_Dialog);
    AcDbDatabase side;
    AcDbDatabase* const open = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&side);
    {
        Plot_Settings_Context context;
        EXPECT_TRUE(context.Is_Open());
    }
    acdbHostApplicationServices()->setWorkingDatabase(open);
    EXPECT_EQ(g_Saved_Layout_Plot_Config.Recorded_Count(Page_Setup_Owner::Batch_Dialog), 1);
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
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
    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Batch_Dialog);
    Add_Sheet("S1", 0);
    Plot_Ranges();
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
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
