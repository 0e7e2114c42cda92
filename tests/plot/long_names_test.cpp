// A drawing whose name fills the file-name limit (251 bytes before ".dxf") on every road that names
// a file after it: the batch to paper's "<drawing>_k.plt", the old batch to paper's
// "<drawing>-00k.plt", the multi-drawing batch's "<drawing>_k.pdf" and "<drawing> (2).pdf", and the
// single plot's proposed "<drawing>_单页.dxf". The name is cut on a character boundary so that the
// file name holds at most 255 bytes and keeps its number and extension.

#include "plot/area_plot_job.h"
#include "plot/batch_run.h"
#include "plot/multi_drawing_batch.h"
#include "plot/plot_settings_context.h"
#include "plot/plotter_config_files.h"
#include "plot/single_plot.h"
#include "shell/db_toolkit.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/recording_printers.h"

#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// 83 characters of three bytes and two of one: 251 bytes, so "<name>.dxf" is 255.
std::string Long_Name() {
    std::string name;
    for (int i = 0; i < 83; ++i)
        name += "图";
    return name + "ab";
}

class LongNamesTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        g_BPlot_Config.Frame_Loose_Lines = 1;
        g_BPlot_Config.Frame_All_Blocks = 1;
        g_BPlot_Config.Frame_Rect_Blocks = 0;
        g_BPlot_Config.Frame_Exclude_Blank = 1;
        g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
        Add_Sheet("A", 0);
        Add_Sheet("B", 500);
        // The open drawing takes the long name.
        fs::create_directories(m_dir / "drawing");
        const fs::path drawing = m_dir / "drawing" / (Long_Name() + ".dxf");
        Run(("SAVEAS\n" + drawing.string() + "\n").c_str());
        ASSERT_EQ(Toolkit_Spaces_Entities::Current_Drawing_Name().ToUtf8(), Long_Name());
    }

    // The names of the files in the folder.
    static std::set<std::string> Files(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

struct Road {
    const char* name;
    // Writes the road's files into `folder`; the tails its files end with.
    std::function<std::vector<std::string>(const fs::path& folder)> plot;
};

// Each road's files: as many as expected, each within 255 bytes, cut on a character boundary from
// the drawing's name and ending with its own tail.
TEST_F(LongNamesTest, EveryRoadCutsTheDrawingsNameAndKeepsItsTail) {
    const std::vector<Road> roads = {
        {"batch to paper, PLT files",
         [this](const fs::path& folder) {
             m_options.Output_Format = 4;
             EXPECT_TRUE(Write_Plotter_Config_Files(4, Config_Papers(m_set->Papers)));
             for (int i = 0; i < m_set->Kept_Ranges.GetSize(); ++i)
                 m_set->Kept_Ranges[i]->Paper_Name = L"P_(420.00_x_297.00_MM)";
             m_options.Paper_Printer_Name = L"Z_PLT.pc3";
             m_options.Paper_To_Plt_Files = 1;
             m_options.Plt_Folder = CString::FromUtf8(folder.string());
             Plot(std::make_unique<Batch_Run>(Paper_Batch_Commands, Snapshot_Sheets(*m_set), m_options));
             return std::vector<std::string>{"_1.plt", "_2.plt"};
         }},
        {"old batch to paper, PLT files",
         [this](const fs::path& folder) {
             quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
             {
                 Current_Document_Lock lock;
                 Plot_Settings_Context context;
                 EXPECT_TRUE(context.Set_Device(CString(quorlin::test::Recording_Printers::Office)));
                 EXPECT_TRUE(context.Set_Canonical_Media(CString(L"iso_a3_297x420mm")));
             }
             Area_Plot_Job job;
             job.To_Plt_Files = 1;
             job.Reading_Order = 0;
             job.Output_Folder = CString::FromUtf8(folder.string());
             job.Pick_Folder = [](const CString&, const CString&, CString&) { return true; };
             job.Add_Area(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0));
             job.Add_Area(AcGePoint3d(500, 0, 0), AcGePoint3d(920, 297, 0));
             m_answers.PushMessageBox(IDYES);
             EXPECT_TRUE(job.Run());
             return std::vector<std::string>{"-001.plt", "-002.plt"};
         }},
        {"multi-drawing batch, a file per frame and two drawings of one name",
         [this](const fs::path& folder) {
             Drawing_List drawings;
             for (const char* sub : {"one", "two"}) {
                 const fs::path path = m_dir / sub / (Long_Name() + ".dxf");
                 fs::create_directories(path.parent_path());
                 fs::copy_file(std::string(QUORLIN_FIXTURES) + "/multi/spaces.dxf", path);
                 auto record = std::make_unique<Single_Dwg>(CString::FromUtf8(path.string()), &m_options);
                 fs::create_directories(m_dir / "copies");
                 EXPECT_TRUE(record->Count_Frames(CString::FromUtf8((m_dir / "copies").string())));
                 drawings.push_back(std::move(record));
             }
             m_options.Output_Folder_Mode = 2;
             m_options.Other_Output_Folder = CString::FromUtf8(folder.string());
             auto run = Make_Multi_Drawing_Run(drawings, m_options, Multi_Merge_Mode::None, CString());
             // PNG: a file per frame for both drawings; the second drawing's names are numbered.
             run->Options.Output_Format = 3;
             EXPECT_TRUE(Plot_Multi_Drawing_Run(*run));
             std::vector<std::string> tails;
             for (std::size_t k = 1; k <= run->Drawings[0].Frames.size(); ++k) {
                 tails.push_back("_" + std::to_string(k) + ".png");
                 tails.push_back("_" + std::to_string(k) + " (2).png");
             }
             EXPECT_GE(tails.size(), 4u);
             return tails;
         }},
    };
    const std::string name = Long_Name();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const fs::path folder = m_dir / "roads" / road.name;
        fs::create_directories(folder);
        const std::vector<std::string> tails = road.plot(folder);
        const std::set<std::string> files = Files(folder);
        EXPECT_EQ(files.size(), tails.size()) << ::testing::PrintToString(files);
        for (const std::string& tail : tails) {
            const auto found = std::find_if(files.begin(), files.end(), [&](const std::string& file) {
                return file.size() > tail.size() &&
                       file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
            });
            if (found == files.end()) {
                ADD_FAILURE() << tail << " in " << ::testing::PrintToString(files);
                continue;
            }
            const std::string stem = found->substr(0, found->size() - tail.size());
            EXPECT_LE(found->size(), 255u) << *found;
            EXPECT_EQ(name.compare(0, stem.size(), stem), 0) << "not cut from the drawing's name: " << *found;
            EXPECT_EQ(CString::FromUtf8(*found).ToUtf8(), *found) << "not cut on a character boundary";
        }
    }
}

// The single plot proposes the drawing's name with "_单页.dxf", cut to fit.
TEST_F(LongNamesTest, TheSinglePlotProposesANameThatFits) {
    m_options.Output_Format = 6;
    g_BPlot_Config.Choose_Output_File = 1;
    m_answers.PushFile(CString());
    CString path;
    EXPECT_FALSE(Single_Plot_File_Name(path));
    g_BPlot_Config.Choose_Output_File = 0;
    std::string proposal;
    for (const std::string& line : m_boxes) {
        if (line.rfind("起始位置：", 0) == 0)
            proposal = fs::path(line.substr(std::string("起始位置：").size())).filename().string();
    }
    ASSERT_FALSE(proposal.empty()) << ::testing::PrintToString(m_boxes);
    EXPECT_LE(proposal.size(), 255u) << proposal;
    const std::string tail = "_单页.dxf";
    ASSERT_GT(proposal.size(), tail.size());
    EXPECT_EQ(proposal.substr(proposal.size() - tail.size()), tail);
    EXPECT_EQ(Long_Name().compare(0, proposal.size() - tail.size(),
                                  proposal.substr(0, proposal.size() - tail.size())),
              0);
}

} // namespace
