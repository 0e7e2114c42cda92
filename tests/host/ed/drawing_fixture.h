#pragma once
// A host with one new drawing and helpers that add named entities to its model space.

#include "test_host.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"

#include <map>
#include <string>
#include <vector>

class DrawingTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_host->documents().New();
        db = m_host->documents().curDocument()->database();
    }

    // Appends the entity to model space under the name (under a document lock, as application code
    // must).
    AcDbObjectId Add(const std::string& name, AcDbEntity* entity, const char* layer = "0") {
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        EXPECT_EQ(entity->setLayer(CString(layer)), Acad::eOk);
        entity->close();
        space->close();
        names[id] = name;
        return id;
    }
    AcDbObjectId Line(const std::string& name, double x1, double y1, double x2, double y2,
                      const char* layer = "0") {
        return Add(name, new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), layer);
    }
    void AddLayer(const char* name, bool off, bool frozen) {
        AcAxDocLock lock(db);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbLayerTableRecord();
        record->setName(CString(name));
        record->setIsOff(off);
        record->setIsFrozen(frozen);
        ASSERT_EQ(table->add(record), Acad::eOk);
        record->close();
        table->close();
    }
    // The names of a selection set's entities, in its order.
    std::vector<std::string> Names(const ads_name ss) {
        std::vector<std::string> result;
        Adesk::Int32 length = 0;
        if (acedSSLength(ss, &length) != RTNORM)
            return result;
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name ent;
            AcDbObjectId id;
            EXPECT_EQ(acedSSName(ss, i, ent), RTNORM);
            EXPECT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
            result.push_back(names.count(id) ? names[id] : "?");
        }
        return result;
    }

    AcDbDatabase* db = nullptr;
    std::map<AcDbObjectId, std::string> names;
};
