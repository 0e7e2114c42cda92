// SORTENTSTABLE: the draw order of a block.

#include "host/db/block_table.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/object_codecs.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"

#include <algorithm>
#include <unordered_map>

namespace host::dxf {
namespace {

// More pairs than this are not taken from a file.
constexpr std::size_t kMaxSortPairs = 10000000;

struct SortKey {
    std::uint64_t key;
    std::size_t appendIndex;
    AcDbObjectId id;
};

// The block's entities ordered by their sort handles (their own handles where the file gives none);
// equal keys keep the append order.
std::vector<AcDbObjectId>
OrderBySortHandles(const AcDbBlockTableRecord& block,
                   const std::unordered_map<AcDbObjectId, std::uint64_t>& sortHandles) {
    std::vector<SortKey> keys;
    for (AcDbObjectId id : block.entityIds()) {
        const auto found = sortHandles.find(id);
        keys.push_back({found != sortHandles.end() ? found->second : id.handle().value(), keys.size(), id});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SortKey& a, const SortKey& b) { return a.key < b.key; });
    std::vector<AcDbObjectId> order;
    order.reserve(keys.size());
    for (const SortKey& k : keys)
        order.push_back(k.id);
    return order;
}

} // namespace

bool ReadSortentsTable(ReadContext& ctx, const Record& r, AcDbSortentsTable& table) {
    bool body = false;
    AcDbObjectId blockId, entity;
    std::unordered_map<AcDbObjectId, std::uint64_t> sortHandles;
    for (const Tag& t : r.tags) {
        if (t.code == 100) {
            body = t.value == "AcDbSortentsTable";
            continue;
        }
        if (!body)
            continue;
        if (t.code == 330) {
            blockId = ctx.idOf(t.value);
        } else if (t.code == 331) {
            entity = ctx.idOf(t.value);
        } else if (t.code == 5) {
            std::uint64_t sortHandle = 0;
            if (!ParseHex(t.value, sortHandle))
                return ctx.fail(t.line,
                                "组码 5 的值应为句柄，却是“" + std::string(t.value.substr(0, 40)) + "”");
            if (!entity.isNull() && sortHandles.size() < kMaxSortPairs)
                sortHandles.emplace(entity, sortHandle);
            entity = AcDbObjectId::kNull;
        }
    }
    // The entities exist only at the end of the file.
    ctx.finishing.push_back([&ctx, &table, blockId, sortHandles = std::move(sortHandles), line = r.line] {
        const auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
        AcDbSortentsTable* opened = nullptr;
        if (block == nullptr || acdbOpenObject(opened, table.objectId(), AcDb::kForWrite) != Acad::eOk) {
            ctx.warnings.push_back("line " + std::to_string(line) + ": a draw-order table without its block");
            return;
        }
        opened->setBlockId(blockId);
        opened->setRecordedOrder(OrderBySortHandles(*block, sortHandles));
        opened->close();
    });
    return true;
}

bool IsWritableSortentsTable(const AcDbSortentsTable& table) {
    return AcDbBlockTableRecord::cast(ObjectOf(table.blockId())) != nullptr && !table.blockId().isErased();
}

// Every entity of the block, in draw order, gets as sort handle the next of the entities' own
// handles in ascending order: sorting by sort handle gives the draw order back.
void WriteSortentsTable(WriteContext& ctx, const AcDbSortentsTable& table) {
    WriteObjectHead(ctx, table, "SORTENTSTABLE", "AcDbSortentsTable");
    ctx.handle(330, table.blockId());
    AcDbObjectIdArray order;
    table.getFullDrawOrder(order);
    std::vector<AcDbObjectId> written;
    for (AcDbObjectId id : order)
        if (ctx.writtenEntities.contains(id))
            written.push_back(id);
    std::vector<std::uint64_t> handles;
    for (AcDbObjectId id : written)
        handles.push_back(id.handle().value());
    std::sort(handles.begin(), handles.end());
    for (std::size_t i = 0; i < written.size(); ++i) {
        ctx.handle(331, written[i]);
        ctx.out.hex(5, handles[i]);
    }
}

} // namespace host::dxf
