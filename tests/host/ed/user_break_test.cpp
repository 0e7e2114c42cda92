// The user's break: a long piece of work looks for Esc and takes the input that arrived meanwhile.

#include "host/ed/user_break.h"
#include "test_host.h"

namespace {

using UserBreakTest = EditorTest;

// Looks for Esc pump at most every 50 ms. The work a line of input starts takes the input after it
// at its first look, even right after another work's pump: the Esc that pump brings stops it.
TEST_F(UserBreakTest, TheWorkALineStartsTakesTheInputAfterItAtItsFirstLook) {
    int pumps = 0;
    host::SetUserBreakPump([this, &pumps] {
        if (++pumps == 2)
            m_host->keys().Press(VK_ESCAPE, 0x1B);
    });
    EXPECT_EQ(acedUsrBrk(), 0);
    host::PumpAtNextBreakLook();
    EXPECT_EQ(acedUsrBrk(), 1);
    EXPECT_EQ(pumps, 2);
    host::SetUserBreakPump(nullptr);
}

} // namespace
