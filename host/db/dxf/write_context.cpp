/*
 * Holds what the record writers share while a DXF file is saved. Text passes through the file's
 * codec on its way to the output, while groups kept as read go out with only their strings encoded
 * anew. newHandle gives out fresh handles, and recordHandle falls back to it when an earlier
 * handle cannot be reused, so handseed is final only after the last record. Objects owned by the
 * records written collect in ownedObjects along the way.
 */
#include "host/db/dxf/write_context.h"

#include "host/base/code_page.h"
#include "host/base/cstring.h"
#include "host/db/block_table.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"
#include "host/db/object.h"
#include "host/db/symbol_table.h"
#include "host/db/xref_loading.h"

namespace host::dxf {

WriteContext::WriteContext(AcDbDatabase& database)
    : db(database), nextHandle(HandlesWrapped(database) ? 1 : database.handseed().value()) {
    // Handle 0 stands for a null id, so counting starts at 1 even when the seed is 0.
    if (nextHandle == 0)
        nextHandle = 1;
    if (HandlesWrapped(database))
        out.noteHandles();
}

std::uint64_t WriteContext::newHandle() {
    if (!HandlesWrapped(db))
        return nextHandle++;
    // The search resumes after the last handle given out: if it returns 0x25, the next call starts
    // at 0x26.
    const std::uint64_t handle = FreeHandleFrom(db, nextHandle);
    nextHandle = handle + 1;
    return handle;
}

std::uint64_t WriteContext::handseed() const {
    return HandlesWrapped(db) ? out.lowestUnnamedHandle() : nextHandle;
}

void WriteContext::text(int code, const CString& value) {
    text(code, value.View());
}

void WriteContext::text(int code, const wchar_t* value) {
    text(code, value != nullptr ? WideToUtf16(value) : std::u16string());
}

void WriteContext::raw(const DxfTagList& tags) {
    for (const DxfTag& tag : tags) {
        if (tag.code == 360)
            noteOwnedObject(tag.value);
        // Strings are held in UTF-8 and must be encoded for this file; numbers and handles keep
        // the exact spelling they are stored with.
        if (const ValueKind kind = KindOfCode(tag.code); kind == ValueKind::String)
            text(tag.code, Utf8ToUtf16(tag.value));
        else if (kind == ValueKind::Binary)
            out.binary(tag.code, tag.value);
        else
            out.string(tag.code, tag.value);
    }
}

void WriteContext::xdata(const AcDbObject& object) {
    const DxfTagList& groups = object.xDataGroups();
    for (const DxfTag& group : groups) {
        if (double value = 0.0;
            KindOfCode(group.code) != ValueKind::Double || ParseDouble(group.value, value))
            continue;
        // Only the first kept number is described; later ones just add to the count.
        if (!group.keptAsRead)
            out.unreadable(group.code, group.value);
        else if (keptNumbers++ == 0)
            firstKeptNumber = out.describe(group.code, group.value);
    }
    raw(groups);
}

void WriteContext::keptNumber(int code, std::string_view asRead) {
    if (keptOwnNumbers++ == 0)
        firstKeptOwnNumber = out.describe(code, asRead);
    out.string(code, asRead);
}

void WriteContext::noteKeptNumbers(const DxfTagList& groups) {
    for (const DxfTag& group : groups) {
        if (double value = 0.0;
            KindOfCode(group.code) != ValueKind::Double || ParseDouble(group.value, value))
            continue;
        // Extended data has the codes from 1000 up: a 1040 counts in keptNumbers, a 40 in
        // keptOwnNumbers.
        const bool extended = group.code >= 1000;
        if ((extended ? keptNumbers : keptOwnNumbers)++ == 0)
            (extended ? firstKeptNumber : firstKeptOwnNumber) = out.describe(group.code, group.value);
    }
}

std::uint64_t WriteContext::recordHandle(AcDbObjectId owner, bool second) {
    const auto& kept = FileRecordHandles(db);
    if (const auto found = kept.find(owner.handle().value()); found != kept.end()) {
        const std::uint64_t value = second ? found->second.second : found->second.first;
        // An id without an object is the handle the file's other records name it by (the owner of
        // its extension dictionary, for instance).
        AcDbObjectId taken;
        // Without wrapping, a handle at or above nextHandle could be given out again by newHandle:
        // with nextHandle at 0x50, 0x4F may be reused but 0x50 may not. The insert stands last so
        // that a handle refused by the other tests is not marked as used.
        if (value != 0 && (value < nextHandle || HandlesWrapped(db)) &&
            (db.getAcDbObjectId(taken, false, AcDbHandle(value)) != Acad::eOk ||
             ObjectOf(taken) == nullptr) &&
            recordHandlesUsed.insert(value).second)
            return value;
    }
    return newHandle();
}

std::wstring WriteContext::blockName(AcDbObjectId blockId) const {
    if (const auto found = blockNames.find(blockId); found != blockNames.end())
        return found->second;
    const auto* record = AcDbSymbolTableRecord::cast(ObjectOf(blockId));
    return record != nullptr ? record->nameText() : std::wstring();
}

std::wstring WriteContext::xrefPath(const AcDbBlockTableRecord& block) const {
    const ACHAR* path = nullptr;
    block.pathName(path);
    const std::wstring written = path != nullptr ? path : L"";
    if (!block.isFromExternalReference())
        return written;
    const XrefLink& link = block.xrefLink();
    return XrefPathFrom(written, link.baseFolder, link.file, targetFolder);
}

const WriteContext::MadeBlock* WriteContext::madeBlockOf(AcDbObjectId source) const {
    for (const MadeBlock& block : madeBlocks)
        if (block.source == source)
            return &block;
    // The pointer returned above leads into madeBlocks, so adding a block may invalidate it.
    return nullptr;
}

void WriteContext::noteOwnedObject(std::string_view handleText) {
    std::uint64_t value = 0;
    AcDbObjectId id;
    // Text that does not parse as hexadecimal, or a handle the database does not find, is passed
    // over.
    if (ParseHex(handleText, value) && db.getAcDbObjectId(id, false, AcDbHandle(value)) == Acad::eOk)
        ownedObjects.push_back(id);
}

void WriteContext::extensionDictionary(const AcDbObject& object) {
    const AcDbObjectId dictionary = object.extensionDictionary();
    if (dictionary.isNull() || dictionary.isErased())
        return;
    out.string(102, "{ACAD_XDICTIONARY");
    handle(360, dictionary);
    out.string(102, "}");
    // handle(), unlike raw(), does not note a 360 as owned, so it is done here.
    ownedObjects.push_back(dictionary);
}

} // namespace host::dxf
