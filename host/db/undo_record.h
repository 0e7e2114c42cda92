#pragma once
// What one command changed in a drawing, kept so that it can be taken back (U, UNDO): the objects
// it appended, the objects whose erased state it changed, and for each object it modified a copy
// made before the first change (the object's clone). Each object is recorded once, as it was when
// the command first touched it. Recording covers the one database it was begun on and only while
// it is open; objects whose undo recording is disabled (disableUndoRecording) are left out, and so
// are the changes of block table records and symbol tables, which hold only their entries (an
// entry appended is erased again, which takes it out of its container).

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class AcDbDatabase;
class AcDbObject;

namespace host {

class UndoRecord {
public:
    UndoRecord();
    ~UndoRecord();
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;

    // Whether the command left nothing to take back: what it appended it erased again, what it
    // erased it unerased, and it modified nothing (objects whose undo recording is disabled by now
    // do not count).
    bool Empty() const;

    // Called by the database while the record is open.
    void NoteAppended(ObjectSlot* slot);
    void NoteErased(const AcDbObject& object, bool erased);
    void NoteModify(const AcDbObject& object);

    struct Result {
        int restored = 0;          // objects put back as they were
        int notRestored = 0;       // objects left as the command left them (no copy, or open now)
        std::vector<CString> kept; // what each of those is: "图层 VIEWPORTS", "文字样式 Standard"
    };
    // Puts every object back as it was before the command, last change first: appended objects
    // are erased, erased ones unerased, modified ones take their copy's state again (a dictionary
    // put back erases the entries it gained since, which nothing would name). The database
    // must not be recording; its document must be writable now (a command runs).
    Result TakeBack();

private:
    struct Entry;
    Entry& EntryOf(ObjectSlot* slot, bool erasedBefore);

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<const ObjectSlot*, Entry*> m_bySlot;
    bool m_copying = false;
};

// Opens a record of the database's changes; false (and nothing changes) when one is open already.
bool BeginUndoRecord(AcDbDatabase& db, UndoRecord& record);
// Closes the database's record (the record keeps what it holds).
void EndUndoRecord(AcDbDatabase& db);

// What an object is, for a person: its kind and its name ("图层 VIEWPORTS", "布局 Model", "字典
// ZRudav"), or its kind and handle ("实体 LINE（句柄 2F）").
CString DescribeObject(const AcDbObject& object);

// Counts every change of the database's objects and header (appended, modified, erased or
// unerased): a drawing whose count differs from the one it had when it was read or saved has
// changes.
Adesk::UInt64 ChangeCount(const AcDbDatabase& db);

} // namespace host
