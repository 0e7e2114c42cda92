#pragma once

#include "host/base/cstring.h"
#include "host/db/object.h"

#include <string>
#include <unordered_map>
#include <vector>

class AcDbSymbolTableRecord;
namespace host {
// Names a record without the duplicate check (used while renaming several records at once).
void ForceRecordName(AcDbSymbolTableRecord& record, const std::wstring& name);

// The flags a file gives a record about external references (group 70 of a table record, of a
// BLOCK for a block): kept as read, written back and copied with the record.
inline constexpr unsigned kXrefFlag = 4;        // a block that is an external reference
inline constexpr unsigned kOverlayFlag = 8;     // ... attached as an overlay
inline constexpr unsigned kDependentFlag = 16;  // a record that comes from an external reference
inline constexpr unsigned kResolvedFlag = 32;   // ... loaded when the file was saved
inline constexpr unsigned kReferencedFlag = 64; // a block referenced in the drawing last saved
inline constexpr unsigned kXrefFlags =
    kXrefFlag | kOverlayFlag | kDependentFlag | kResolvedFlag | kReferencedFlag;
unsigned XrefFlagsOf(const AcDbSymbolTableRecord& record);
// Keeps `flags` (those of kXrefFlags) on the record.
void SetXrefFlags(AcDbSymbolTableRecord& record, unsigned flags);
} // namespace host

// A named record of a symbol table. Names are compared without regard to case.
class AcDbSymbolTableRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
    ~AcDbSymbolTableRecord() override;

    Acad::ErrorStatus getName(const ACHAR*& name) const;
    Acad::ErrorStatus getName(CString& name) const;
    // A new copy the caller frees with delete[].
    Acad::ErrorStatus getName(ACHAR*& name) const;
    // eInvalidInput for an empty name; eDuplicateRecordName when another record of the table has it.
    Acad::ErrorStatus setName(const ACHAR* name);
    const std::wstring& nameText() const { return mName; }
    // A record that comes from an external reference ("TK_A3|WALL"), and whether that reference
    // was loaded: as the file gives them (host::XrefFlagsOf), or as the loading of the reference set
    // them in the database it made.
    bool isDependent() const { return (mXrefFlags & host::kDependentFlag) != 0; }
    bool isResolved() const { return !isDependent() || (mXrefFlags & host::kResolvedFlag) != 0; }

protected:
    AcDbSymbolTableRecord() = default;
    AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    friend void host::ForceRecordName(AcDbSymbolTableRecord& record, const std::wstring& name);
    friend unsigned host::XrefFlagsOf(const AcDbSymbolTableRecord& record);
    friend void host::SetXrefFlags(AcDbSymbolTableRecord& record, unsigned flags);
    std::wstring mName;
    unsigned char mXrefFlags = 0;
};

class AcDbSymbolTable;

// Walks a table's records in table order, live (records added during the walk are reached).
class AcDbSymbolTableIterator {
public:
    virtual ~AcDbSymbolTableIterator() = default;
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErased = false) const;
    // Moves to the record; eKeyNotFound when it is not in the table.
    Acad::ErrorStatus seek(AcDbObjectId id);

protected:
    friend class AcDbSymbolTable;
    AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
    void skipErased(bool forward);

    const AcDbSymbolTable* mTable;
    long long mIndex = 0;
};

// A table of uniquely named records (but the viewport table's, namesRepeat), kept in the order they
// were added.
class AcDbSymbolTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
    ~AcDbSymbolTable() override;

    // By name without regard to case, skipping erased records unless asked for them.
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErased = false) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Adds the record (the table owns it from then on). The table must be open for write and in a
    // database; the record needs a name no other live record has (eDuplicateRecordName) and must be
    // either new or already added to this database and unattached (a reader's object).
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);

    // All records, erased ones too, in table order.
    const std::vector<AcDbObjectId>& recordIds() const { return mRecords; }

protected:
    AcDbSymbolTable() = default;
    // The class records of this table must be of.
    virtual AcRxClass* recordClass() const;

