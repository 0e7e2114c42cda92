// One drawing per sheet: each file holds exactly its sheet's content, as a block when asked; the
// host reads it back and python3-ezdxf audits it clean. And the geometry tests that choose what
// belongs to a window.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/viewport.h"
#include "host/db/layout.h"
#include "plot/dwg_export.h"
#include "tests/host/db/dxf/ezdxf_audit.h"
#include "tests/plot/plot_batch_test_host.h"

namespace fs = std::filesystem;

namespace {

// The class names of the model-space entities of a drawing file read by the host, and those of the
// first block reference's block.
struct File_Content {
    std::vector<std::string> model;
    std::vector<std::string> block;
};

File_Content Read_Back(const fs::path& path) {
    File_Content content;
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(CString::FromUtf8(path.string()).GetString()), Acad::eOk) << path;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return content;
    AcDbObjectId block;
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        it->getEntity(entity, AcDb::kForRead);
        content.model.push_back(CString(entity->isA()->name()).ToUtf8());
        if (const auto* reference = AcDbBlockReference::cast(entity); reference != nullptr && block.isNull())
            block = reference->blockTableRecord();
        entity->close();
    }
    delete it;
    model->close();
    if (!block.isNull()) {
        AcDbObjectIdArray ids;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, block, AcDb::kForRead) == Acad::eOk) {
            AcDbBlockTableRecordIterator* inner = nullptr;
            record->newIterator(inner);
            for (; !inner->done(); inner->step()) {
                AcDbEntity* entity = nullptr;
                inner->getEntity(entity, AcDb::kForRead);
                content.block.push_back(CString(entity->isA()->name()).ToUtf8());
                entity->close();
            }
            delete inner;
            record->close();
        }
    }
    return content;
}

TEST_F(PlotBatchTest, EachSheetBecomesADrawingOfItsOwnContentThatTheHostAndEzdxfRead) {
    Add_Sheet("D1", 0);
    Add_Sheet("D2", 500, true);
    Add_Line(2000, 0, 2100, 100); // outside every sheet
    m_options.Output_Format = 6;
    for (const int as_block : {0, 1}) {
        g_BPlot_Config.Dwg_Save_As_Block = as_block;
        ASSERT_TRUE(Export_Batch_To_Dwg(*Generic_Batch_Run(*m_set, m_options)));
        for (const char* name : {"D1.dxf", "D2.dxf"}) {
            const fs::path file = Out(name);
            ASSERT_TRUE(fs::exists(file)) << name;
            const File_Content content = Read_Back(file);
            if (as_block == 0) {
                EXPECT_EQ(content.model, (std::vector<std::string>{"AcDbPolyline", "AcDbLine"})) << name;
            } else {
                EXPECT_EQ(content.model, (std::vector<std::string>{"AcDbBlockReference"})) << name;
                EXPECT_EQ(content.block, (std::vector<std::string>{"AcDbPolyline", "AcDbLine"})) << name;
            }
            bool clean = false;
            const std::string report = EzdxfAudit(file.string(), clean);
            EXPECT_TRUE(clean) << name << "\n" << report;
        }
    }
}

TEST(DwgExportGeometry, WhatBelongsToAWindow) {
    const AcGePoint3d w0(0, 0, 0), w1(100, 100, 0);
    // A box half inside is kept; a sliver below 1% on an axis of both is not.
    EXPECT_TRUE(Boxes_Overlap_Enough(w0, w1, AcGePoint3d(50, 50, 0), AcGePoint3d(150, 60, 0), 0.01));
    EXPECT_FALSE(Boxes_Overlap_Enough(w0, w1, AcGePoint3d(99.5, 0, 0), AcGePoint3d(200, 100, 0), 0.01));
    EXPECT_FALSE(Boxes_Overlap_Enough(w0, w1, AcGePoint3d(101, 0, 0), AcGePoint3d(200, 100, 0), 0.01));
    // A horizontal line across the window crosses it; a diagonal passing outside a corner does not.
    EXPECT_TRUE(Line_Crosses_Box(AcGePoint3d(-10, 50, 0), AcGePoint3d(110, 50, 0), w0, w1));
    EXPECT_FALSE(Line_Crosses_Box(AcGePoint3d(90, 120, 0), AcGePoint3d(120, 90, 0), w0, w1));
    EXPECT_TRUE(Line_Crosses_Box(AcGePoint3d(50, -10, 0), AcGePoint3d(50, 110, 0), w0, w1));
    // A frame that coincides with the window is inside it.
    EXPECT_TRUE(Box_Inside_Box(w0, w1, AcGePoint3d(0, 0, 0), AcGePoint3d(100, 100, 0)));
    EXPECT_FALSE(Box_Inside_Box(w0, w1, AcGePoint3d(0, 0, 0), AcGePoint3d(100.1, 100, 0)));
}

} // namespace

