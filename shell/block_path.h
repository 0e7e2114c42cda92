#pragma once
// The block definitions a walk through nested block references is inside. A drawing written by
// another program may hold blocks that reference each other (A holds B and B holds A, or A holds
// A): a walk enters a definition only when it is not on its path already, so it ends once around
// the cycle, and it goes no deeper than a bound however the blocks nest. A walk that stops at the
// bound says so on the command line, once in a command.

#include "host/db/object_id.h"

class Block_Path {
public:
    // Nesting deeper than this is not followed, whatever the blocks are.
    static constexpr int Max_Depth = 64;

    // Definitions entered and not left yet.
    int Depth() const { return m_Blocks.length(); }

private:
    friend class Block_Path_Step;
    AcDbObjectIdArray m_Blocks;
};

// Enters a definition for the lifetime of the step.
class Block_Path_Step {
public:
    Block_Path_Step(Block_Path& path, AcDbObjectId block);
    ~Block_Path_Step();
    Block_Path_Step(const Block_Path_Step&) = delete;
    Block_Path_Step& operator=(const Block_Path_Step&) = delete;

    // False when the definition is on the path already or the path is as deep as walks go: the
    // walk must not go into it. The first step of a command refused for the depth says so.
    bool Entered() const { return m_Entered; }

private:
    Block_Path& m_Path;
    bool m_Entered = false;
};

// Says that a walk stopped at the depth bound, once in a command.
void Tell_Block_Depth_Bound();
// A command begins: the next walk stopped at the depth bound says so again.
void Reset_Block_Depth_Notice();
