#include "host/db/dxf/dxf_file.h"

#include "host/base/code_page.h"

#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/dxf/block_cycles.h"
#include "host/db/dxf/block_plan.h"
#include "host/db/dxf/custom_entities.h"
#include "host/db/dxf/data_store_section.h"
#include "host/db/dxf/entities_section.h"
#include "host/db/dxf/file_io.h"
#include "host/db/dxf/header_section.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/objects_section.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/record_reader.h"
#include "host/db/dxf/section_scan.h"
#include "host/db/dxf/tables_section.h"
#include "host/db/dxf/write_context.h"
#include "host/os/safe_file.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <utility>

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

// The usual order of the sections, in which the reader takes them whatever their order in the file:
// the header gives the code page of the texts, the classes name what proxies are, the tables hold
// the records that blocks and entities name. The data store (ACDSDATA), whose records name objects
// by handle, is read where it stands; other sections (THUMBNAILIMAGE ...) are passed over there.
constexpr std::string_view kSectionOrder[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};

int RankOf(std::string_view name) {
    const auto at = std::find(std::begin(kSectionOrder), std::end(kSectionOrder), name);
    return at == std::end(kSectionOrder) ? -1 : static_cast<int>(at - std::begin(kSectionOrder));
}

// Reads the section whose "0 SECTION" record `r` is, up to its ENDSEC.
bool ReadSection(ReadContext& ctx, RecordReader& records, const Record& r, std::size_t bytes) {
    const std::string_view name = r.value(2);
    if (name == "HEADER") {
        const bool ok = ReadHeader(ctx, r) && SkipSection(ctx, records, r.line);
        ReserveHandles(ctx.db, bytes);
        return ok;
    }
    if (name == "CLASSES")
        return ReadClasses(ctx, records);
    if (name == "TABLES") {
        // Names looked up before a second TABLES section are looked up again after it.
        const bool ok = ReadTables(ctx, records);
        ctx.layersByName.clear();
        ctx.linetypesByName.clear();
        ctx.keptRecords.clear();
        return ok;
    }
    if (name == "BLOCKS")
        return ReadBlocks(ctx, records);
    if (name == "ENTITIES")
        return ReadEntities(ctx, records);
    if (name == "OBJECTS")
        return ReadObjects(ctx, records);
    if (name == "ACDSDATA")
        return ReadDataStore(ctx, records, r);
    return SkipSection(ctx, records, r.line); // THUMBNAILIMAGE ...
}

// Takes the sections of a file in the usual order: before a section, those of a lower rank that the
// file gives further on are read (found by their structure, looked for only where their name occurs),
// and passed over where they stand.
class SectionReader {
public:
    SectionReader(ReadContext& ctx, std::string_view text, RecordReader::OpenGroupNote note)
        : ctx_(ctx), text_(text), note_(std::move(note)) {}

    // Before the section starting at `place` (of rank `rank`): false on an error of a section read.
    // Every section of a lower rank the file gives further on is read, also when one of that rank
    // was read before (a file may give a kind of section twice).
    bool readEarlierRanks(const SectionPlace& place, int rank) {
        bool wanted = false;
        for (int lower = 0; lower < rank; ++lower) {
            if (nameAt_[lower] == std::string_view::npos)
                continue; // the name stands on no line of its own after a place before this one
            if (nameAt_[lower] <= place.offset)
                nameAt_[lower] = NextSectionName(text_, place.offset, kSectionOrder[lower]);
            wanted = wanted || nameAt_[lower] != std::string_view::npos;
        }
        if (!wanted)
            return true;
        if (!scanned_) {
            later_ = ScanSections(text_, place.offset, place.linesBefore);
            scanned_ = true;
        }
        std::vector<const SectionPlace*> earlier;
        for (const SectionPlace& later : later_) {
            const int laterRank = RankOf(later.name);
            if (later.offset > place.offset && laterRank >= 0 && laterRank < rank &&
                !done_.contains(later.offset))
                earlier.push_back(&later);
        }
        std::stable_sort(earlier.begin(), earlier.end(), [](const SectionPlace* a, const SectionPlace* b) {
            return RankOf(a->name) < RankOf(b->name);
        });
        for (const SectionPlace* section : earlier) {
            TagReader tags(text_);
            tags.seek(section->offset, section->linesBefore);
            RecordReader records(tags, note_);
            Record r;
            if (!records.next(r) || !ReadSection(ctx_, records, r, text_.size())) {
                if (records.failed() && !ctx_.failed())
                    ctx_.error = records.error();
                return false;
            }
            done_[section->offset] = {tags.offset(), tags.linesBefore()};
        }
        return true;
    }

    // Reads the section of record `r` (starting at `place`), or, when it was read before its place,
    // moves `tags` past it.
    bool read(TagReader& tags, RecordReader& records, const Record& r, const SectionPlace& place) {
        if (const auto done = done_.find(place.offset); done != done_.end()) {
            tags.seek(done->second.first, done->second.second);
            return true;
        }
        const int rank = RankOf(r.value(2));
        if (rank >= 0 && !readEarlierRanks(place, rank))
            return false;
        return ReadSection(ctx_, records, r, text_.size());
    }

private:
    static constexpr std::size_t kRanks = std::size(kSectionOrder);
    ReadContext& ctx_;
    std::string_view text_;
    RecordReader::OpenGroupNote note_;
    // For each rank, where a line holding its name was last found (0 before the first look; npos
    // when none follows).
    std::size_t nameAt_[kRanks] = {};
    bool scanned_ = false;
    std::vector<SectionPlace> later_;
    // The sections read before their place: where each starts, and where it ends.
    std::map<std::size_t, std::pair<std::size_t, int>> done_;
};