private:
    friend class AcDbSymbolTableIterator;
    friend class AcDbSymbolTableRecord;
    friend void host::ForceRecordName(AcDbSymbolTableRecord& record, const std::wstring& name);
    // Keeps the name index current when a record of the table is added, renamed or unerased.
    void reindex(const std::wstring& oldName, const AcDbSymbolTableRecord& record);
    // Whether several records may have one name: in the viewport table, the tiled viewports of a
    // configuration ("*ACTIVE" among them) are records of one name, a lookup finding the first.
    bool namesRepeat() const;
    std::vector<AcDbObjectId> mRecords;
    mutable std::unordered_map<std::wstring, AcDbObjectId> mIndex;
    mutable Adesk::UInt64 mIndexGeneration = ~Adesk::UInt64(0);
};

namespace host {
// Case folding used for every symbol and dictionary name.
std::wstring FoldName(const ACHAR* name);
} // namespace host

// Declares the typed table, iterator and lookups of one record class.
#define HOST_SYMBOL_TABLE_TYPES(TABLE, RECORD, ITERATOR)                                                     \
    class ITERATOR : public AcDbSymbolTableIterator {                                                        \
    public:                                                                                                  \
        using AcDbSymbolTableIterator::getRecord;                                                            \
        Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode = AcDb::kForRead,                   \
                                    bool openErased = false) const;                                          \
                                                                                                             \
    private:                                                                                                 \
        friend class TABLE;                                                                                  \
        using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                                              \
    };                                                                                                       \
    class TABLE : public AcDbSymbolTable {                                                                   \
    public:                                                                                                  \
        ACRX_DECLARE_MEMBERS(TABLE);                                                                         \
        TABLE() = default;                                                                                   \
        using AcDbSymbolTable::add;                                                                          \
        using AcDbSymbolTable::getAt;                                                                        \
        using AcDbSymbolTable::newIterator;                                                                  \
        Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode,                     \
                                bool openErased = false) const;                                              \
        Acad::ErrorStatus add(RECORD* record) { return AcDbSymbolTable::add(record); }                       \
        Acad::ErrorStatus add(AcDbObjectId& id, RECORD* record) { return AcDbSymbolTable::add(id, record); } \
        Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,                          \
                                      bool skipDeleted = true) const;                                        \
                                                                                                             \
    protected:                                                                                               \
        AcRxClass* recordClass() const override;                                                             \
    }

// Defines what HOST_SYMBOL_TABLE_TYPES declares.
#define HOST_SYMBOL_TABLE_DEFINE(TABLE, RECORD, ITERATOR, DXF_NAME)                                          \
    ACRX_HOST_DEFINE_MEMBERS(TABLE, AcDbSymbolTable, DXF_NAME)                                               \
    AcRxClass* TABLE::recordClass() const {                                                                  \
        return RECORD::desc();                                                                               \
    }                                                                                                        \
    Acad::ErrorStatus TABLE::getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode, bool openErased) \
        const {                                                                                              \
        AcDbSymbolTableRecord* base = nullptr;                                                               \
        const Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, base, mode, openErased);                   \
        record = static_cast<RECORD*>(base);                                                                 \
        return es;                                                                                           \
    }                                                                                                        \
    Acad::ErrorStatus TABLE::newIterator(ITERATOR*& iterator, bool atBeginning, bool skipDeleted) const {    \
        iterator = new ITERATOR(this, atBeginning, skipDeleted);                                             \
        return Acad::eOk;                                                                                    \
    }                                                                                                        \
    Acad::ErrorStatus ITERATOR::getRecord(RECORD*& record, AcDb::OpenMode mode, bool openErased) const {     \
        AcDbSymbolTableRecord* base = nullptr;                                                               \
        const Acad::ErrorStatus es = AcDbSymbolTableIterator::getRecord(base, mode, openErased);             \
        record = static_cast<RECORD*>(base);                                                                 \
        return es;                                                                                           \
    }
