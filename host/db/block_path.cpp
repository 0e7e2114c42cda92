#include "host/db/block_path.h"

#include "host/db/definition_geometry.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

thread_local std::vector<AcDbObjectId> tPath;

} // namespace

bool IsOnBlockPath(AcDbObjectId block) {
    return !block.isNull() && std::find(tPath.begin(), tPath.end(), block) != tPath.end();
}

BlockPathStep::BlockPathStep(AcDbObjectId block) : mEntered(!IsOnBlockPath(block)) {
    // A null block leads nowhere: the walk finds that out by itself.
    mPushed = mEntered && !block.isNull();
    if (!mPushed)
        return;
    if (!tPath.empty())
        BlockEntered(tPath.back(), block);
    tPath.push_back(block);
}

BlockPathStep::~BlockPathStep() {
    if (mPushed)
        tPath.pop_back();
}

} // namespace host
