// The whole reading order of many boxes, as the batch dialogs number the frames they found: a
// crowd of 120,000 boxes strewn over one area (every box overlaps into one band each way, as the
// boxes found on a drawing of 200,000 block references and lines do) and one long row of 100,000
// frames standing higher and lower.
#include "ranges/reading_order.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

struct Corners {
    AcGePoint3dArray first;
    AcGePoint3dArray second;
    void Add(double x, double y, double width, double height) {
        first.append(AcGePoint3d(x, y, 0));
        second.append(AcGePoint3d(x + width, y + height, 0));
    }
};

Corners Crowd(int count) {
    std::mt19937 rng(120000);
    std::uniform_real_distribution<double> place(0, 100000), size(20, 900);
    Corners corners;
    for (int i = 0; i < count; ++i)
        corners.Add(place(rng), place(rng), size(rng), size(rng));
    return corners;
}

Corners Long_Row(int count) {
    std::mt19937 rng(100000);
    std::uniform_real_distribution<double> shift(-150, 150), height(200, 600);
    Corners corners;
    for (int i = 0; i < count; ++i)
        corners.Add(i * 500.0, shift(rng), 420, height(rng));
    return corners;
}

void ReadingOrderOfACrowd(benchmark::State& state) {
    const Corners corners = Crowd(120000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Reading_Order_Of(corners.first, corners.second, 1));
}

void ReadingOrderOfALongRow(benchmark::State& state) {
    const Corners corners = Long_Row(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Reading_Order_Of(corners.first, corners.second, 1));
}

} // namespace

BENCHMARK(ReadingOrderOfACrowd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadingOrderOfALongRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
