// Loads the drawing named by QUORLIN_BENCH_DXF (e.g. build/bench/big.dxf from make_big.py).
#include "host/base/cstring.h"
#include "host/db/database.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Builds, fills and destroys a new database in each iteration, so the time covers setup and
// teardown as well as reading. An unset variable or a failed read ends the benchmark with an error
// instead of a figure.
void LoadDxf(benchmark::State& state) {
    const char* path = std::getenv("QUORLIN_BENCH_DXF");
    if (path == nullptr) {
        state.SkipWithError("QUORLIN_BENCH_DXF names no drawing");
        return;
    }
    const CString fileName(path);
    for (auto _ : state) {
        AcDbDatabase db(false, true);
        const Acad::ErrorStatus es = db.readDwgFile(fileName);
        if (es != Acad::eOk) {
            state.SkipWithError(("cannot read " + std::string(path)).c_str());
            return;
        }
        benchmark::DoNotOptimize(db.approxNumObjects());
    }
}
BENCHMARK(LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
