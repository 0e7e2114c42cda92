// The work a hatch's draw counts against the time it takes, kind by kind: clips pattern lines to
// loops and nests islands made to stress one kind of work each, under a budget without a bound,
// and prints for each the work counted (host/db/work_budget.h), the processor time and the
// nanoseconds a unit of work took. The hatch's weights in host/db/work_budget.cpp are set so that
// a unit takes at most some 15 nanoseconds whatever the kind (see docs/BENCHMARKS.md).
//
//   bench_hatch_work

#include "host/db/database.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/hatch_pattern.h"
#include "host/db/entities/loop_nesting.h"
#include "host/db/host_services.h"
#include "host/db/work_budget.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using host::ent::PatternLine;
using Loops = std::vector<std::vector<AcGePoint2d>>;

std::vector<AcGePoint2d> Circle(double cx, double cy, double r, int sides) {
    std::vector<AcGePoint2d> out;
    for (int k = 0; k < sides; ++k)
        out.emplace_back(cx + r * std::cos(2 * std::numbers::pi * k / sides),
                         cy + r * std::sin(2 * std::numbers::pi * k / sides));
    return out;
}

// A comb of `teeth` teeth 50 high along 100 units, closed below.
std::vector<AcGePoint2d> Comb(int teeth) {
    std::vector<AcGePoint2d> out;
    for (int k = 0; k < teeth; ++k) {
        out.emplace_back(k * 100.0 / teeth, 0.0);
        out.emplace_back((k + 0.5) * 100.0 / teeth, 50.0);
    }
    out.emplace_back(100, -5);
    out.emplace_back(0, -5);
    return out;
}

std::size_t Clip(const std::vector<PatternLine>& lines, const Loops& loops) {
    std::size_t segments = 0;
    host::ent::ClipPatternToLoops(lines, loops, nullptr, std::size_t{1} << 40,
                                  [&segments](const host::ent::PatternSegment&) {
                                      ++segments;
                                      return true;
                                  });
    return segments;
}

void Measure(const char* kind, const std::function<void()>& work) {
    host::WorkBudget budget(~std::uint64_t{0} >> 1, {});
    const std::uint64_t before = host::WorkSpent();
    const std::clock_t start = std::clock();
    work();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const std::uint64_t units = host::WorkSpent() - before;
    std::printf("%-52s %12llu units %8.3f s %6.1f ns a unit\n", kind, static_cast<unsigned long long>(units),
                seconds, units > 0 ? seconds * 1e9 / static_cast<double>(units) : 0.0);
}

} // namespace

int main() {
    AcDbDatabase db(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    const Loops square = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};

    std::vector<PatternLine> families;
    for (int k = 0; k < 100; ++k)
        families.push_back({k * 0.01, {0, 0}, {0, 0.01}, {}});
    Measure("lines begun: 100 families 0.01 apart on a square", [&] { Clip(families, square); });
    Measure("edges tested, crossings sorted: a comb of 20,000 teeth", [&] {
        Clip({{0, {0, 0}, {0, 1}, {}}}, {Comb(20000)});
    });
    Measure("edges placed: the comb, three lines", [&] { Clip({{0, {0, 0}, {0, 20}, {}}}, {Comb(20000)}); });
    Measure("dashes stepped: dashes of 0.001 on the square", [&] {
        Clip({{0, {0, 0}, {0, 1}, {0.001, -0.001}}}, square);
    });

    Loops islands = {{{10, 10}, {410, 10}, {410, 287}, {10, 287}}};
    for (int k = 0; k < 12000; ++k)
        islands.push_back(Circle(12 + (k % 120) * 3.3, 12 + (k / 120) * 2.73, 1, 72));
    std::vector<char> odd;
    Measure("islands nested: 12,000 in rows", [&] { host::ent::OddlyNested(islands, odd); });
    Loops row = {{{-10, -10}, {50000, -10}, {50000, 10}, {-10, 10}}};
    for (int k = 0; k < 5000; ++k)
        row.push_back(Circle(k * 10.0, 0, 4, 72));
    Measure("islands nested: 5,000 in a row", [&] { host::ent::OddlyNested(row, odd); });

    // A solid hatch of those islands, each two half turns, evaluated: arcs made chords and nested.
    AcDbHatch hatch;
    hatch.setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray outer;
    for (const AcGePoint2d& p : islands.front())
        outer.append(p);
    hatch.appendLoop(AcDbHatch::kExternal, outer, AcGeDoubleArray());
    for (int k = 0; k < 12000; ++k) {
        const double x = 12 + (k % 120) * 3.3, y = 12 + (k / 120) * 2.73;
        AcGePoint2dArray points;
        points.append(AcGePoint2d(x + 1, y));
        points.append(AcGePoint2d(x - 1, y));
        AcGeDoubleArray bulges;
        bulges.append(1.0);
        bulges.append(1.0);
        hatch.appendLoop(AcDbHatch::kDefault, points, bulges);
    }
    AcDbVoidPtrArray none;
    Measure("arcs made chords: 24,000 half turns, ANSI31 over them", [&] {
        hatch.setPattern(AcDbHatch::kPreDefined, L"ANSI31");
        hatch.setPatternScale(100);
        hatch.evaluateHatch();
    });
    return 0;
}
