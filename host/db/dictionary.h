#pragma once

#include "host/base/cstring.h"
#include "host/db/object.h"

#include <string>
#include <unordered_map>
#include <vector>

class AcDbDictionary;

namespace host {
// The entry `name` of the named objects dictionary, made (an empty dictionary) when missing; null
// for a database without a named objects dictionary.
AcDbObjectId NamedDictionary(AcDbDatabase& db, const ACHAR* name);
} // namespace host

// Walks a dictionary's entries in insertion order over a snapshot taken at creation.
class AcDbDictionaryIterator {
public:
    bool done() const { return mIndex >= mEntries.size(); }
    bool next();
    const ACHAR* name() const;
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode = AcDb::kForRead);

private:
    friend class AcDbDictionary;
    struct Entry {
        std::wstring name;
        AcDbObjectId id;
    };
    explicit AcDbDictionaryIterator(std::vector<Entry> entries) : mEntries(std::move(entries)) {}
    std::vector<Entry> mEntries;
    std::size_t mIndex = 0;
};

// Objects by name, names compared without regard to case, kept in insertion order. The dictionary
// owns its entries: setAt takes the object; remove detaches it without erasing it.
class AcDbDictionary : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDictionary);
    AcDbDictionary();
    ~AcDbDictionary() override;
    // A copy in no database naming the same objects (it does not own them: undo puts it back in
    // the dictionary's place).
    AcRxObject* clone() const override { return new AcDbDictionary(*this); }

    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObject*& object,
                            AcDb::OpenMode mode = AcDb::kForRead) const;
    // The entry's name; eKeyNotFound when the id is not an entry.
    Acad::ErrorStatus nameAt(AcDbObjectId id, CString& name) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    Adesk::UInt32 numEntries() const;
    // Adds or replaces (the replaced object is erased) the entry; a new object joins the
    // dictionary's database. The dictionary must be open for write and in a database. An object
    // added to the same database but not attached (a reader's object) is accepted.
    Acad::ErrorStatus setAt(const ACHAR* name, AcDbObject* object, AcDbObjectId& id);
    // Detaches the entry without erasing it; its owner becomes null.
    Acad::ErrorStatus remove(const ACHAR* name);
    Acad::ErrorStatus remove(const ACHAR* name, AcDbObjectId& id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    // eKeyNotFound for an unknown old name, eDuplicateKey when the new name is taken.
    Acad::ErrorStatus setName(const ACHAR* oldName, const ACHAR* newName);
    AcDbDictionaryIterator* newIterator() const;
    // Whether the entries are owned hard (written so: a file's 280 = 1, its entries 360), as
    // extension dictionaries of other programs own theirs.
    bool isTreatElementsAsHard() const { return mHard; }
    void setTreatElementsAsHard(bool hard);

protected:
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    friend AcDbObjectId host::NamedDictionary(AcDbDatabase& db, const ACHAR* name);
    struct Entry {
        std::wstring name;
        AcDbObjectId id;
        bool removed = false;
    };
    const Entry* find(const ACHAR* name) const;
    void compact();

    std::vector<Entry> mEntries;
    std::unordered_map<std::wstring, std::size_t> mIndex; // folded name -> entry
    std::size_t mRemoved = 0;
    bool mHard = false;
};

// A dictionary with a default entry, the object of its entries taken when none is named (the plot
// style names' dictionary names "Normal" so).
class AcDbDictionaryWithDefault : public AcDbDictionary {
public:
    ACRX_DECLARE_MEMBERS(AcDbDictionaryWithDefault);
    AcDbDictionaryWithDefault() = default;
    AcRxObject* clone() const override { return new AcDbDictionaryWithDefault(*this); }

    AcDbObjectId defaultId() const { return mDefault; }
    Acad::ErrorStatus setDefaultId(const AcDbObjectId& id);

private:
    AcDbObjectId mDefault;
};
