#pragma once
// A host with one new drawing and helpers that add named entities to its model space.

#include "test_host.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/aced.h"

#include <map>
#include <string>
#include <vector>

// What the command PICKONE selected last. PICKONE asks "Pick: " once, as a prompted selection of
// one pick does: the script's next line gives a point, or a window ("W") or crossing ("C") and its
// two corners.
inline std::vector<AcDbObjectId>& PickedLast() {
    static std::vector<AcDbObjectId> ids;
    return ids;
}

inline void PickOne() {
    const ACHAR* prompts[2] = {L"\nPick: ", L""};
    ads_name ss;
    PickedLast().clear();
    if (acedSSGet(L"_:$", prompts, nullptr, nullptr, ss) != RTNORM)
        return;
    Adesk::Int32 length = 0;
    acedSSLength(ss, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name ent;
        AcDbObjectId id;
        acedSSName(ss, i, ent);
        acdbGetObjectId(id, ent);
        PickedLast().push_back(id);
    }
    acedSSFree(ss);
}

class DrawingTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_host->documents().New();
        db = m_host->documents().curDocument()->database();
        acedRegCmds->addCommand(L"T", L"PICKONE", L"PICKONE", ACRX_CMD_MODAL, PickOne);
    }

    // The entities PICKONE selects from `answer` (a point "x,y", or "W" or "C" and two corners), in
    // the selection's order.
    std::vector<AcDbObjectId> PickedBy(const CString& answer) {
        PickedLast().clear();
        EditorTest::Run((CString("PICKONE\n") + answer + CString("\n\n")).ToUtf8().c_str());
        return PickedLast();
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
