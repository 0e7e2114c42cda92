// A generic batch of 100 A3 sheets plotted to PDF through the internal command, one file per sheet
// and merged into one PDF through the add-in; reported as sheets per second.

#include "host/db/entities/line.h"
#include "host/ed/aced.h"
#include "host/ed/editor_host.h"
#include "host/ed/input.h"
#include "host/plot/plot_command.h"
#include "plot/batch_dialog_services.h"
#include "plot/batch_run.h"
#include "plot/internal_commands.h"
#include "ranges/plot_range.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "tests/bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Times complete batch plots of a drawing that is built once. The fixture draws the sheets, lists
// a range for each and publishes the set and the options through globals; every iteration then
// hands over a new run and lets the command processor carry it out. The two benchmarks differ only
// in the merge switch, and both turn the sheet count into a rate.
constexpr int Sheets = 100;

// Loads a module only if the host does not have it yet, so repeated runs do not load it again. A
// cancelled prompt loads nothing.
void Net_Load() {
    ACHAR name[1024] = {};
    if (acedGetString(1, L"\n程序集文件名: ", name, 1024) == RTNORM &&
        host::EditorHost::Current()->modules().Find(CString(name)) == nullptr)
        host::EditorHost::Current()->modules().Load(CString(name));
}

class Batch_Fixture {
public:
    Batch_Fixture() {
        m_dir = fs::temp_directory_path() / "quorlin-bench-batch";
        m_host = Plot_Bench_Host(m_dir, std::string(QUORLIN_SOURCE_DIR) + "/host/data/drv", {"out"});
        g_Plugin_Folder = CString::FromUtf8(QUORLIN_BUILD_DIR);
        g_Host_Exe_Folder = CString::FromUtf8(std::string(QUORLIN_BUILD_DIR) + "/host/app");
        m_host->documents().New();
        host::plot::RegisterPlotCommands(*m_host);
        acedRegCmds->addCommand(L"BENCH", L"Plot_Temp1", L"Plot_Temp1", ACRX_CMD_MODAL, &Run_Generic_Batch);
        acedRegCmds->addCommand(L"BENCH", L"NETLOAD", L"NETLOAD", ACRX_CMD_SESSION, &Net_Load);
        m_options.Output_Format = 0;
        m_options.Output_Folder_Mode = 2;
        m_options.Other_Output_Folder = CString::FromUtf8((m_dir / "out").string());
        // Points at a member, so it is valid only as long as the fixture; the destructor clears
        // it.
        g_Active_Dwg_Plot_Setting = &m_options;
        g_BPlot_Config.Open_Output_Folder = 0;
        g_BPlot_Config.Open_Merged_Pdf = 0;
        m_set.Papers.Add(new MyPaper(420, 297));
        // Held to the end of the constructor, which covers every append below, and released before
        // a batch runs.
        Current_Document_Lock lock;
        for (int i = 0; i < Sheets; ++i) {
            // Sheets are 420 wide and start 500 apart, leaving a gap of 80: the third runs from
            // 1000 to 1420 and no range overlaps its neighbour.
            const double x = i * 500.0;
            auto frame = A3_Frame_At(x);
            Toolkit_Spaces_Entities::Append_Entity(frame, static_cast<Adesk::UInt32>(-1), true,
                                                   AcDbObjectId::kNull, AcDbObjectId::kNull);
            auto line = std::make_unique<AcDbLine>(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 420, 297, 0));
            Toolkit_Spaces_Entities::Append_Entity(line, static_cast<Adesk::UInt32>(-1), true,
                                                   AcDbObjectId::kNull, AcDbObjectId::kNull);
            auto* range = new Plot_Drawing1();
            range->Min_X = x;
            range->Max_X = x + 420;
            range->Max_Y = 297;
            range->Width = 420;
            range->Height = 297;
            range->Paper_Name = L"ZK_A3";
            range->Plot_Scale = 1;
            // Runs from A3-001 to A3-100. The names must differ, or sheets would share one output
            // file.
            range->Output_Name.Format(L"A3-%03d", i + 1);
            // The same pointer goes into both lists, so no sheet counts as filtered out.
            m_set.All_Ranges.Add(range);
            m_set.Kept_Ranges.Add(range);
        }
        g_Plot_Range_Set = &m_set;
    }
    ~Batch_Fixture() {
        // The globals are cleared while their targets still exist. The host is then destroyed by
        // hand, because as a member it would otherwise outlive the removal of its folder.
        g_Plot_Range_Set = nullptr;
        g_Active_Dwg_Plot_Setting = nullptr;
        m_host.reset();
        fs::remove_all(m_dir);
    }
    // One run handed over as dialog 712's OK does, and plotted.
    void Run_Batch() {
        // The run is moved away when it is handed over, so each call needs a new one. File names
        // repeat from one iteration to the next.
        std::unique_ptr<Batch_Run> run = Generic_Batch_Run(m_set, m_options);
        run->Merge_Target = CString::FromUtf8((m_dir / "out" / "merged.pdf").string());
        Hand_Over_Batch(std::move(run));
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString()));
        m_host->processor().Run();
    }

private:
    fs::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
    Dwg_Plot_Setting m_options;
    Plot_Range_Set m_set;
};

void Batch(benchmark::State& state, bool merge) {
    // Built outside the timed loop, so drawing the sheets does not count.
    Batch_Fixture fixture;
    g_BPlot_Config.Merge_Pdf = merge ? 1 : 0;
    for (auto _ : state)
        fixture.Run_Batch();
    // Three iterations make 300 sheets; if they took 60 seconds, the rate would be 5 per second.
    state.SetItemsProcessed(state.iterations() * Sheets);
    state.counters["sheets_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * Sheets), benchmark::Counter::kIsRate);
}

void BM_Batch_100_A3_To_Pdf(benchmark::State& state) {
    Batch(state, false);
}
void BM_Batch_100_A3_Merged(benchmark::State& state) {
    Batch(state, true);
}

// Real time makes the rate follow the wall clock, so waiting for the disk counts as well as
// processor time.
BENCHMARK(BM_Batch_100_A3_To_Pdf)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Batch_100_A3_Merged)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
