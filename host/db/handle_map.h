#pragma once
// The objects of a database by handle. Drawings number their objects densely from 1 (a file's
// $HANDSEED is one past the last), so handles up to a bound that stays near the number of objects
// are kept in a table indexed by the handle: 8 bytes per handle and no allocation per object. A
// handle far beyond the others goes to a hash map instead.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace host {

struct ObjectSlot;

class HandleMap {
public:
    // Room for the handles below `bound` (those of a file whose objects are numbered up to it).
    void reserve(std::uint64_t bound);
    // The slot of the handle, or null.
    ObjectSlot* find(std::uint64_t handle) const;
    bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
    // Enters a handle that is not entered yet.
    void insert(std::uint64_t handle, ObjectSlot* slot);
    std::size_t size() const { return mCount; }

private:
    // Makes the table hold the handles below `bound`, taking them from the hash map.
    void widen(std::uint64_t bound);

    std::vector<ObjectSlot*> mTable;
    std::unordered_map<std::uint64_t, ObjectSlot*> mOthers;
    std::size_t mCount = 0;
};

} // namespace host
