// A dimension another program wrote with groups the host does not model is kept as read and still
// drawn: its block (tests/fixtures/make_writer_forms_fixtures.py, kept_dimension.dxf) placed at its
// group 12, checked on the pixels of the PNG file, with nothing left out of the plot.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class KeptDimensionPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        const std::string path = std::string(QUORLIN_FIXTURES) + "/kept_dimension.dxf";
        ASSERT_EQ(mDb.readDwgFile(CString::FromUtf8(path).GetString()), Acad::eOk);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{false, true};
};

using plot_test::WindowPixelX;
using plot_test::WindowPixelY;

TEST_F(KeptDimensionPlotTest, TheDimensionIsKeptAsReadAndDrawsItsBlockAtItsGroup12) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, mDb.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(space->newIterator(it), Acad::eOk);
    int kept = 0;
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
        if (const auto* proxy = AcDbProxyEntity::cast(entity)) {
            ++kept;
            EXPECT_EQ(CString(proxy->originalDxfName()), CString(L"DIMENSION"));
            EXPECT_FALSE(proxy->dimBlockId().isNull());
            AcDbExtents box;
            ASSERT_EQ(proxy->getGeomExtents(box), Acad::eOk);
            EXPECT_NEAR(box.minPoint().x, 100, 0.5); // the ticks reach a little past the extension lines
            EXPECT_NEAR(box.maxPoint().x, 160, 0.5);
            EXPECT_NEAR(box.minPoint().y, 50, 1e-6); // the definition points
            EXPECT_GT(box.maxPoint().y, 70);
        }
        entity->close();
    }
    delete it;
    space->close();
    EXPECT_EQ(kept, 1);

    const std::string png = mOut.file("kept_dimension.png");
    const host::plot::PlotLayoutResult result =
        plot_test::PlotModelWindow(mDb, L"Z_PNG.pc3", 0, 0, 300, 200, png);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.leftOut.empty()) << result.leftOut.front();
    EXPECT_TRUE(result.notes.empty()) << result.notes.front();
    const plot_test::Pixels page = plot_test::ReadPng(png);
    ASSERT_EQ(page.width, 594);
    ASSERT_EQ(page.height, 420);
    // The block's dimension line (y = 20) and first extension line (x = 0), moved by (100, 50).
    EXPECT_TRUE(page.inkNear(WindowPixelX(110), WindowPixelY(70), 1)) << "the dimension line";
    EXPECT_TRUE(page.inkNear(WindowPixelX(150), WindowPixelY(70), 1)) << "the dimension line";
    EXPECT_TRUE(page.inkNear(WindowPixelX(100), WindowPixelY(60), 1)) << "the first extension line";
    EXPECT_TRUE(page.inkNear(WindowPixelX(160), WindowPixelY(60), 1)) << "the second extension line";
    // Nothing where the block's own coordinates would put it.
    EXPECT_FALSE(page.inkNear(WindowPixelX(10), WindowPixelY(20), 3)) << "the block unplaced";
    EXPECT_FALSE(page.inkNear(WindowPixelX(50), WindowPixelY(20), 3)) << "the block unplaced";
}

} // namespace
