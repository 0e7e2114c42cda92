#include "host/db/dxf/block_plan.h"

#include "host/db/block_table.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/table.h"
#include "host/db/symbol_table.h"

#include <set>

namespace host::dxf {
namespace {

// Names are told apart as the block table tells them (FoldName), whatever the process's locale.
std::wstring Upper(const std::wstring& text) {
    return FoldName(text.c_str());
}

// Names "<prefix><n>" not yet taken, n counting up from 1.
class AnonymousNames {
public:
    explicit AnonymousNames(const std::vector<AcDbObjectId>& blocks) {
        for (AcDbObjectId id : blocks)
            if (const auto* block = AcDbSymbolTableRecord::cast(ObjectOf(id)))
                taken_.insert(Upper(block->nameText()));
    }
    std::wstring next(const std::wstring& prefix, int& counter) {
        std::wstring name;
        do
            name = prefix + std::to_wstring(++counter);
        while (!taken_.insert(Upper(name)).second);
        return name;
    }

private:
    std::set<std::wstring> taken_;
};

} // namespace

void PlanBlocks(WriteContext& ctx) {
    const auto* table = AcDbSymbolTable::cast(ObjectOf(RootObjectId(ctx.db, RootObject::kBlockTable)));
    if (table == nullptr)
        return;
    const std::vector<AcDbObjectId> blocks = table->recordIds();
    AnonymousNames names(blocks);
    int dimensions = 0, tables = 0;
    for (AcDbObjectId blockId : blocks) {
        const auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
        if (block == nullptr || blockId.isErased())
            continue;
        for (AcDbObjectId id : block->entityIds()) {
            const AcDbObject* object = ObjectOf(id);
            if (object == nullptr || id.isErased())
                continue;
            if (const auto* dim = AcDbDimension::cast(object)) {
                const AcDbObjectId dimBlock = dim->dimBlockId();
                const auto* record = AcDbBlockTableRecord::cast(ObjectOf(dimBlock));
                if (record == nullptr || dimBlock.isErased())
                    continue;
                if (!Upper(record->nameText()).starts_with(L"*D") && !ctx.blockNames.contains(dimBlock))
                    ctx.blockNames[dimBlock] = names.next(L"*D", dimensions);
                if (const AcGeMatrix3d placement = dim->blockPlacement();
                    !placement.isEqualTo(AcGeMatrix3d::kIdentity))
                    ctx.blockPlacements[dimBlock] = placement;
            } else if (const auto* proxy = AcDbProxyEntity::cast(object)) {
                // A dimension kept as read is written with its groups as read: its block carries
                // the moves it took since.
                if (const AcGeMatrix3d moved = proxy->blockMoved();
                    !proxy->dimBlockId().isNull() && !moved.isEqualTo(AcGeMatrix3d::kIdentity))
                    ctx.blockPlacements[proxy->dimBlockId()] = moved;
            } else if (AcDbTable::cast(object) != nullptr) {
                ctx.madeBlocks.push_back({ctx.newHandle(), names.next(L"*T", tables), id});
            }
        }
    }
}

} // namespace host::dxf
