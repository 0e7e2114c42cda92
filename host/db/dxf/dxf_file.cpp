#include "host/db/dxf/dxf_file.h"

#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/dxf/block_cycles.h"
#include "host/db/dxf/block_plan.h"
#include "host/db/dxf/custom_entities.h"
#include "host/db/dxf/entities_section.h"
#include "host/db/dxf/file_io.h"
#include "host/db/dxf/header_section.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/objects_section.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/record_reader.h"
#include "host/db/dxf/tables_section.h"
#include "host/db/dxf/write_context.h"
#include "host/os/safe_file.h"

namespace host::dxf {
namespace {

thread_local std::string gLastError;
thread_local std::string gLastWarnings;

bool SkipSection(ReadContext& ctx, RecordReader& records, int line) {
    Record r;
    while (records.next(r))
        if (r.type == "ENDSEC")
            return true;
    if (!records.failed())
        ctx.fail(line, "有一个段没有结束标记 ENDSEC，文件已损坏");
    return false;
}

// Room in the handle map for the objects of a file of `bytes` bytes whose header says that its
// handles run below $HANDSEED; a record takes at least this many bytes, which caps a seed too high.
void ReserveHandles(AcDbDatabase& db, std::size_t bytes) {
    constexpr std::size_t kMinBytesPerObject = 16;
    db.impl().byHandle.reserve(
        std::min<std::uint64_t>(db.impl().handseed, db.impl().byHandle.size() + bytes / kMinBytesPerObject));
}

bool ReadSections(ReadContext& ctx, RecordReader& records, std::size_t bytes) {
    Record r;
    while (records.next(r)) {
        if (r.type == "EOF")
            return true;
        if (r.type != "SECTION")
            return ctx.fail(r.line, "此处应为段（SECTION），却是“" + std::string(r.type.substr(0, 40)) +
                                        "”，文件已损坏");
        const std::string_view name = r.value(2);
        bool ok = true;
        if (name == "HEADER") {
            ok = ReadHeader(ctx, r) && SkipSection(ctx, records, r.line);
            ReserveHandles(ctx.db, bytes);
        } else if (name == "CLASSES")
            ok = ReadClasses(ctx, records);
        else if (name == "TABLES") {
            // Names found before the tables (a file out of order) are looked up again after them.
            ok = ReadTables(ctx, records);
            ctx.layersByName.clear();
            ctx.linetypesByName.clear();
            ctx.keptRecords.clear();
        } else if (name == "BLOCKS")
            ok = ReadBlocks(ctx, records);
        else if (name == "ENTITIES")
            ok = ReadEntities(ctx, records);
        else if (name == "OBJECTS")
            ok = ReadObjects(ctx, records);
        else
            ok = SkipSection(ctx, records, r.line); // THUMBNAILIMAGE, ACDSDATA ...
        if (!ok)
            return false;
    }
    if (!records.failed())
        ctx.fail(r.line, "文件没有以 0/EOF 结束，已被截断");
    return false;
}

void Finish(ReadContext& ctx) {
    LinkObjects(ctx);
    for (const auto& work : ctx.deferred)
        work();
    CompleteDatabase(ctx.db);
    if (ctx.tilemode >= 0)
        ctx.db.setTilemode(ctx.tilemode == 1);
    for (const auto& work : ctx.finishing)
        work();
    if (ctx.unlistedValueNotes > 0)
        ctx.warnings.push_back("另有 " + std::to_string(ctx.unlistedValueNotes) +
                               " 个对象的数值超出范围，未逐一列出");
    for (std::string& note : BlockCycleNotes(ctx.db))
        ctx.warnings.push_back(std::move(note));
    if (ctx.skippedEntities > 0)
        ctx.warnings.push_back("跳过了 " + std::to_string(ctx.skippedEntities) + " 个不支持的类型的对象");
    if (ctx.skippedObjects > 0)
        ctx.warnings.push_back("跳过了 " + std::to_string(ctx.skippedObjects) +
                               " 个不支持的类型的非图形对象");
}

Acad::ErrorStatus Failed(Acad::ErrorStatus status, std::string message) {
    gLastError = std::move(message);
    return status;
}

} // namespace

const std::string& LastDxfError() {
    return gLastError;
}
const std::string& LastDxfWarnings() {
    return gLastWarnings;
}

Acad::ErrorStatus ReadDxfFromMemory(AcDbDatabase& db, std::string_view text) {
    gLastError.clear();
    gLastWarnings.clear();
    const HugePageHeap heap;
    TagReader tags(text);
    RecordReader records(tags);
    ReadContext ctx(db);
    if (!ReadSections(ctx, records, text.size())) {
        // Objects were given their fields but not linked: the database is to be discarded.
        return Failed(Acad::eBadDxfFile, records.failed() ? records.error() : ctx.error);
    }
    Finish(ctx);
    for (const std::string& warning : ctx.warnings)
        gLastWarnings += warning + "\n";
    return Acad::eOk;
}

Acad::ErrorStatus ReadDxf(AcDbDatabase& db, const std::string& utf8Path) {
    FileText text;
    std::string error;
    switch (ReadWholeFile(utf8Path, text, error)) {
    case FileResult::Ok:
        break;
    case FileResult::NotFound:
        return Failed(Acad::eFileNotFound, error);
    default:
        return Failed(Acad::eFileAccessErr, error);
    }
    const Acad::ErrorStatus es = ReadDxfFromMemory(db, text.view());
    if (es != Acad::eOk)
        gLastError = "“" + utf8Path + "”" + gLastError;
    return es;
}

Acad::ErrorStatus WriteDxfToString(AcDbDatabase& db, std::string& text) {
    gLastError.clear();
    WriteContext ctx(db);
    WriteHeader(ctx);
    PlanBlocks(ctx);
    const std::size_t classesAt = ctx.out.text().size();
    WriteTables(ctx);
    WriteBlocks(ctx);
    WriteEntities(ctx);
    WriteObjects(ctx);
    ctx.out.string(0, "EOF");
    if (ctx.out.failed())
        return Failed(Acad::eInvalidInput, ctx.out.failure() + "，不是有限的数，无法写入 DXF");
    // The CLASSES section and $HANDSEED are known only now: inserted where they belong.
    WriteContext late(db);
    late.customClasses = ctx.customClasses;
    late.proxyClasses = ctx.proxyClasses;
    late.proxyClassInfo = ctx.proxyClassInfo;
    late.proxyClassOrder = ctx.proxyClassOrder;
    WriteClasses(late);
    std::string& out = ctx.out.text();
    out.insert(classesAt, late.out.text());
    TagWriter seed;
    seed.string(9, "$HANDSEED");
    seed.hex(5, ctx.nextHandle);
    out.insert(ctx.handseedAt, seed.text());
    text = std::move(out);
    gLastWarnings.clear();
    for (const auto& [name, count] : ctx.unwritable)
        gLastWarnings += "有 " + std::to_string(count) + " 个 " + name + " 类的对象不能写入 DXF，未保存\n";
    return Acad::eOk;
}

Acad::ErrorStatus WriteDxf(AcDbDatabase& db, const std::string& utf8Path) {
    std::string text;
    if (const Acad::ErrorStatus es = WriteDxfToString(db, text); es != Acad::eOk) {
        gLastError += "；“" + utf8Path + "”未改动";
        return es;
    }
    host::os::SafeWriteError why = host::os::SafeWriteError::None;
    if (!host::os::WriteFileSafely(utf8Path, text, &why))
        return Failed(Acad::eFileAccessErr, host::os::SafeWriteMessage(why, utf8Path));
    return Acad::eOk;
}

} // namespace host::dxf
