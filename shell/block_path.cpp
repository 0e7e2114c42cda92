#include "shell/block_path.h"

Block_Path_Step::Block_Path_Step(Block_Path& path, AcDbObjectId block)
    : m_Path(path), m_Entered(path.Depth() < Block_Path::Max_Depth && !path.m_Blocks.contains(block)) {
    if (m_Entered)
        m_Path.m_Blocks.append(block);
}

Block_Path_Step::~Block_Path_Step() {
    if (m_Entered)
        m_Path.m_Blocks.removeLast();
}
