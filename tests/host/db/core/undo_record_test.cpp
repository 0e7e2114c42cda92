// Taking back a command that changed a dictionary puts the dictionary back as it was, and the
// entries it gained meanwhile go with it: one a step recorded elsewhere or nowhere added after the
// command's first change is erased, not left named by nothing (a save would keep it).
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open.h"
#include "host/db/undo_record.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

namespace {

AcDbObjectId AddToNamedObjects(AcDbDatabase& db, const wchar_t* name, AcDbObject* object) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(named->setAt(name, object, id), Acad::eOk);
    object->close();
    named->close();
    return id;
}

bool Named(AcDbDatabase& db, const wchar_t* name) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    const bool has = named->has(name);
    named->close();
    return has;
}

TEST(UndoRecord, EntriesADictionaryGainedOutsideTheRecordGoWhenItIsPutBack) {
    AcDbDatabase db;
    host::UndoRecord record;
    ASSERT_TRUE(host::BeginUndoRecord(db, record));
    const AcDbObjectId recorded = AddToNamedObjects(db, L"RECORDED", new AcDbDictionary);
    host::EndUndoRecord(db);
    const AcDbObjectId gained = AddToNamedObjects(db, L"GAINED", new AcDbXrecord);
    auto* kept = new AcDbXrecord;
    kept->disableUndoRecording(true);
    const AcDbObjectId marker = AddToNamedObjects(db, L"MARKER", kept);

    const host::UndoRecord::Result result = record.TakeBack();
    EXPECT_EQ(result.notRestored, 0);
    EXPECT_FALSE(Named(db, L"RECORDED"));
    EXPECT_FALSE(Named(db, L"GAINED"));
    EXPECT_TRUE(recorded.isErased());
    EXPECT_TRUE(gained.isErased());
    // A marker keeps what its maker decided: it stays, though the dictionary no longer names it.
    EXPECT_FALSE(marker.isErased());
}

} // namespace
