#pragma once
// A fresh host per test with the marker classes registered, a drawing open and the plot options
// in force, as a batch command has them.

#include "host/db/block_table.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "ranges/marker_entities.h"
#include "ranges/plot_range.h"
#include "shell/dwg_plot_setting.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class RangesTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        Temp_PlotRec::rxInit();
        Temp_PlotRec2::rxInit();
        g_Marker_Erase_Notify = 1;
        m_saved_active = g_Active_Dwg_Plot_Setting;
        Default_Dwg_Plot_Setting(m_options);
        g_Active_Dwg_Plot_Setting = &m_options;
    }
    void TearDown() override {
        g_Active_Dwg_Plot_Setting = m_saved_active;
        ToolkitTest::TearDown();
    }

    // Opens a drawing outside the fixtures folder as the working drawing.
    AcDbDatabase* Open_Fixture_Path(const std::string& path) {
        const std::string relative = std::filesystem::relative(path, QUORLIN_FIXTURES).string();
        return Open_Fixture(relative.c_str());
    }

public:
    // Appends a closed light polyline through the corners to the current space.
    static AcDbObjectId Add_Rectangle(double x1, double y1, double x2, double y2,
                                      AcDbObjectId space = AcDbObjectId::kNull) {
        auto polyline = std::make_unique<AcDbPolyline>();
        const double xs[4] = {x1, x2, x2, x1};
        const double ys[4] = {y1, y1, y2, y2};
        for (int i = 0; i < 4; ++i)
            polyline->addVertexAt(i, AcGePoint2d(xs[i], ys[i]));
        polyline->setClosed(true);
        return Toolkit_Spaces_Entities::Append_Entity(polyline, static_cast<Adesk::UInt32>(-1), true,
                                                      AcDbObjectId::kNull, space);
    }
    static AcDbObjectId Add_Line(double x1, double y1, double x2, double y2,
                                 AcDbObjectId space = AcDbObjectId::kNull) {
        auto line = std::make_unique<AcDbLine>(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        return Toolkit_Spaces_Entities::Append_Entity(line, static_cast<Adesk::UInt32>(-1), true,
                                                      AcDbObjectId::kNull, space);
    }
    // A block of the name holding the entities (which it takes), in the working drawing.
    static AcDbObjectId Add_Block(const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, block), Acad::eOk);
        table->close();
        for (AcDbEntity* entity : entities) {
            EXPECT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        }
        block->close();
        return id;
    }
    // Appends the entity (which it takes) to the current space.
    static AcDbObjectId Add_Entity(AcDbEntity* entity) {
        std::unique_ptr<AcDbEntity> owned(entity);
        return Toolkit_Spaces_Entities::Append_Entity(owned, static_cast<Adesk::UInt32>(-1), true,
                                                      AcDbObjectId::kNull);
    }
    // The live markers of the space, in order.
    static std::vector<AcDbObjectId> Markers(AcDbObjectId space = AcDbObjectId::kNull) {
        AcDbObjectIdArray ids;
        Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, space.isNull() ? Db()->modelSpaceId() : space);
        std::vector<AcDbObjectId> markers;
        for (const AcDbObjectId& id : ids) {
            AcDbObjectPointer<Temp_PlotRec> marker(id, AcDb::kForRead);
            if (marker.openStatus() == Acad::eOk)
                markers.push_back(id);
        }
        return markers;
    }

    Dwg_Plot_Setting m_options;

private:
    Dwg_Plot_Setting* m_saved_active = nullptr;
};
