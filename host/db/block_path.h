#pragma once
// The block definitions whose contents are being walked on this thread (drawn, measured, exploded
// for a drawing, plotted) by block references, dimensions and the plot. Blocks that reference each
// other (A holds B and B holds A, or A holds A) would make such a walk endless: a walk goes into a
// definition only when it is not on the path already, so it ends once around the cycle.

#include "host/db/object_id.h"

namespace host {

// True when the walks of this thread are inside `block` already.
bool IsOnBlockPath(AcDbObjectId block);

// Puts `block` on the path for its lifetime, unless it is there already.
class BlockPathStep {
public:
    explicit BlockPathStep(AcDbObjectId block);
    ~BlockPathStep();
    BlockPathStep(const BlockPathStep&) = delete;
    BlockPathStep& operator=(const BlockPathStep&) = delete;

    // False when the block was on the path already: the walk must not go into it.
    bool entered() const { return mEntered; }

private:
    bool mEntered = false;
    bool mPushed = false;
};

} // namespace host
