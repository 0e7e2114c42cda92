// The frame insertion's two heavy steps on drawings built in memory:
//   analysis  a frame picked in the drawing, of 10,008 segments: an outer and an inner border and
//             a title block of 50 horizontal and 50 vertical rulings, each drawn as 100 pieces
//             (merged into rulings, split where they cross, the drawing area traced around the
//             title block), and a frame of 10,008 separate short lines (a hatch-like field);
//   fit       the L-shaped frame of tests/fixtures/frame_insert/l_frame/l.dxf fitted around
//             200,000 entities (lines and circles filling a field that runs into the corner the
//             title block takes) at steps of 10 %: box fit, strips, point cloud of the entities,
//             thinning, and the search for the scale and centre.
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "shell/bplot_config.h"
#include "shell/spaces_entities.h"
#include "tests/bench/bench_host.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_fit.h"
#include "tklib/insert_frame_state.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct Builder {
    AcDbBlockTableRecord* model = nullptr;
    AcDbObjectIdArray ids;
    template <class Entity> void Add(std::unique_ptr<Entity> entity) {
        AcDbObjectId id;
        if (model->appendAcDbEntity(id, entity.get()) == Acad::eOk) {
            entity.release()->close();
            ids.append(id);
        }
    }
    void Line(double x1, double y1, double x2, double y2) {
        Add(std::make_unique<AcDbLine>(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    void Rectangle(double x1, double y1, double x2, double y2) {
        Line(x1, y1, x2, y1);
        Line(x2, y1, x2, y2);
        Line(x2, y2, x1, y2);
        Line(x1, y2, x1, y1);
    }
};

// The benchmark's host, and a builder over its model space.
struct Host {
    Builder Open_Model() const {
        Builder build;
        acdbOpenObject(build.model, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                       AcDb::kForWrite);
        return build;
    }
    Bench_Host host{"quorlin-bench-frame-insert"};
};

Host& The_Host() {
    static Host host;
    return host;
}

// A frame 42000 x 29700 with an inner border and a title block of rulings in pieces.
AcDbObjectIdArray Ruled_Frame() {
    Builder build = The_Host().Open_Model();
    build.Rectangle(0, 0, 42000, 29700);
    build.Rectangle(2500, 500, 41500, 29200);
    for (int i = 0; i < 50; ++i) {
        const double y = 500 + i * 100;
        const double x = 25000 + i * 330;
        for (int k = 0; k < 100; ++k) {
            build.Line(25000 + k * 165, y, 25000 + (k + 1) * 165, y);
            build.Line(x, 500 + k * 49, x, 500 + (k + 1) * 49);
        }
    }
    build.model->close();
    return build.ids;
}

// A frame whose field holds 10,000 separate short horizontal and vertical strokes.
AcDbObjectIdArray Stroked_Frame() {
    Builder build = The_Host().Open_Model();
    build.Rectangle(100000, 0, 142000, 29700);
    build.Rectangle(102500, 500, 141500, 29200);
    for (int i = 0; i < 10000; ++i) {
        const double x = 103000 + (i % 100) * 380;
        const double y = 1000 + (i / 100) * 280;
        if (i % 2 == 0)
            build.Line(x, y, x + 120, y);
        else
            build.Line(x, y, x, y + 120);
    }
    build.model->close();
    return build.ids;
}

void Analyse(benchmark::State& state, AcDbObjectIdArray (*make)()) {
    The_Host();
    const AcDbObjectIdArray ids = make();
    int points = 0;
    for (auto _ : state) {
        g_Insert_Frame_State.Reset();
        g_Insert_Frame_State.Picked_Ids = ids;
        if (!Analyse_Frame())
            state.SkipWithError("no frame found");
        points = g_Insert_Frame_State.Drawing_Area.length();
    }
    state.counters["segments"] = ids.length();
    state.counters["area points"] = points;
}

// 200,000 entities in a 4000 x 2600 field whose lower right part reaches into the title block's
// corner once the frame sits around the field.
AcDbObjectIdArray Field() {
    Builder build = The_Host().Open_Model();
    for (int i = 0; i < 200000; ++i) {
        const double x = 500000 + (i % 500) * 8.0;
        const double y = (i / 500) * 6.5;
        if (i % 3 == 0)
            build.Add(std::make_unique<AcDbCircle>(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 2.5));
        else
            build.Line(x, y, x + 5, y + 3);
    }
    build.model->close();
    return build.ids;
}

void Fit_L_Frame(benchmark::State& state) {
    The_Host();
    static const AcDbObjectIdArray field = Field();
    g_BPlot_Config.Frame_Insert_Mode = 2;
    g_BPlot_Config.Frame_Scale_Modulus = 4;
    g_Insert_Frame_State.Reset();
    g_Insert_Frame_State.Library_File =
        CString::FromUtf8(std::string(QUORLIN_SOURCE_DIR) + "/tests/fixtures/frame_insert/l_frame/l.dxf");
    if (!Analyse_Frame()) {
        state.SkipWithError("the L-shaped frame cannot be read");
        return;
    }
    double scale = 0.0;
    for (auto _ : state) {
        AcGeMatrix3d translation;
        AcGeMatrix3d scaling;
        if (!Fit_Frame_Around(field, 0, translation, scaling))
            state.SkipWithError("no fit");
        scale = scaling.scale();
    }
    state.counters["entities"] = field.length();
    state.counters["scale"] = scale;
}

} // namespace

BENCHMARK_CAPTURE(Analyse, rulings_in_pieces, &Ruled_Frame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Analyse, separate_strokes, &Stroked_Frame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Fit_L_Frame)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
