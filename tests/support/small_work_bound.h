#pragma once
// A bound on every walk's work small enough for a test to show it on a small drawing
// (host/db/work_budget.h): while one lives, every work budget opened is at most `units` large.

#include "host/db/work_budget.h"

#include <cstdint>

namespace quorlin::test {

class SmallWorkBound {
public:
    explicit SmallWorkBound(std::uint64_t units) { host::SetWorkLimit(units); }
    ~SmallWorkBound() { host::SetWorkLimit(0); }
    SmallWorkBound(const SmallWorkBound&) = delete;
    SmallWorkBound& operator=(const SmallWorkBound&) = delete;
};

} // namespace quorlin::test
