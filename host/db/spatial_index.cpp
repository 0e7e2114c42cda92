#include "host/db/spatial_index.h"

#include "host/db/block_table.h"
#include "host/db/database_impl.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
constexpr std::uint32_t kNodeSize = 16;

bool Meets(double aMinX, double aMinY, double aMaxX, double aMaxY, const AcDbExtents& w) {
    return aMinX <= w.maxPoint().x && aMaxX >= w.minPoint().x && aMinY <= w.maxPoint().y &&
           aMaxY >= w.minPoint().y;
}

bool Inside(double aMinX, double aMinY, double aMaxX, double aMaxY, const AcDbExtents& w) {
    return aMinX >= w.minPoint().x && aMaxX <= w.maxPoint().x && aMinY >= w.minPoint().y &&
           aMaxY <= w.maxPoint().y;
}
} // namespace

bool SpatialIndex::boxOf(const ObjectSlot* slot, Entry& entry) {
    const auto* entity = AcDbEntity::cast(slot->object);
    AcDbExtents box;
    if (entity == nullptr || slot->erased || entity->getGeomExtents(box) != Acad::eOk || !box.isValid())
        return false;
    entry = {box.minPoint().x, box.minPoint().y, box.maxPoint().x,
             box.maxPoint().y, slot->order,      const_cast<ObjectSlot*>(slot)};
    return std::isfinite(entry.minX) && std::isfinite(entry.minY) && std::isfinite(entry.maxX) &&
           std::isfinite(entry.maxY);
}

void SpatialIndex::build() {
    mEntries.clear();
    mNodes.clear();
    mDirty.clear();
    const auto& ids = mBlock.entityIds();
    mEntries.reserve(ids.size());
    for (const AcDbObjectId& id : ids) {
        Entry entry{};
        if (id.isValid() && boxOf(id.slot(), entry))
            mEntries.push_back(entry);
    }
    // Sort-tile-recursive packing: slices by x centre, each sorted by y centre, cut into leaves.
    const std::size_t n = mEntries.size();
    const std::size_t leafCount = (n + kNodeSize - 1) / kNodeSize;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leafCount))));
    auto centreX = [](const Entry& e) { return e.minX + e.maxX; };
    auto centreY = [](const Entry& e) { return e.minY + e.maxY; };
    std::sort(mEntries.begin(), mEntries.end(),
              [&](const Entry& a, const Entry& b) { return centreX(a) < centreX(b); });
    const std::size_t sliceSize = slices == 0 ? n : slices * kNodeSize;
    for (std::size_t start = 0; start < n; start += sliceSize) {
        const auto end = mEntries.begin() + static_cast<std::ptrdiff_t>(std::min(n, start + sliceSize));
        std::sort(mEntries.begin() + static_cast<std::ptrdiff_t>(start), end,
                  [&](const Entry& a, const Entry& b) { return centreY(a) < centreY(b); });
    }
    // Leaves, then parent levels until one root remains.
    std::vector<std::uint32_t> level;
    for (std::size_t start = 0; start < n; start += kNodeSize) {
        Node node{1e300,
                  1e300,
                  -1e300,
                  -1e300,
                  static_cast<std::uint32_t>(start),
                  static_cast<std::uint32_t>(std::min<std::size_t>(kNodeSize, n - start)),
                  true};
        for (std::uint32_t i = 0; i < node.count; ++i) {
            const Entry& e = mEntries[start + i];
            node.minX = std::min(node.minX, e.minX);
            node.minY = std::min(node.minY, e.minY);
            node.maxX = std::max(node.maxX, e.maxX);
            node.maxY = std::max(node.maxY, e.maxY);
        }
        level.push_back(static_cast<std::uint32_t>(mNodes.size()));
        mNodes.push_back(node);
    }
    while (level.size() > 1) {
        std::vector<std::uint32_t> parents;
        for (std::size_t start = 0; start < level.size(); start += kNodeSize) {
            // Children of one parent are consecutive in mNodes because each level is appended in order.
            Node node{1e300,
                      1e300,
                      -1e300,
                      -1e300,
                      level[start],
                      static_cast<std::uint32_t>(std::min<std::size_t>(kNodeSize, level.size() - start)),
                      false};
            for (std::uint32_t i = 0; i < node.count; ++i) {
                const Node& child = mNodes[level[start + i]];
                node.minX = std::min(node.minX, child.minX);
                node.minY = std::min(node.minY, child.minY);
                node.maxX = std::max(node.maxX, child.maxX);
                node.maxY = std::max(node.maxY, child.maxY);
            }
            parents.push_back(static_cast<std::uint32_t>(mNodes.size()));
            mNodes.push_back(node);
        }
        level = std::move(parents);
    }
    mRoot = level.empty() ? 0 : level.front();
    mBuilt = true;
}

void SpatialIndex::invalidate(AcDbObjectId id) {
    if (!mBuilt || id.isNull())
        return;
    mDirty.insert(id.slot());
    if (mDirty.size() > 1024 && mDirty.size() * 8 > mEntries.size())
        mBuilt = false;
}

void SpatialIndex::query(const AcDbExtents& window, WindowMode mode, AcDbObjectIdArray& ids) {
    if (!mBuilt)
        build();
    const auto selects = [&](double x0, double y0, double x1, double y1) {
        return mode == WindowMode::kInside ? Inside(x0, y0, x1, y1, window) : Meets(x0, y0, x1, y1, window);
    };
    std::vector<std::pair<std::uint32_t, ObjectSlot*>> found;
    if (!mNodes.empty()) {
        std::vector<std::uint32_t> stack{mRoot};
        while (!stack.empty()) {
            const Node& node = mNodes[stack.back()];
            stack.pop_back();
            if (!Meets(node.minX, node.minY, node.maxX, node.maxY, window))
                continue;
            for (std::uint32_t i = 0; i < node.count; ++i) {
                if (!node.leaf) {
                    stack.push_back(node.first + i);
                    continue;
                }
                const Entry& e = mEntries[node.first + i];
                if (mDirty.count(e.slot) == 0 && !e.slot->erased && selects(e.minX, e.minY, e.maxX, e.maxY))
                    found.emplace_back(e.order, e.slot);
            }
        }
    }
    for (ObjectSlot* slot : mDirty) {
        Entry e{};
        if (slot->object != nullptr && slot->object->ownerId() == mBlock.objectId() && boxOf(slot, e) &&
            selects(e.minX, e.minY, e.maxX, e.maxY))
            found.emplace_back(e.order, slot);
    }
    std::sort(found.begin(), found.end());
    for (const auto& [order, slot] : found)
        ids.append(AcDbObjectId(slot));
}

void EntityChanged(ObjectSlot* slot) {
    if (slot == nullptr || slot->object == nullptr || AcDbEntity::cast(slot->object) == nullptr)
        return;
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(slot->object->ownerId()));
    if (block != nullptr)
        block->spatialIndex().invalidate(AcDbObjectId(slot));
}

Acad::ErrorStatus QueryEntities(AcDbObjectId blockId, const AcDbExtents& window, WindowMode mode,
                                AcDbObjectIdArray& ids) {
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
    if (block == nullptr)
        return blockId.isNull() ? Acad::eNullObjectId : Acad::eWrongObjectType;
    if (!window.isValid())
        return Acad::eInvalidExtents;
    block->spatialIndex().query(window, mode, ids);
    return Acad::eOk;
}

} // namespace host
