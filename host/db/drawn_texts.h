#pragma once
// The layouts of multiline texts, kept for one walk of what entities draw (host/db/drawn_walk.h):
// the copies of an array, and every reference to one block, draw an MTEXT as the same spans in the
// block's coordinates, so the walk reads its codes and wraps its lines once (that work counted,
// host/db/entities/mtext_layout.h) and hands the kept spans over again at every copy, as it does a
// spline's points (host/db/drawn_curves.h).

#include "host/db/entities/mtext_layout.h"
#include "host/db/object_id.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace host {

// The memory the kept layouts of one walk may take at most (some 16 megabytes).
inline constexpr std::size_t kMostKeptTextBytes = std::size_t{16} << 20;

class DrawnTexts {
public:
    // The text's spans as LayOutMText places them: those kept for it in this walk, else laid out
    // now and kept while the kept layouts stay within kMostKeptTextBytes. A text outside the
    // drawing (no object id) is laid out each time. Valid until the next call.
    const std::vector<ent::PlacedSpan>& spans(const AcDbMText& mtext);

private:
    std::unordered_map<const ObjectSlot*, std::vector<ent::PlacedSpan>> m_kept;
    // The last layout not kept.
    std::vector<ent::PlacedSpan> m_unkept;
    std::size_t m_bytes = 0;
};

} // namespace host
