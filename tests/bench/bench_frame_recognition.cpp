// Frame recognition over a generated drawing of 200,000 model-space entities holding 1,000 frames
// in a 40 x 25 grid: 500 frames drawn as closed polylines and 500 as four loose lines, each holding
// a title block of 40 horizontal and vertical rulings, 40 closed cells and 117 other entities
// (diagonal lines and circles), and each polyline frame one more circle. One call recognises every frame:
// candidates, nesting, loose-line rectangles and the empty-frame check, with a marker per frame.
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "ranges/frame_recognition.h"
#include "ranges/marker_entities.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"
#include "shell/spaces_entities.h"
#include "tests/bench/bench_host.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times Recognise_Frames on one large generated drawing under three combinations of settings. The
// first benchmark to run makes the Drawing, whose constructor opens a host, fills model space
// through Builder and gathers the ids and the space that each call is then given. All benchmarks
// share that Drawing, so its making falls outside the timed loops. Recognise writes its choices
// into g_BPlot_Config before timing, which keeps a benchmark independent of the ones run before
// it.
constexpr int kColumns = 40;
constexpr int kRows = 25;
// Brings the total to 200,000: a polyline frame adds 1 + 1 + 40 + 40 + 117 = 199 entities and a
// loose-line frame 4 + 40 + 40 + 117 = 201, and there are 500 of each.
constexpr int kOthers = 117;

struct Builder {
    AcDbBlockTableRecord* model = nullptr;
    int count = 0;
    // Ownership passes to the database only when the append succeeds: the pointer is then released
    // and the entity closed. After a failed append the unique_ptr still deletes the entity, and
    // count leaves it out.
    template <class Entity> void Add(std::unique_ptr<Entity> entity) {
        if (model->appendAcDbEntity(entity.get()) == Acad::eOk) {
            entity.release()->close();
            ++count;
        }
    }
    void Line(double x1, double y1, double x2, double y2) {
        Add(std::make_unique<AcDbLine>(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    void Rectangle(double x1, double y1, double x2, double y2) {
        auto polyline = std::make_unique<AcDbPolyline>();
        const AcGePoint2d corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        for (unsigned i = 0; i < 4; ++i)
            polyline->addVertexAt(i, corners[i]);
        // The closed flag supplies the fourth side, so the first corner is not repeated as a fifth
        // vertex.
        polyline->setClosed(true);
        Add(std::move(polyline));
    }
};

// The drawing of frames in the benchmark's host.
struct Drawing {
    // The host member is initialised before this body runs, so a working database is already there
    // to be filled.
    Drawing() {
        Temp_PlotRec::rxInit();
        // A plain pointer to a member: it stays good between benchmarks because The_Drawing keeps
        // the object in a static.
        g_Active_Dwg_Plot_Setting = &options;

        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        Builder build;
        acdbOpenObject(build.model, db->modelSpaceId(), AcDb::kForWrite);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                // The pitch exceeds the frame size of 8410 x 5940, leaving gaps of 590 across and
                // 560 up, so neighbouring frames never touch.
                const double x = col * 9000.0;
                const double y = row * 6500.0;
                const double w = 8410.0;
                const double h = 5940.0;
                // Both kinds alternate like a chessboard: each row of 40 has 20 of each, hence 500
                // and 500 over 25 rows.
                if ((row + col) % 2 == 0) {
                    build.Rectangle(x, y, x + w, y + h);
                    build.Add(std::make_unique<AcDbCircle>(AcGePoint3d(x + 4000, y + 5000, 0),
                                                           AcGeVector3d::kZAxis, 300.0));
                } else {
                    // The four lines run round the frame, each starting at exactly the point where
                    // the previous one ends.
                    build.Line(x, y, x + w, y);
                    build.Line(x + w, y, x + w, y + h);
                    build.Line(x + w, y + h, x, y + h);
                    build.Line(x, y + h, x, y);
                }
                // Title block rulings and cells in the lower right corner.
                for (int i = 0; i < 20; ++i) {
                    build.Line(x + 5000, y + 100 + i * 50, x + 8300, y + 100 + i * 50);
                    build.Line(x + 5000 + i * 150, y + 100, x + 5000 + i * 150, y + 1050);
                }
                // Two rows of 20 cells, each 90 x 30, set between the rulings: cell 21 has column
                // 1 and row 1, so it spans x + 5160 to x + 5250 and y + 160 to y + 190.
                for (int i = 0; i < 40; ++i)
                    build.Rectangle(x + 5010 + (i % 20) * 150, y + 110 + (i / 20) * 50,
                                    x + 5100 + (i % 20) * 150, y + 140 + (i / 20) * 50);
                for (int i = 0; i < kOthers; ++i) {
                    // Thirteen to a row makes nine full rows, as 13 * 9 = 117. They start at y +
                    // 1500, above the title block, whose rulings end at y + 1050.
                    const double px = x + 300 + (i % 13) * 300;
                    const double py = y + 1500 + (i / 13) * 400;
                    if (i % 2 == 0)
                        build.Line(px, py, px + 200, py + 150);
                    else
                        build.Add(
                            std::make_unique<AcDbCircle>(AcGePoint3d(px, py, 0), AcGeVector3d::kZAxis, 80.0));
                }
            }
        }
        // The record is held open for writing during the whole build and is closed before the ids
        // are collected from it.
        build.model->close();
        entities = build.count;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, db->modelSpaceId());
        space = db->modelSpaceId();
    }
    Bench_Host host{"quorlin-bench-frames"};
    Dwg_Plot_Setting options;
    AcDbObjectIdArray ids;
    AcDbObjectId space;
    int entities = 0;
};

Drawing& The_Drawing() {
    static Drawing drawing;
    return drawing;
}

void Recognise(benchmark::State& state, int loose_lines, int exclude_blank = 1) {
    Drawing& drawing = The_Drawing();
    g_BPlot_Config.Frame_Loose_Lines = loose_lines;
    g_BPlot_Config.Frame_All_Blocks = 1;
    g_BPlot_Config.Frame_Exclude_Blank = exclude_blank;
    INT_PTR found = 0;
    for (auto _ : state) {
        Plot_Range_Set set;
        Recognise_Frames(set, drawing.ids, drawing.space);
        // Overwritten in each pass, so the "frames" counter reports the last one.
        found = set.All_Ranges.GetSize();
        // Clearing the set is kept out of the measured time.
        state.PauseTiming();
        set.Clear_Ranges();
        state.ResumeTiming();
    }
    state.counters["entities"] = drawing.entities;
    state.counters["frames"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * drawing.entities);
}

void RecogniseWithLooseLines(benchmark::State& state) {
    Recognise(state, 1);
}
BENCHMARK(RecogniseWithLooseLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void RecognisePolylinesOnly(benchmark::State& state) {
    Recognise(state, 0);
}
BENCHMARK(RecognisePolylinesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Differs from RecognisePolylinesOnly in Frame_Exclude_Blank alone, so the gap between their times
// is the cost or gain of that setting.
void RecognisePolylinesOnlyKeepingBlank(benchmark::State& state) {
    Recognise(state, 0, 0);
}
BENCHMARK(RecognisePolylinesOnlyKeepingBlank)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
