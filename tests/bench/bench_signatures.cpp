// The signature work at its largest:
// - capture at the caps, from the picked entities to the signature's loops (segments, merging,
//   chaining, outer loops and holes; the selection prompt itself is left out): 8,000 segments (the
//   cap on all segments) as 2,000 squares side by side, and as 2,000 squares nested in each other,
//   the worst case, where every loop lies over every other; and a flat ellipse cut into about
//   1,900 pieces (near the cap on one curve) with nine circles inside it;
// - the authorisation scan of a drawing of 200,000 entities holding 1,000 signatures of 10
//   persons with codes: the question asked before a plot, and the collection for the
//   authorisation command;
// - loading a drawing whose 200 signatures belong to 200 persons and periods, so that each
//   signature's code hash is checked once as the drawing is read; and one such check alone.
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/line.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/os/clock.h"
#include "shell/db_toolkit.h"
#include "signs/sign_authorisation.h"
#include "signs/sign_capture.h"
#include "signs/sign_code_hash.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"
#include "tests/bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A user interface that accepts every signature and shows no progress.
class Quiet_Ui : public Sign_Capture_Ui {
public:
    bool Ask_Name_And_Code(ZK_Sign&) override { return true; }
    void Open_Progress(const CString&, int) override {}
    void Step_Progress() override {}
    void Close_Progress() override {}
};

// The host with a new drawing open and locked, its user folders in a temporary folder, the
// signature classes registered and the clock at 2026-01-01.
struct Host : Bench_Host {
    Host()
        : Bench_Host("quorlin-bench-signatures"),
          dir(std::filesystem::temp_directory_path() / "quorlin-bench-signatures") {
        Sign_Base::rxInit();
        ZK_Sign_Class::rxInit();
        Temp_Sign::rxInit();
        host::os::SetClock(host::os::FixedClock(CTime(2026, 1, 1, 9, 0, 0)));
    }
    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }
    static AcDbObjectId Add(std::unique_ptr<AcDbEntity> entity) {
        return Db_Toolkit::Append_Entity(entity, 7, true, AcDbObjectId::kNull);
    }

    std::filesystem::path dir;
};

Host& The_Host() {
    static Host host;
    return host;
}

// A signature entity of the person: one 40 x 20 outer loop at (x, y) and a hole inside it.
std::unique_ptr<ZK_Sign_Class> Signature(int person, double x, double y) {
    AcArray<int> sizes;
    sizes.append(5);
    sizes.append(-4);
    AcGePoint3dArray points;
    for (const auto& [px, py] : {std::pair{0.0, 0.0},
                                 {40.0, 0.0},
                                 {40.0, 20.0},
                                 {0.0, 20.0},
                                 {0.0, 0.0},
                                 {10.0, 5.0},
                                 {20.0, 5.0},
                                 {15.0, 15.0},
                                 {10.0, 5.0}})
        points.append(AcGePoint3d(x + px, y + py, 0));
    return std::make_unique<ZK_Sign_Class>(person, CString("签名"), sizes, points);
}

void Library_Of_Persons(int persons) {
    g_Sign_Library.Clear();
    for (int person = 1; person <= persons; ++person) {
        auto* entry = new ZK_Sign;
        entry->person_number = person;
        entry->code = 100000 + person;
        g_Sign_Library.entries.Add(entry);
    }
}

// Four lines drawing the square from (x0, y0) to (x1, y1).
void Add_Square(Host& host, AcDbObjectIdArray& ids, double x0, double y0, double x1, double y1) {
    const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int side = 0; side < 4; ++side)
        ids.append(
            host.Add(std::make_unique<AcDbLine>(AcGePoint3d(corners[side][0], corners[side][1], 0),
                                                AcGePoint3d(corners[side + 1][0], corners[side + 1][1], 0))));
}

// Captures the entities as many times as the benchmark runs; each capture must give `loops` loops.
void Capture(benchmark::State& state, const AcDbObjectIdArray& ids, int loops) {
    Quiet_Ui ui;
    for (auto _ : state) {
        ZK_Sign sign;
        if (!Outline_From_Entities(ids, sign, ui) || sign.loops.GetSize() != loops)
            state.SkipWithError("the outline was not captured as the loops drawn");
        int vertices = 0;
        for (INT_PTR k = 0; k < sign.loops.GetSize(); ++k)
            vertices += sign.loops.GetAt(k)->xs.length();
        state.counters["vertices"] = vertices;
    }
    Db_Toolkit::Erase_Entities(ids);
}

