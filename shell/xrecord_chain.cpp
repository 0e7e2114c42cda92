/*
 * Builds and reads typed result-buffer chains and stores them in a drawing. The free append
 * functions and Resbuf_Chain make their items with the same helpers, so both give chains that the
 * readers understand. A reader moves the caller's pointer on only after a success, so values have
 * to be read in the order in which they were appended. The two record functions carry such a chain
 * to and from an xrecord found by name through two dictionaries.
 */
#include "shell/xrecord_chain.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"

#include <string>

namespace {

// The group code tells which member of the value union is in use: 90 goes with rlong, 40 with
// rreal, and 1 and 5 with rstring. The readers rely on this pairing.
resbuf* New_Int_Item(int value) {
    resbuf* item = acutNewRb(90);
    item->resval.rlong = value;
    return item;
}

resbuf* New_Real_Item(double value) {
    resbuf* item = acutNewRb(40);
    item->resval.rreal = value;
    return item;
}

resbuf* New_Text_Item(int code, const CString& text) {
    resbuf* item = acutNewRb(code);
    // The item needs its own string from acutNewString, because acutRelRb frees it together with
    // the item.
    item->resval.rstring = acutNewString(text.GetString());
    return item;
}

// The handle's item, or null when the handle has no text form.
resbuf* New_Handle_Item(const AcDbHandle& handle) {
    const std::string hex = handle.hexText();
    return hex.empty() ? nullptr : New_Text_Item(5, CString(hex.c_str()));
}

// The tail must be the last item of its chain, as its link is overwritten. Whatever followed it
// would be lost.
void Link(resbuf*& tail, resbuf* item) {
    tail->rbnext = item;
    tail = item;
}

// The null test makes the end of a chain look like a code that does not match, so the readers need
// no separate test for it.
bool At(const resbuf* item, int code) {
    return item != nullptr && item->restype == code;
}

} // namespace

void Resbuf_Append_Int(resbuf*& tail, int value) {
    Link(tail, New_Int_Item(value));
}

void Resbuf_Append_Real(resbuf*& tail, double value) {
    Link(tail, New_Real_Item(value));
}

void Resbuf_Append_Text(resbuf*& tail, const CString& text) {
    Link(tail, New_Text_Item(1, text));
}

bool Resbuf_Append_Handle(resbuf*& tail, const AcDbHandle& handle) {
    resbuf* item = New_Handle_Item(handle);
    // Tested before linking, since Link would make the null item the caller's tail.
    if (item == nullptr)
        return false;
    Link(tail, item);
    return true;
}

bool Resbuf_Read_Int(const resbuf*& item, int& value) {
    if (!At(item, 90))
        return false;
    value = item->resval.rlong;
    item = item->rbnext;
    return true;
}

bool Resbuf_Read_Real(const resbuf*& item, double& value) {
    if (!At(item, 40))
        return false;
    value = item->resval.rreal;
    item = item->rbnext;
    return true;
}

bool Resbuf_Read_Text(const resbuf*& item, CString& text) {
    if (!At(item, 1))
        return false;
    // A text item without a string is read as an empty text and still counts as a success.
    text = item->resval.rstring != nullptr ? CString(item->resval.rstring) : CString();
    item = item->rbnext;
    return true;
}

bool Resbuf_Read_Handle(const resbuf*& item, AcDbHandle& handle) {
    // Parsed into a local first, so that the caller's handle is untouched when the text is not a
    // valid handle.
    AcDbHandle parsed;
    if (!At(item, 5) || item->resval.rstring == nullptr ||
        !AcDbHandle::fromHexText(CString(item->resval.rstring).ToUtf8(), parsed))
        return false;
    handle = parsed;
    item = item->rbnext;
    return true;
}

// The head is set once, by the first item, and then stays, so the destructor can release the whole
// chain from it.
void Resbuf_Chain::Start_Or_Append(resbuf* item) {
    if (m_head == nullptr)
        m_head = m_tail = item;
    else
        Link(m_tail, item);
}

void Resbuf_Chain::Append_Int(int value) {
    Start_Or_Append(New_Int_Item(value));
}

void Resbuf_Chain::Append_Real(double value) {
    Start_Or_Append(New_Real_Item(value));
}

void Resbuf_Chain::Append_Text(const CString& text) {
    Start_Or_Append(New_Text_Item(1, text));
}

bool Resbuf_Chain::Append_Handle(const AcDbHandle& handle) {
    resbuf* item = New_Handle_Item(handle);
    if (item == nullptr)
        return false;
    Start_Or_Append(item);
    return true;
}

resbuf* Read_Drawing_Record(AcDbDatabase* db, const CString& name) {
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId dictionary_id;
    // The result is kept so that the named objects dictionary is closed on both paths before the
    // function goes on or gives up.
    const bool found = named->getAt(name.GetString(), dictionary_id) == Acad::eOk;
    named->close();
    if (!found)
        return nullptr;
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
    AcDbObjectId record_id;
    if (dictionary.openStatus() != Acad::eOk || dictionary->getAt(name.GetString(), record_id) != Acad::eOk)
        return nullptr;
    AcDbObjectPointer<AcDbXrecord> record(record_id, AcDb::kForRead);
    // rbChain makes a new chain, which therefore outlives the record that closes on return.
    resbuf* chain = nullptr;
    if (record.openStatus() != Acad::eOk || record->rbChain(&chain) != Acad::eOk)
        return nullptr;
    return chain;
}

// A null chain is refused before the drawing is touched, because the chain is dereferenced further
// down.
bool Write_Drawing_Record(AcDbDatabase* db, const CString& name, const resbuf* chain) {
    AcDbDictionary* named = nullptr;
    if (db == nullptr || chain == nullptr ||
        db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return false;
    AcDbObjectId dictionary_id;
    if (named->getAt(name.GetString(), dictionary_id) != Acad::eOk) {
        auto* dictionary = new AcDbDictionary;
        if (named->setAt(name.GetString(), dictionary, dictionary_id) != Acad::eOk) {
            // The database owns the dictionary only after setAt succeeds. Until then it has to be
            // deleted here, and afterwards it may only be closed.
            delete dictionary;
            named->close();
            return false;
        }
        dictionary->close();
    }
    named->close();
    // An existing and a newly made dictionary are both opened here by their id, so the rest is the
    // same for the two. The new one had to be closed first to be opened again.
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForWrite);
    if (dictionary.openStatus() != Acad::eOk)
        return false;
    AcDbObjectId old_id;
    // Erasing the xrecord and removing its entry frees the name for the new one. The entry is
    // removed even when the old object cannot be opened.
    if (dictionary->getAt(name.GetString(), old_id) == Acad::eOk) {
        AcDbObjectPointer<AcDbObject> old(old_id, AcDb::kForWrite);
        if (old.openStatus() == Acad::eOk)
            old->erase();
        dictionary->remove(name.GetString());
    }
    auto* record = new AcDbXrecord;
    AcDbObjectId record_id;
    if (record->setFromRbChain(*chain) != Acad::eOk ||
        dictionary->setAt(name.GetString(), record, record_id) != Acad::eOk) {
        // Reached only while the record is not yet in the database, so it is still ours to delete.
        delete record;
        return false;
    }
    record->close();
    return true;
}
