// Database reactors: header variable changes are announced before and after, with their success;
// the reactor list survives a reactor that removes itself or another during a notification.

#include "host/db/database.h"
#include "host/db/database_reactor.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class HeaderRecorder : public AcDbDatabaseReactor {
public:
    void headerSysVarWillChange(const AcDbDatabase*, const ACHAR* name) override {
        log.push_back("will " + CString(name).ToUtf8());
    }
    void headerSysVarChanged(const AcDbDatabase*, const ACHAR* name, bool success) override {
        log.push_back("changed " + CString(name).ToUtf8() + (success ? " ok" : " failed"));
    }
    std::vector<std::string> log;
};

TEST(DatabaseReactor, HeaderVariablesAnnounceTheirChangeAndItsSuccess) {
    struct Case {
        const char* name;
        std::function<Acad::ErrorStatus(AcDbDatabase&)> change;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"ltscale",
         [](AcDbDatabase& db) { return db.setLtscale(2.0); },
         {"will LTSCALE", "changed LTSCALE ok"}},
        {"bad ltscale",
         [](AcDbDatabase& db) { return db.setLtscale(-1.0); },
         {"will LTSCALE", "changed LTSCALE failed"}},
        {"insunits",
         [](AcDbDatabase& db) { return db.setInsunits(4); },
         {"will INSUNITS", "changed INSUNITS ok"}},
        {"clayer",
         [](AcDbDatabase& db) { return db.setClayer(db.layerZero()); },
         {"will CLAYER", "changed CLAYER ok"}},
        {"ucs",
         [](AcDbDatabase& db) {
             return db.setUcs(AcGePoint3d(1, 2, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
         },
         {"will UCSORG", "will UCSXDIR", "will UCSYDIR", "changed UCSORG ok", "changed UCSXDIR ok",
          "changed UCSYDIR ok"}},
    };
    for (const Case& c : cases) {
        AcDbDatabase db;
        HeaderRecorder recorder;
        db.addReactor(&recorder);
        c.change(db);
        EXPECT_EQ(recorder.log, c.log) << c.name;
        db.removeReactor(&recorder);
    }
}

// Removes a reactor (itself or another) at its first appended notification.
class Remover : public AcDbDatabaseReactor {
public:
    Remover(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void objectAppended(const AcDbDatabase* db, const AcDbObject*) override {
        m_log.push_back(m_name);
        if (target != nullptr) {
            const_cast<AcDbDatabase*>(db)->removeReactor(target);
            target = nullptr;
        }
    }
    AcDbDatabaseReactor* target = nullptr;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(DatabaseReactor, AReactorThatRemovesItselfOrAnotherMakesNobodyMissANotification) {
    AcDbDatabase db;
    std::vector<std::string> log;
    Remover a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    a.target = &a; // removes itself: b, the next one, is still told
    c.target = &d; // removes the one after it: d is not told, as it is no longer registered
    for (Remover* r : {&a, &b, &c, &d})
        db.addReactor(r);
    AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    EXPECT_EQ(log, std::vector<std::string>({"a", "b", "c"}));
    log.clear();
    AppendBox(db, AcGePoint3d(2, 0, 0), AcGePoint3d(3, 1, 0));
    EXPECT_EQ(log, std::vector<std::string>({"b", "c"}));
    db.removeReactor(&b);
    db.removeReactor(&c);
}

} // namespace