namespace {

// The class names of the entities of a block of a drawing read back.
std::vector<std::string> Entity_Classes(AcDbObjectId block) {
    std::vector<std::string> names;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk)
        return names;
    AcDbBlockTableRecordIterator* it = nullptr;
    record->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        it->getEntity(entity, AcDb::kForRead);
        names.push_back(CString(entity->isA()->name()).ToUtf8());
        entity->close();
    }
    delete it;
    record->close();
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PlotBatchTest, ALayoutSheetKeepsItsViewportOverACopyOfTheModelSpace) {
    Open_Fixture("layouts.dxf");
    m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(L"")));
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    ASSERT_EQ(manager->setCurrentLayout(L"布局1"), Acad::eOk);
    const AcDbObjectId paper = manager->getActiveLayoutBTRId();
    auto* range = new Plot_Drawing1();
    range->Owner_Space = paper;
    range->Max_X = 420;
    range->Max_Y = 297;
    range->Width = 420;
    range->Height = 297;
    range->Output_Name = L"P1";
    m_set->All_Ranges.Add(range);
    m_set->Kept_Ranges.Add(range);
    m_options.Output_Format = 6;
    g_BPlot_Config.Dwg_Save_As_Block = 0;
    ASSERT_TRUE(Export_Batch_To_Dwg(*Generic_Batch_Run(*m_set, m_options)));
    const fs::path file = Out("P1.dxf");
    ASSERT_TRUE(fs::exists(file));
    bool clean = false;
    const std::string report = EzdxfAudit(file.string(), clean);
    EXPECT_TRUE(clean) << report;

    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(CString::FromUtf8(file.string()).GetString()), Acad::eOk);
    // The layout's own viewport, and the sheet's text and viewport rebuilt around the window's
    // centre; the model space as one reference of "temp_block".
    EXPECT_EQ(Entity_Classes(db.paperSpaceId()),
              (std::vector<std::string>{"AcDbText", "AcDbViewport", "AcDbViewport"}));
    AcDbBlockTableRecord* paper_space = nullptr;
    ASSERT_EQ(acdbOpenObject(paper_space, db.paperSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    paper_space->newIterator(it);
    bool rebuilt = false;
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        it->getEntity(entity, AcDb::kForRead);
        if (const auto* viewport = AcDbViewport::cast(entity))
            rebuilt = rebuilt || (std::abs(viewport->width() - 380) < 1e-6 &&
                                  std::abs(viewport->height() - 257) < 1e-6 &&
                                  viewport->centerPoint().distanceTo(AcGePoint3d::kOrigin) < 1e-6);
        entity->close();
    }
    delete it;
    paper_space->close();
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(Entity_Classes(db.modelSpaceId()), (std::vector<std::string>{"AcDbBlockReference"}));
    AcDbLayout* layout = nullptr;
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, db.paperSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectId layout_id = record->getLayoutId();
    record->close();
    ASSERT_EQ(acdbOpenObject(layout, layout_id, AcDb::kForRead), Acad::eOk);
    CString name;
    layout->getLayoutName(name);
    layout->close();
    EXPECT_EQ(name, CString(L"P1"));
}

} // namespace
