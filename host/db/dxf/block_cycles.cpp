#include "host/db/dxf/block_cycles.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/open.h"
#include "host/db/prefetch.h"

#include <memory>
#include <set>
#include <unordered_map>

namespace host::dxf {
namespace {

// Notes beyond this many are counted, not listed.
constexpr std::size_t kMaxNotes = 20;

struct Block {
    std::string name;
    std::vector<std::size_t> holds; // the blocks its references and dimensions draw, once each
};

// Every block of the table with the blocks it draws.
std::vector<Block> ReadBlocks(AcDbDatabase& db) {
    std::vector<Block> blocks;
    std::unordered_map<AcDbObjectId, std::size_t> index;
    std::vector<std::vector<AcDbObjectId>> targets;
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table) != Acad::eOk)
        return blocks;
    AcDbBlockTableIterator* raw = nullptr;
    if (table->newIterator(raw) != Acad::eOk) {
        table->close();
        return blocks;
    }
    const std::unique_ptr<AcDbBlockTableIterator> records(raw);
    for (; !records->done(); records->step()) {
        AcDbBlockTableRecord* record = nullptr;
        if (records->getRecord(record) != Acad::eOk)
            continue;
        CString name;
        record->getName(name);
        index.emplace(record->objectId(), blocks.size());
        blocks.push_back({name.ToUtf8(), {}});
        targets.emplace_back();
        // The entities are looked at in place: nothing else has them open while a drawing is read.
        const std::vector<AcDbObjectId>& ids = record->entityIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            host::PrefetchAhead(ids, i);
            if (ids[i].isErased())
                continue;
            const AcDbObject* entity = host::ObjectOf(ids[i]);
            if (const auto* reference = AcDbBlockReference::cast(entity))
                targets.back().push_back(reference->blockTableRecord());
            else if (const auto* dimension = AcDbDimension::cast(entity))
                targets.back().push_back(dimension->dimBlockId());
            else if (const auto* proxy = AcDbProxyEntity::cast(entity))
                targets.back().push_back(proxy->dimBlockId());
        }
        record->close();
    }
    table->close();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::set<std::size_t> seen;
        for (const AcDbObjectId& target : targets[i])
            if (const auto found = index.find(target);
                found != index.end() && seen.insert(found->second).second)
                blocks[i].holds.push_back(found->second);
    }
    return blocks;
}

std::string CycleNote(const std::vector<Block>& blocks, const std::vector<std::size_t>& cycle) {
    std::string path;
    for (const std::size_t block : cycle)
        path += blocks[block].name + " → ";
    path += blocks[cycle.front()].name;
    return "块“" + blocks[cycle.front()].name + "”循环引用自身（" + path +
           "）：绘制、分解、范围和选择到循环处为止，图形内容原样保留";
}

} // namespace

std::vector<std::string> BlockCycleNotes(AcDbDatabase& db) {
    const std::vector<Block> blocks = ReadBlocks(db);
    enum class State { kNew, kOnPath, kDone };
    std::vector<State> state(blocks.size(), State::kNew);
    std::vector<std::string> notes;
    std::size_t cycles = 0;
    // Depth first, with a stack of its own: a chain of nested blocks may be long.
    struct Frame {
        std::size_t block;
        std::size_t next = 0; // the next of its held blocks to look at
    };
    std::vector<Frame> path;
    for (std::size_t start = 0; start < blocks.size(); ++start) {
        if (state[start] != State::kNew)
            continue;
        path.push_back({start});
        state[start] = State::kOnPath;
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == blocks[top.block].holds.size()) {
                state[top.block] = State::kDone;
                path.pop_back();
                continue;
            }
            const std::size_t held = blocks[top.block].holds[top.next++];
            if (state[held] == State::kNew) {
                state[held] = State::kOnPath;
                path.push_back({held});
            } else if (state[held] == State::kOnPath) {
                ++cycles;
                if (notes.size() < kMaxNotes) {
                    std::vector<std::size_t> cycle;
                    std::size_t at = path.size();
                    while (path[at - 1].block != held)
                        --at;
                    for (; at <= path.size(); ++at)
                        cycle.push_back(path[at - 1].block);
                    notes.push_back(CycleNote(blocks, cycle));
                }
            }
        }
    }
    if (cycles > notes.size())
        notes.push_back("另有 " + std::to_string(cycles - notes.size()) + " 处块的循环引用未列出");
    return notes;
}

} // namespace host::dxf
