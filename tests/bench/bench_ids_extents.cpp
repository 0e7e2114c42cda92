// Ids_Extents over 100,000 block references of a block with a frame, a line and a text (the text
// is left out, as frame recognition measures), turned by varying angles; in world coordinates and
// with a UCS turned by 30 degrees.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "shell/extents.h"
#include "shell/ucs_transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Measures Ids_Extents on one list of block references, first with the UCS transform reset and
// then with a rotated one active. The static Drawing owns the database and the list of ids; it is
// made on first use, before timing starts, and serves both benchmarks. They steer the measured
// call through the global g_Ucs_Transform, so each sets it before its loop.
constexpr int kReferences = 100000;

template <class Entity> void Append(AcDbBlockTableRecord& block, std::unique_ptr<Entity> entity) {
    if (block.appendAcDbEntity(entity.get()) == Acad::eOk)
        entity.release()->close();
}

// A drawing with the references, made once and made the working drawing.
struct Drawing {
    Drawing() {
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        AcDbBlockTable* table = nullptr;
        db.getBlockTable(table, AcDb::kForWrite);
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(L"FRAME");
        AcDbObjectId block_id;
        // Adding the record first yields the block_id that the references need; the record stays
        // open, so that its entities can be appended before it is closed.
        table->add(block_id, block.get());
        table->close();
        auto outline = std::make_unique<AcDbPolyline>();
        const AcGePoint2d corners[] = {{0, 0}, {420, 0}, {420, 297}, {0, 297}};
        for (unsigned i = 0; i < 4; ++i)
            outline->addVertexAt(i, corners[i]);
        outline->setClosed(true);
        Append(*block, std::move(outline));
        Append(*block, std::make_unique<AcDbLine>(AcGePoint3d(235, 5, 0), AcGePoint3d(415, 5, 0)));
        Append(*block, std::make_unique<AcDbText>(AcGePoint3d(240, 10, 0), L"TITLE"));
        block.release()->close();

        AcDbBlockTableRecord* model = nullptr;
        acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite);
        // A grid of 300 to a row: reference 301 lies at (500, 400), turned by (301 % 8) * 0.25 =
        // 1.25 radians. The angles run from 0 to 1.75 in eight steps.
        for (int i = 0; i < kReferences; ++i) {
            auto reference = std::make_unique<AcDbBlockReference>(
                AcGePoint3d((i % 300) * 500.0, (i / 300) * 400.0, 0), block_id);
            reference->setRotation((i % 8) * 0.25);
            AcDbObjectId id;
            // Only references that were really appended enter ids, and the items reported are
            // counted from its length.
            if (model->appendAcDbEntity(id, reference.get()) == Acad::eOk) {
                reference.release()->close();
                ids.append(id);
            }
        }
        model->close();
    }
    AcDbDatabase db{true, true};
    AcDbObjectIdArray ids;
};

Drawing& The_Drawing() {
    static Drawing drawing;
    return drawing;
}

void IdsExtentsWorld(benchmark::State& state) {
    Drawing& drawing = The_Drawing();
    // Makes the result independent of any UCS left in the global.
    Reset_Ucs_Transform(g_Ucs_Transform);
    for (auto _ : state)
        benchmark::DoNotOptimize(Ids_Extents(drawing.ids));
    state.SetItemsProcessed(state.iterations() * drawing.ids.length());
}
BENCHMARK(IdsExtentsWorld)->Unit(benchmark::kMillisecond)->Iterations(5);

void IdsExtentsRotatedUcs(benchmark::State& state) {
    Drawing& drawing = The_Drawing();
    // Thirty degrees in radians. The x axis becomes about (0.866, 0.5) and the y axis (-0.5,
    // 0.866), perpendicular and of unit length.
    const double a = 3.14159265358979323846 / 6;
    g_Ucs_Transform.Active = true;
    g_Ucs_Transform.Ucs_To_World.setCoordSystem(
        AcGePoint3d::kOrigin, AcGeVector3d(std::cos(a), std::sin(a), 0),
        AcGeVector3d(-std::sin(a), std::cos(a), 0), AcGeVector3d::kZAxis);
    // The two matrices must stay inverses of each other, so this one is derived again whenever the
    // other is set.
    g_Ucs_Transform.World_To_Ucs = g_Ucs_Transform.Ucs_To_World.inverse();
    for (auto _ : state)
        benchmark::DoNotOptimize(Ids_Extents(drawing.ids));
    state.SetItemsProcessed(state.iterations() * drawing.ids.length());
    // The transform is global, so it is put back for whatever runs next.
    Reset_Ucs_Transform(g_Ucs_Transform);
}
BENCHMARK(IdsExtentsRotatedUcs)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
