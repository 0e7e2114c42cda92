// Drawing changes nothing: a header value an entity's draw sets counts as a change of the drawing
// only when the outermost draw ends with the header changed.

#include "host/db/database.h"
#include "host/db/undo_record.h"
#include "tests/host/db/core/test_box.h"
#include "tests/host/db/entities/world_draw_stub.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

// A box whose draw runs what it is given, and draws the boxes inside it.
class DrawingBox : public TestBox {
public:
    explicit DrawingBox(std::function<void()> draw) : m_draw(std::move(draw)) {}
    std::vector<DrawingBox*> inside;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override {
        m_draw();
        for (DrawingBox* box : inside)
            wd->geometry().draw(box);
        return true;
    }

private:
    std::function<void()> m_draw;
};

TEST(DrawScope, AHeaderValueADrawSetsCountsOnlyWhenTheOutermostDrawEndsWithItChanged) {
    struct Case {
        const char* what;
        // What the outer draw does, and what a draw inside it does after.
        std::function<void(AcDbDatabase&)> outer, inner;
        Adesk::UInt64 changes;
        AcDb::MeasurementValue measurement;
    };
    const auto imperial = [](AcDbDatabase& db) { db.setMeasurement(AcDb::kEnglish); };
    const auto metric = [](AcDbDatabase& db) { db.setMeasurement(AcDb::kMetric); };
    const auto nothing = [](AcDbDatabase&) {};
    const Case cases[] = {
        {"set and back",
         [&](AcDbDatabase& db) {
             imperial(db);
             metric(db);
         },
         nothing, 0, AcDb::kMetric},
        {"set and left", imperial, nothing, 1, AcDb::kEnglish},
        {"set to what it was", metric, nothing, 0, AcDb::kMetric},
        {"two values set, one back",
         [&](AcDbDatabase& db) {
             imperial(db);
             db.setLtscale(2.0);
             metric(db);
         },
         nothing, 1, AcDb::kMetric},
        {"set, and back by a draw inside", imperial, metric, 0, AcDb::kMetric},
        {"set inside and left", nothing, imperial, 1, AcDb::kEnglish},
    };
    for (const Case& c : cases) {
        AcDbDatabase db(true, true);
        ASSERT_EQ(db.measurement(), AcDb::kMetric);
        DrawingBox inner([&] { c.inner(db); });
        DrawingBox outer([&] { c.outer(db); });
        outer.inside.push_back(&inner);
        const Adesk::UInt64 before = host::ChangeCount(db);
        WorldDrawStub recorder;
        outer.worldDraw(&recorder);
        EXPECT_EQ(host::ChangeCount(db) - before, c.changes) << c.what;
        EXPECT_EQ(db.measurement(), c.measurement) << c.what;
    }
}

// A change made on one thread while an entity draws on another (the view's, paused between two
// turns) counts at once, as every change outside a draw does.
TEST(DrawScope, AChangeOutsideADrawCountsAtOnceWhileAnotherThreadDraws) {
    AcDbDatabase db(true, true);
    std::promise<void> drawing, changed;
    std::future<void> drawingStarted = drawing.get_future();
    std::future<void> changeMade = changed.get_future();
    DrawingBox box([&] {
        drawing.set_value();
        changeMade.wait();
    });
    std::thread view([&] {
        WorldDrawStub recorder;
        box.worldDraw(&recorder);
    });
    drawingStarted.wait();
    const Adesk::UInt64 before = host::ChangeCount(db);
    db.setMeasurement(AcDb::kEnglish);
    EXPECT_EQ(host::ChangeCount(db) - before, 1u);
    changed.set_value();
    view.join();
    EXPECT_EQ(host::ChangeCount(db) - before, 1u);
}

} // namespace
