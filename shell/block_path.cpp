/*
 * Puts a block definition on a Block_Path while a step lives, refuses repeats and too deep
 * nesting, and tells of the depth bound once until the notice is reset.
 */
#include "shell/block_path.h"

#include "host/ed/command_line.h"

namespace {

bool g_Depth_Told = false;

} // namespace

Block_Path_Step::Block_Path_Step(Block_Path& path, AcDbObjectId block)
    : m_Path(path), m_Entered(path.Depth() < Block_Path::Max_Depth && !path.m_Blocks.contains(block)) {
    if (m_Entered)
        m_Path.m_Blocks.append(block);
    else if (path.Depth() >= Block_Path::Max_Depth)
        Tell_Block_Depth_Bound();
}

void Tell_Block_Depth_Bound() {
    if (g_Depth_Told)
        return;
    g_Depth_Told = true;
    acutPrintf(L"\n图块嵌套超过 %d 层，更深层的图形未查找。", Block_Path::Max_Depth);
}

void Reset_Block_Depth_Notice() {
    g_Depth_Told = false;
}

Block_Path_Step::~Block_Path_Step() {
    // Removes the last id whatever it is, so nested steps must end in reverse order of entry.
    if (m_Entered)
        m_Path.m_Blocks.removeLast();
}
