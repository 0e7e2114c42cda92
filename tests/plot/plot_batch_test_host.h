#pragma once
// A host per test with a drawing of A3 sheets, the plot folders of a scratch profile, the built PDF
// helpers, the internal plot commands registered, and the sheets as a generic batch's kept ranges,
// handed over as dialog 712's OK does.

#include "host/ed/aced.h"
#include "host/ed/editor_host.h"
#include "host/plot/plot_command.h"
#include "plot/batch_dialog_services.h"
#include "plot/batch_run.h"
#include "plot/internal_commands.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/plot_range.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/ranges/ranges_test_host.h"
#include "ui/batch_windows.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace plot_test {

// NETLOAD as the host program has it: loads the named module once.
inline void Net_Load() {
    ACHAR name[1024] = {};
    if (acedGetString(1, L"\n程序集文件名: ", name, 1024) != RTNORM)
        return;
    host::EditorHost& host = *host::EditorHost::Current();
    if (host.modules().Find(CString(name)) == nullptr)
        host.modules().Load(CString(name));
}

// The text a command prints on standard output, and its exit status.
inline int Run_Tool(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    return pclose(pipe);
}

} // namespace plot_test

class PlotBatchTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        namespace fs = std::filesystem;
        for (const char* folder : {"plotters", "desc", "styles", "out"})
            fs::create_directories(m_dir / folder);
        host::Profile& profile = m_host->profile();
        profile.Set(CString(L"PrinterConfigDir"), CString::FromUtf8((m_dir / "plotters").string()));
        profile.Set(CString(L"PrinterDescDir"), CString::FromUtf8((m_dir / "desc").string()));
        profile.Set(CString(L"PrinterStyleSheetDir"), CString::FromUtf8((m_dir / "styles").string()));
        profile.Set(CString(L"ACADDRV"),
                    CString::FromUtf8(std::string(QUORLIN_SOURCE_DIR) + "/host/data/drv"));
        g_File_Helper.Read_Host_Environment();
        g_Plugin_Folder = CString::FromUtf8(QUORLIN_BUILD_DIR);
        g_Host_Exe_Folder = CString::FromUtf8(std::string(QUORLIN_BUILD_DIR) + "/host/app");
        New_Drawing();
        host::plot::RegisterPlotCommands(*m_host);
        for (const auto& [name, handler] :
             {std::pair{L"Plot_Temp1", &Run_Generic_Batch}, std::pair{L"Plot_Temp3", &Run_Batch_To_Device},
              std::pair{L"Plot_BaseFun1_Standby", &Retry_Generic_Sheets}})
            acedRegCmds->addCommand(L"QUORLIN_PLOT_TEST", name, name, ACRX_CMD_MODAL, handler);
        acedRegCmds->addCommand(L"QUORLIN_PLOT_TEST", L"NETLOAD", L"NETLOAD", ACRX_CMD_SESSION,
                                &plot_test::Net_Load);
        m_options.Output_Format = 0;
        m_options.Output_Folder_Mode = 2;
        m_options.Other_Output_Folder = CString::FromUtf8((m_dir / "out").string());
        g_BPlot_Config.Open_Output_Folder = 0;
        g_BPlot_Config.Pdf_Page_Orientation = 0;
        g_BPlot_Config.Open_Merged_Pdf = 0;
        g_BPlot_Config.Merge_Pdf = 0;
        m_set = std::make_unique<Plot_Range_Set>();
        m_set->Papers.Add(new MyPaper(420, 297));
        g_Plot_Range_Set = m_set.get();
    }
    void TearDown() override {
        End_Batch();
        g_Plot_Range_Set = nullptr;
        m_set.reset();
        g_Dlg_BPlot1 = nullptr;
        RangesTest::TearDown();
    }

    // Hands the run over with the window that shows its progress and the merged file's path, and
    // runs the commands it queues; the command line's text.
    std::string Plot(std::unique_ptr<Batch_Run> run, Batch_Progress* progress = nullptr) {
        run->Progress = progress;
        run->Merge_Target = m_merge_target;
        Hand_Over_Batch(std::move(run));
        return Run("");
    }
    // The kept ranges as a generic batch.
    std::string Plot_Ranges(Batch_Progress* progress = nullptr) {
        return Plot(Generic_Batch_Run(*m_set, m_options), progress);
    }

    // An A3 sheet (landscape, or portrait when asked) framed by a rectangle with a diagonal inside,
    // kept as the next range of the batch.
    void Add_Sheet(const char* name, double x, bool portrait = false) {
        const double w = portrait ? 297 : 420, h = portrait ? 420 : 297;
        Add_Rectangle(x, 0, x + w, h);
        Add_Line(x, 0, x + w, h);
        auto* range = new Plot_Drawing1();
        range->Min_X = x;
        range->Min_Y = 0;
        range->Max_X = x + w;
        range->Max_Y = h;
        range->Width = w;
        range->Height = h;
        range->Portrait = portrait;
        range->Paper_Name = L"ZK_A3";
        range->Plot_Scale = 1;
        range->Output_Name = CString(name);
        m_set->All_Ranges.Add(range);
        m_set->Kept_Ranges.Add(range);
    }

    std::filesystem::path Out(const std::string& name) const { return m_dir / "out" / name; }

    std::unique_ptr<Plot_Range_Set> m_set;
    CString m_merge_target;
};
