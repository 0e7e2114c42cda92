#include "shell/block_path.h"

namespace {

// Nesting deeper than this is not followed, whatever the blocks are.
constexpr int kMax_Depth = 64;

} // namespace

Block_Path_Step::Block_Path_Step(Block_Path& path, AcDbObjectId block)
    : m_Path(path), m_Entered(path.Depth() < kMax_Depth && !path.m_Blocks.contains(block)) {
    if (m_Entered)
        m_Path.m_Blocks.append(block);
}

Block_Path_Step::~Block_Path_Step() {
    if (m_Entered)
        m_Path.m_Blocks.removeLast();
}
