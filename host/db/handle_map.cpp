#include "host/db/handle_map.h"

#include <algorithm>

namespace host {

namespace {
// A handle beyond the table is taken into it while the table stays at most this many times the
// number of objects (plus a little): a file whose handles leave wide gaps keeps a small table.
constexpr std::uint64_t kSpread = 4;
constexpr std::uint64_t kSlack = 4096;
} // namespace

void HandleMap::reserve(std::uint64_t bound) {
    if (bound > mTable.size())
        widen(bound);
}

ObjectSlot* HandleMap::find(std::uint64_t handle) const {
    if (handle < mTable.size())
        return mTable[handle];
    if (mOthers.empty())
        return nullptr;
    const auto found = mOthers.find(handle);
    return found != mOthers.end() ? found->second : nullptr;
}

void HandleMap::insert(std::uint64_t handle, ObjectSlot* slot) {
    ++mCount;
    if (handle >= mTable.size() && handle < kSpread * mCount + kSlack)
        widen(std::max<std::uint64_t>(handle + 1, mTable.size() + mTable.size() / 2));
    if (handle < mTable.size())
        mTable[handle] = slot;
    else
        mOthers.emplace(handle, slot);
}

void HandleMap::widen(std::uint64_t bound) {
    mTable.resize(static_cast<std::size_t>(bound), nullptr);
    for (auto it = mOthers.begin(); it != mOthers.end();) {
        if (it->first < bound) {
            mTable[static_cast<std::size_t>(it->first)] = it->second;
            it = mOthers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace host