bool ReadSections(ReadContext& ctx, TagReader& tags, RecordReader& records, SectionReader& sections) {
    Record r;
    for (;;) {
        const SectionPlace place{{}, tags.offset(), tags.linesBefore()};
        if (!records.next(r))
            break;
        if (r.type == "EOF")
            return true;
        if (r.type != "SECTION")
            return ctx.fail(r.line, "此处应为段（SECTION），却是“" + std::string(r.type.substr(0, 40)) +
                                        "”，文件已损坏");
        if (!sections.read(tags, records, r, place))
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
    if (ctx.satBodies > 0)
        ctx.warnings.push_back("有 " + std::to_string(ctx.satBodies) +
                               " 个 ACIS 形体的 SAT 文本含有不能转为 SAB 的内容（" + ctx.firstSatBody +
                               (ctx.satBodies > 1 ? " 等" : "") +
                               "）：保存时按原样写在图元中，R2013 及以后版本的程序读不到其形体");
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

void SetDxfWarnings(std::string warnings) {
    gLastWarnings = std::move(warnings);
}

namespace {
thread_local bool tCountedReading = false;
} // namespace

CountedReading::CountedReading() : mOuter(std::exchange(tCountedReading, true)) {}

CountedReading::~CountedReading() {
    tCountedReading = mOuter;
}

bool CountedReading::Active() {
    return tCountedReading;
}

Acad::ErrorStatus ReadDxfFromMemory(AcDbDatabase& db, std::string_view text) {
    gLastError.clear();
    gLastWarnings.clear();
    const HugePageHeap heap;
    TagReader tags(text);
    ReadContext ctx(db);
    const RecordReader::OpenGroupNote note = [&ctx](const Record& r, std::string_view group, int line) {
        ctx.noteValue(r, r.type.substr(0, 40),
                      "的 102 组“" + std::string(group.substr(0, 40)) + "”没有结束：已在第 " +
                          std::to_string(line) + " 行补上“}”");
    };
    RecordReader records(tags, note);
    SectionReader sections(ctx, text, note);
    BeginFileHandles(db);
    const bool read = ReadSections(ctx, tags, records, sections);
    if (read)
        Finish(ctx);
    EndFileHandles(db);
    if (!read) {
        // Objects were given their fields but not linked: the database is to be discarded.
        return Failed(Acad::eBadDxfFile, records.failed() ? records.error() : ctx.error);
    }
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
    return WriteDxfText(db, text, std::wstring());
}

Acad::ErrorStatus WriteDxfText(AcDbDatabase& db, std::string& text, const std::wstring& folder) {
    gLastError.clear();
    WriteContext ctx(db);
    ctx.targetFolder = folder;
    WriteHeader(ctx);
    PlanBlocks(ctx);
    const std::size_t classesAt = ctx.out.text().size();
    WriteTables(ctx);
    WriteBlocks(ctx);
    WriteEntities(ctx);
    WriteObjects(ctx);
    WriteDataStore(ctx);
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
    seed.hex(5, ctx.handseed());
    out.insert(ctx.handseedAt, seed.text());
    text = std::move(out);
    gLastWarnings.clear();
    for (const auto& [name, count] : ctx.unwritable)
        gLastWarnings += "有 " + std::to_string(count) + " 个 " + name + " 类的对象不能写入 DXF，未保存\n";
    if (ctx.satBodies > 0)
        gLastWarnings += "有 " + std::to_string(ctx.satBodies) + " 个 ACIS 形体只能以 SAT 文本写在图元中（" +
                         ctx.firstSatBody + (ctx.satBodies > 1 ? " 等" : "") +
                         "），R2013 及以后版本的程序读不到其形体\n";
    if (ctx.lostBodies > 0)
        gLastWarnings += "有 " + std::to_string(ctx.lostBodies) +
                         " 个数据存储记录（ACIS 形体等）所属的模式不在本图形中，未保存\n";
    if (ctx.keptNumbers > 0)
        gLastWarnings += "有 " + std::to_string(ctx.keptNumbers) +
                         " 个扩展数据实数不是有限的数，已按读入的原样写入（" + ctx.firstKeptNumber +
                         (ctx.keptNumbers > 1 ? " 等" : "") + "）\n";
    if (ctx.keptOwnNumbers > 0)
        gLastWarnings += "有 " + std::to_string(ctx.keptOwnNumbers) +
                         " 个对象自身的实数不是有限的数，已按读入的原样写入（" + ctx.firstKeptOwnNumber +
                         (ctx.keptOwnNumbers > 1 ? " 等" : "") + "）\n";
    return Acad::eOk;
}

Acad::ErrorStatus WriteDxf(AcDbDatabase& db, const std::string& utf8Path) {
    std::string text;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(utf8Path, ec).parent_path();
    if (const Acad::ErrorStatus es =
            WriteDxfText(db, text, ec ? std::wstring() : Utf16ToWide(Utf8ToUtf16(folder.string())));
        es != Acad::eOk) {
        gLastError += "；“" + utf8Path + "”未改动";
        return es;
    }
    host::os::SafeWriteError why = host::os::SafeWriteError::None;
    if (!host::os::WriteFileSafely(utf8Path, text, &why))
        return Failed(Acad::eFileAccessErr, host::os::SafeWriteMessage(why, utf8Path));
    return Acad::eOk;
}

} // namespace host::dxf
