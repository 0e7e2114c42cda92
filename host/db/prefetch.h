#pragma once
// A walk over many objects scattered in memory mostly waits on it. PrefetchAhead asks for what the
// walk will need a few places on: the slot of an id further ahead, then the object of a nearer one,
// whose slot an earlier call has already brought in.

#include "host/db/object_id.h"

#include <cstddef>
#include <span>

namespace host {

inline void PrefetchAhead(std::span<const AcDbObjectId> ids, std::size_t at) {
    constexpr std::size_t kObjectAhead = 8;
    constexpr std::size_t kSlotAhead = 16;
    if (at + kSlotAhead < ids.size())
        __builtin_prefetch(ids[at + kSlotAhead].slot());
    if (at + kObjectAhead < ids.size())
        if (const ObjectSlot* slot = ids[at + kObjectAhead].slot())
            __builtin_prefetch(slot->object);
}

} // namespace host