void BM_CaptureTwoThousandSquares(benchmark::State& state) {
    Host& host = The_Host();
    AcDbObjectIdArray ids;
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 50; ++col)
            Add_Square(host, ids, col * 20.0, row * 20.0, col * 20.0 + 10, row * 20.0 + 10);
    }
    Capture(state, ids, 2000);
}

void BM_CaptureAFlatEllipseWithHoles(benchmark::State& state) {
    Host& host = The_Host();
    AcDbObjectIdArray ids;
    // 2000 x 105: pieces of a fiftieth of the outline's height, about 1,900 of them on it.
    ids.append(host.Add(std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                      AcGeVector3d(1000, 0, 0), 0.0526)));
    for (int i = 0; i < 9; ++i)
        ids.append(host.Add(
            std::make_unique<AcDbCircle>(AcGePoint3d(-800.0 + 200.0 * i, 0, 0), AcGeVector3d::kZAxis, 20.0)));
    Capture(state, ids, 10);
}

void BM_CaptureNestedSquares(benchmark::State& state) {
    Host& host = The_Host();
    AcDbObjectIdArray ids;
    for (int i = 0; i < 2000; ++i)
        Add_Square(host, ids, i * 0.1, i * 0.1, 1000 - i * 0.1, 1000 - i * 0.1);
    Capture(state, ids, 2000);
}

void BM_AuthorisationScan(benchmark::State& state) {
    Host& host = The_Host();
    Library_Of_Persons(10);
    AcDbObjectIdArray ids;
    for (int i = 0; i < 199000; ++i)
        ids.append(host.Add(std::make_unique<AcDbLine>(AcGePoint3d(i % 1000, i / 1000, 0),
                                                       AcGePoint3d(i % 1000 + 0.5, i / 1000 + 0.5, 0))));
    for (int i = 0; i < 1000; ++i) {
        auto sign = Signature(i % 10 + 1, (i % 40) * 50.0, 300.0 + (i / 40) * 30.0);
        sign->Set_Authorisation(100000 + i % 10 + 1, 20260101, 20261231);
        ids.append(host.Add(std::move(sign)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Drawing_Has_Unauthorised_Signature());
        AcDbObjectIdArray found;
        AcArray<int> persons;
        CStringArray names;
        AcArray<int> days;
        Collect_Drawing_Signatures(found, persons, names, days);
        if (found.length() != 1000 || persons.length() != 10)
            state.SkipWithError("the scan did not find the 1,000 signatures of 10 persons");
    }
    Db_Toolkit::Erase_Entities(ids);
}

void BM_LoadTwoHundredPersonsAndPeriods(benchmark::State& state) {
    Host& host = The_Host();
    Library_Of_Persons(200);
    const std::filesystem::path file = host.dir / "two_hundred_persons.dxf";
    {
        AcDbObjectIdArray ids;
        for (int person = 1; person <= 200; ++person) {
            auto sign = Signature(person, person * 50.0, 0.0);
            sign->Set_Authorisation(100000 + person, 20260101, 20260101 + person % 28);
            ids.append(host.Add(std::move(sign)));
        }
        Host::Db()->saveAs(CString::FromUtf8(file.string()));
        Db_Toolkit::Erase_Entities(ids);
    }
    // Each check is made once per load of the program: only the first load checks every hash.
    for (auto _ : state) {
        AcDbDatabase db(false, true);
        if (db.readDwgFile(CString::FromUtf8(file.string())) != Acad::eOk)
            state.SkipWithError("the drawing could not be read");
    }
}

void BM_CheckOneCodeHash(benchmark::State& state) {
    const std::string hash = Hash_Sign_Code(7, 123456, 20260101, 20261231);
    int code = 0;
    for (auto _ : state) // a new code each time, so that no earlier check is reused
        benchmark::DoNotOptimize(Sign_Code_Matches(hash, 7, ++code, 20260101, 20261231));
}

BENCHMARK(BM_CaptureTwoThousandSquares)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CaptureAFlatEllipseWithHoles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CaptureNestedSquares)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AuthorisationScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTwoHundredPersonsAndPeriods)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckOneCodeHash)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
