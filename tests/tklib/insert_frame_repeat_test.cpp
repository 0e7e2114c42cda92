// The repeat of the frame insertion after a placement: the flag that tells the queued run to
// repeat stays only while the queued commands start in their order, and any other command clears
// it.
#include "host/ed/editor_reactor.h"
#include "tests/tklib/tklib_test_host.h"
#include "tklib/insert_frame_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Repeat_Case {
    const char* name;
    std::vector<std::wstring> attribute_blocks;
    std::vector<std::wstring> started;
    bool still_set;
};

class InsertFrameRepeatTest : public TklibTest, public ::testing::WithParamInterface<Repeat_Case> {};

void Start_Command(const std::wstring& name) {
    acedEditor->Notify([&](AcEditorReactor& reactor) { reactor.commandWillStart(name.c_str()); });
}

TEST_P(InsertFrameRepeatTest, TheFlagLastsOnlyThroughTheQueuedCommands) {
    const Repeat_Case& c = GetParam();
    ASSERT_NE(acedEditor, nullptr);
    CStringArray blocks;
    for (const std::wstring& block : c.attribute_blocks)
        blocks.Add(CString(block.c_str()));
    Queue_Insert_Frame_Repeat(blocks);
    EXPECT_EQ(g_Insert_Frame_Requeued, 1);
    for (const std::wstring& command : c.started)
        Start_Command(command);
    EXPECT_EQ(g_Insert_Frame_Requeued, c.still_set ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InsertFrameRepeatTest,
    ::testing::Values(
        Repeat_Case{"nothing_started_yet", {}, {}, true},
        Repeat_Case{"the_repeat_starts", {}, {L"ZK_RudavUriz_22"}, true},
        Repeat_Case{"global_form_in_other_case", {}, {L"_zk_rudavuriz_22"}, true},
        Repeat_Case{
            "syncs_then_repeat", {L"TK_A", L"TK_B"}, {L"_ATTSYNC", L"ATTSYNC", L"ZK_RudavUriz_22"}, true},
        Repeat_Case{"other_command_first", {}, {L"LINE"}, false},
        Repeat_Case{"other_command_between_syncs", {L"TK_A", L"TK_B"}, {L"ATTSYNC", L"ERASE"}, false},
        Repeat_Case{"repeat_before_its_syncs", {L"TK_A"}, {L"ZK_RudavUriz_22"}, false},
        // Once the repeat has started, the watch is over: later commands leave the flag to the
        // repeat, which clears it when it runs.
        Repeat_Case{"command_after_the_repeat", {}, {L"ZK_RudavUriz_22", L"LINE"}, true}),
    [](const ::testing::TestParamInfo<Repeat_Case>& info) { return std::string(info.param.name); });

TEST_F(TklibTest, ClearingTheRepeatStopsWatchingCommands) {
    Queue_Insert_Frame_Repeat(CStringArray());
    Clear_Insert_Frame_Repeat();
    EXPECT_EQ(g_Insert_Frame_Requeued, 0);
    // A second placement queues again; the first watch left no expectation behind.
    Queue_Insert_Frame_Repeat(CStringArray());
    Start_Command(L"ZK_RudavUriz_22");
    EXPECT_EQ(g_Insert_Frame_Requeued, 1);
}

} // namespace
