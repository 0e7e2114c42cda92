// The multi-drawing batch over 50 drawing files of 10 A3 frames each, none of them open: their
// frames counted in copies read as side databases, then counted and plotted to one PDF per frame;
// reported as drawings and sheets per second.

#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/host_services.h"
#include "host/ed/editor_host.h"
#include "host/plot/plot_command.h"
#include "plot/multi_drawing.h"
#include "plot/multi_drawing_batch.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/spaces_entities.h"
#include "tests/bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Runs the multi-drawing batch on generated files, once for counting frames alone and once for
// counting and plotting. Multi_Fixture prepares the host, the settings and the files before timing
// begins. Count then fills a Drawing_List with one record per file, and Plot makes a run from that
// same list, so Count has to come first. Both benchmarks compare the outcome with the 500 frames
// drawn and report an error if it falls short.
constexpr int Drawings = 50;
constexpr int Frames = 10;

template <class Entity> void Append(std::unique_ptr<Entity> entity) {
    Toolkit_Spaces_Entities::Append_Entity(entity, static_cast<Adesk::UInt32>(-1), true, AcDbObjectId::kNull,
                                           AcDbObjectId::kNull);
}

class Multi_Fixture {
public:
    Multi_Fixture() {
        m_dir = fs::temp_directory_path() / "quorlin-bench-multi";
        // Empties and remakes the folder before anything is written. Leftovers of an earlier run
        // would make copy_file throw, since it does not overwrite by default.
        m_host = Plot_Bench_Host(m_dir, std::string(QUORLIN_SOURCE_DIR) + "/host/data/drv",
                                 {"out", "drawings", "copies"});
        host::plot::RegisterPlotCommands(*m_host);
        g_BPlot_Config.Frame_Loose_Lines = 1;
        g_BPlot_Config.Frame_All_Blocks = 1;
        g_BPlot_Config.Frame_Exclude_Blank = 1;
        g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 297};
        m_options.Output_Format = 0;
        m_options.Output_Folder_Mode = 2;
        m_options.Other_Output_Folder = CString::FromUtf8((m_dir / "out").string());
        // Points at a member of this fixture, so the destructor has to clear it again.
        g_Active_Dwg_Plot_Setting = &m_options;
        Write_Drawings();
    }
    ~Multi_Fixture() {
        g_Active_Dwg_Plot_Setting = nullptr;
        // The host goes before the folder that holds its files is deleted.
        m_host.reset();
        fs::remove_all(m_dir);
    }

    // One drawing of ten A3 frames in a row, each around a circle and a diagonal, saved once and
    // copied into the 50 files of the batch.
    void Write_Drawings() {
        m_host->documents().New();
        {
            // The lock lasts for the drawing of the entities only; this block ends before the file
            // is saved.
            Current_Document_Lock lock;
            for (int i = 0; i < Frames; ++i) {
                // Frames are 420 wide and 500 apart, leaving gaps of 80: the last one runs from
                // 4500 to 4920.
                const double x = i * 500.0;
                Append(A3_Frame_At(x));
                Append(std::make_unique<AcDbLine>(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 420, 297, 0)));
                Append(std::make_unique<AcDbCircle>(AcGePoint3d(x + 210, 148, 0), AcGeVector3d::kZAxis, 80));
            }
        }
        const fs::path first = m_dir / "drawings" / "d00.dxf";
        acdbHostApplicationServices()->workingDatabase()->saveAs(
            CString::FromUtf8(first.string()).GetString());
        m_paths.Add(CString::FromUtf8(first.string()));
        // Starts at 1 because d00.dxf is the saved original; the copies are d01.dxf to d49.dxf.
        for (int i = 1; i < Drawings; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "d%02d.dxf", i);
            fs::copy_file(first, m_dir / "drawings" / name);
            m_paths.Add(CString::FromUtf8((m_dir / "drawings" / name).string()));
        }
        m_host->documents().New();
    }

    // The records of the 50 drawings with their frames counted; the number of frames found.
    int Count(Drawing_List& list) {
        list.clear();
        int frames = 0;
        for (int i = 0; i < m_paths.GetSize(); ++i) {
            auto record = std::make_unique<Single_Dwg>(m_paths[i], &m_options);
            if (record->Count_Frames(CString::FromUtf8((m_dir / "copies").string()))) {
                // Filtering comes before Kept_Count, so the sum takes in the kept frames only.
                record->Filter_Frames();
                frames += record->Kept_Count();
            }
            list.push_back(std::move(record));
        }
        return frames;
    }

    // True only if the run succeeds and has written exactly 50 * 10 = 500 files, one for each
    // frame.
    bool Plot(Drawing_List& list) {
        const auto run = Make_Multi_Drawing_Run(list, m_options, Multi_Merge_Mode::None, CString());
        return Plot_Multi_Drawing_Run(*run) &&
               run->Written.size() == static_cast<std::size_t>(Drawings * Frames);
    }

private:
    fs::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
    Dwg_Plot_Setting m_options;
    CStringArray m_paths;
};

// Passes totals, which kIsRate divides by the elapsed time: three iterations give 150 drawings and
// 1,500 sheets. Where nothing is plotted, a sheet means a counted frame.
void Report(benchmark::State& state) {
    state.counters["drawings_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * Drawings), benchmark::Counter::kIsRate);
    state.counters["sheets_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * Drawings * Frames), benchmark::Counter::kIsRate);
}

void BM_Multi_Count_50x10(benchmark::State& state) {
    Multi_Fixture fixture;
    // Declared after the fixture and so destroyed before it: the records were given a pointer to
    // the fixture's options.
    Drawing_List list;
    for (auto _ : state) {
        if (fixture.Count(list) != Drawings * Frames)
            state.SkipWithError("frames missing");
    }
    Report(state);
}

void BM_Multi_Count_And_Plot_50x10(benchmark::State& state) {
    Multi_Fixture fixture;
    Drawing_List list;
    for (auto _ : state) {
        // The short circuit means that plotting is tried only when all 500 frames were found.
        if (fixture.Count(list) != Drawings * Frames || !fixture.Plot(list))
            state.SkipWithError("a frame was not plotted");
    }
    Report(state);
}

// With UseRealTime the rates rest on wall-clock time rather than the processor time of the main
// thread, so file access and waiting count too.
BENCHMARK(BM_Multi_Count_50x10)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Multi_Count_And_Plot_50x10)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
