// The drawing tools' costly steps: the font index built over this machine's font folders (every
// folder fontconfig names with the folders below it, the host's fonts folder and the support path),
// and the true-colour conversion of the 200,000-entity drawing that make_big.py writes (named by
// QUORLIN_BENCH_DXF), every second entity given a true colour before each run. Colours are
// converted on the picked entities, their block definitions and their ByLayer layers.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "tools/font_index.h"
#include "tools/true_colour.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void FontIndexBuild(benchmark::State& state) {
    host::EditorHost host;
    std::size_t fonts = 0;
    for (auto _ : state) {
        Font_Index index;
        index.Build();
        fonts = static_cast<std::size_t>(index.TrueType.GetSize() + index.Shx.GetSize() +
                                         index.Big_Fonts.GetSize());
        benchmark::DoNotOptimize(fonts);
    }
    state.counters["fonts"] = static_cast<double>(fonts);
    state.counters["folders"] = static_cast<double>(Font_Folders().size());
}
BENCHMARK(FontIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// Gives every second entity of the list a true colour.
void Colour_Half(const AcDbObjectIdArray& ids) {
    AcCmColor colour;
    colour.setRGB(200, 30, 40);
    for (int i = 0; i < ids.length(); i += 2) {
        AcDbEntityPointer entity(ids[i], AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk)
            entity->setColor(colour);
    }
}

void ColourConversion(benchmark::State& state) {
    const char* path = std::getenv("QUORLIN_BENCH_DXF");
    if (path == nullptr) {
        state.SkipWithError("QUORLIN_BENCH_DXF names no drawing");
        return;
    }
    AcDbDatabase db(false, true);
    if (db.readDwgFile(CString(path)) != Acad::eOk) {
        state.SkipWithError(("cannot read " + std::string(path)).c_str());
        return;
    }
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbObjectIdArray ids;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> model(db.modelSpaceId(), AcDb::kForRead);
        for (AcDbObjectId id : model->entityIds())
            ids.append(id);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Colour_Half(ids);
        state.ResumeTiming();
        Colour_Conversion conversion;
        conversion.Convert_Objects(ids);
    }
    state.counters["entities"] = static_cast<double>(ids.length());
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(ColourConversion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
