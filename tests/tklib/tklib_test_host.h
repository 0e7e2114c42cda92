#pragma once
// A fresh host per test with the marker and preview classes registered, the frame
// insertion's state empty and its settings set by the test (and put back afterwards).

#include "host/db/entities/text.h"
#include "shell/bplot_config.h"
#include "shell/watch_flags.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/tklib/frame_settings_kept.h"
#include "tklib/frame_preview_entity.h"
#include "tklib/insert_frame_state.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TklibTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        My_PLine::rxInit();
        g_Insert_Frame_State.Reset();
        g_Frame_Orientation = 0;
        g_Fit_Translation = AcGeMatrix3d::kIdentity;
        g_Fit_Scaling = AcGeMatrix3d::kIdentity;
        m_settings = std::make_unique<Frame_Settings_Kept>();
    }
    void TearDown() override {
        Clear_Insert_Frame_Repeat();
        g_Insert_Frame_State.Reset();
        g_Frame_Orientation = 0;
        m_settings.reset();
        RangesTest::TearDown();
    }

    static void Set_Frame_Settings(int mode, int step, int custom, int label) {
        Frame_Settings_Kept::Set(mode, step, custom, label);
    }
    static std::string Frame_Fixture(const char* name) {
        return (std::filesystem::path(QUORLIN_FIXTURES) / "frame_insert" / name).string();
    }

    // The model-space entities added after the first `from` ones.
    static AcDbObjectIdArray Added_Since(int from) {
        const AcDbObjectIdArray all = Model_Ids();
        AcDbObjectIdArray added;
        for (int i = from; i < all.length(); ++i)
            added.append(all[i]);
        return added;
    }
    // The union of the geometric extents of the entities (texts left out).
    static AcDbExtents Box_Of(const AcDbObjectIdArray& ids) {
        AcDbExtents box;
        for (const AcDbObjectId& id : ids) {
            AcDbEntityPointer entity(id, AcDb::kForRead);
            AcDbExtents one;
            if (entity.openStatus() == Acad::eOk && AcDbText::cast(entity.object()) == nullptr &&
                entity->getGeomExtents(one) == Acad::eOk)
                box.addExt(one);
        }
        return box;
    }
    // The single-line texts among the entities.
    static std::vector<AcDbObjectId> Texts_Of(const AcDbObjectIdArray& ids) {
        std::vector<AcDbObjectId> texts;
        for (const AcDbObjectId& id : ids) {
            AcDbObjectPointer<AcDbText> text(id, AcDb::kForRead);
            if (text.openStatus() == Acad::eOk)
                texts.push_back(id);
        }
        return texts;
    }

private:
    std::unique_ptr<Frame_Settings_Kept> m_settings;
};

inline void Expect_Point(const AcGePoint2d& p, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}
