// The key watcher: the keys it names act while their prompt or the preview runs, every other key
// is left to the prompt.

#include "app/key_watcher.h"
#include "app/reactors.h"
#include "host/ed/input.h"
#include "host/ed/key_watcher.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/module_resources.h"
#include "ranges/plot_range.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/watch_flags.h"
#include "tests/shell/shell_test_host.h"
#include "ui/batch_windows.h"
#include "ui/dlg_bplot1.h"

namespace {

// Starts a test with one new document, cleared prompt flags and a registered key watcher. The
// tests then set the flag of the prompt they imitate, press keys and check the flags, the answer
// and the queued cancels.
class KeyWatcherTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_host->documents().New();
        Reset_Flags();
        Register_Key_Watcher();
    }
    void TearDown() override {
        // The watcher is removed while the host still exists. The two pointers are cleared because
        // the preview test aims them at a dialog on its own stack, which is gone by the time this
        // runs.
        Remove_Key_Watcher();
        Reset_Flags();
        g_Dlg_BPlot1 = nullptr;
        g_Plot_Range_Set = nullptr;
        ShellTest::TearDown();
    }
    static void Reset_Flags() {
        g_Outer_Frame_Picking = 0;
        g_Single_Plot_Prompt = 0;
        g_Sign_Direction_Picking = 0;
        g_Sign_Direction = 0;
        g_Frame_Jig_Active = 0;
        g_Frame_Orientation = 0;
        g_Preview_Dialog_Kind = 0;
        g_Preview_Next_Row = -1;
        g_BPlot_Config.Single_Plot_Pick_Objects = 0;
    }

    void Press(UINT key, wchar_t character = 0) { m_host->keys().Press(key, character); }

    // What the prompt reads once the typed text is ended by Enter.
    std::string Answer_After(const char* typed, UINT key) {
        m_host->processor().Type(CString(typed));
        // The key is pressed after its character is in the pending input and before Enter, so a
        // handled letter can be taken back out before the answer is read. The key code doubles as
        // the character: 'S' is passed as L'S'.
        Press(key, static_cast<wchar_t>(key));
        m_host->processor().Type(CString("\n"));
        host::InputToken token;
        m_host->processor().GetAnswer(CString("\n指定第一点："), false, token);
        return token.text.ToUtf8();
    }

    // Takes one queued cancel per call, so repeated calls count them: two after Tab, one after a
    // preview step.
    bool Cancel_Queued() { return m_host->processor().TakePendingCancel(); }
};

TEST_F(KeyWatcherTest, STheSKeyOpensTheOuterFrameSettingsAndErasesTheTypedLetter) {
    std::string error;
    ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
    g_Outer_Frame_Picking = 1;
    int shown = 0;
    // Set before the key press because the dialog is modal: it runs inside Press, and this handler
    // has to close it there for the test to go on.
    host::gui::automation::WhenModalShown([&shown](CDialog& dialog) {
        shown = dialog.GetTemplateId();
        host::gui::automation::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Answer_After("100,200S", 'S'), "100,200");
    EXPECT_EQ(shown, IDD_DLG_REC_SETTING);
    host::gui::DetachModuleResources(host::gui::ProgramInstance());
}

TEST_F(KeyWatcherTest, OtherKeysReachThePromptUntouched) {
    g_Outer_Frame_Picking = 1;
    g_Single_Plot_Prompt = 1;
    EXPECT_EQ(Answer_After("100,200", '5'), "100,200");
    EXPECT_EQ(Answer_After("Wi", 'I'), "Wi");
    // Key code 0x73 is F4, whose character code happens to be that of 's'.
    EXPECT_EQ(Answer_After("Cs", VK_F1 + 3), "Cs");
    EXPECT_EQ(m_host->commandLine().Text().ToUtf8().find("设置"), std::string::npos);
}

TEST_F(KeyWatcherTest, CtrlSIsNoTypedLetter) {
    g_Outer_Frame_Picking = 1;
    m_host->keys().SetHeld(VK_CONTROL, true);
    EXPECT_EQ(Answer_After("1,2", 'S'), "1,2");
    EXPECT_EQ(m_host->commandLine().Text().ToUtf8().find("外框设置"), std::string::npos);
}

TEST_F(KeyWatcherTest, SAtTheSinglePlotPromptOpensItsSettings) {
    std::string error;
    ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
    g_Single_Plot_Prompt = 1;
    bool settings_shown = false;
    int prompt_flag_while_open = -1;
    host::gui::automation::WhenModalShown([&](CDialog& dialog) {
        settings_shown = host::gui::automation::FindDialog(IDD_DLG_SINGLE_PLOT) == &dialog;
        prompt_flag_while_open = g_Single_Plot_Prompt;
        host::gui::automation::Click(dialog, IDOK);
    });
    EXPECT_EQ(Answer_After("3,4s", 'S'), "3,4");
    host::gui::DetachModuleResources(host::gui::ProgramInstance());
    EXPECT_TRUE(settings_shown);
    // The flag is down while the dialog is open, so keys pressed in it do not count as typed at
    // the prompt, and it is back at 1 once the dialog closes.
    EXPECT_EQ(prompt_flag_while_open, 0);
    EXPECT_EQ(g_Single_Plot_Prompt, 1);
}

TEST_F(KeyWatcherTest, TabSwitchesTheSinglePlotPickingModeAfterCancellingThePrompt) {
    g_Single_Plot_Prompt = 1;
    Press(VK_TAB, L'\t');
    EXPECT_EQ(g_BPlot_Config.Single_Plot_Pick_Objects, 1);
    // Two cancels come before the queued command and are drained here, so that the next answer
    // read is the command name: mode 1 queues SinglePlot_SelectW, mode 0 SinglePlot_SelectP.
    EXPECT_TRUE(Cancel_Queued());
    EXPECT_TRUE(Cancel_Queued());
    host::InputToken token;
    m_host->processor().GetAnswer(CString(), false, token);
    EXPECT_EQ(token.text.ToUtf8(), "SinglePlot_SelectW");
    Press(VK_TAB, L'\t');
    EXPECT_EQ(g_BPlot_Config.Single_Plot_Pick_Objects, 0);
    EXPECT_TRUE(Cancel_Queued());
    EXPECT_TRUE(Cancel_Queued());
    m_host->processor().GetAnswer(CString(), false, token);
    EXPECT_EQ(token.text.ToUtf8(), "SinglePlot_SelectP");
}

TEST_F(KeyWatcherTest, TabCyclesTheSignatureDirectionAndTheFrameOrientation) {
    g_Sign_Direction_Picking = 1;
    for (int i = 0; i < 4; ++i)
        Press(VK_TAB, L'\t');
    EXPECT_EQ(g_Sign_Direction, 1) << "0, 1, 2, 0, 1";
    EXPECT_EQ(g_Frame_Orientation, 0) << "the signature's prompt claims the key";
    g_Sign_Direction_Picking = 0;
    g_Frame_Jig_Active = 1;
    // Five presses from 0 give 1, 2, 0, 1, 2; a cycle of two or four values would end on 1
    // instead.
    for (int i = 0; i < 5; ++i)
        Press(VK_TAB, L'\t');
    EXPECT_EQ(g_Frame_Orientation, 2);
    Press('A', L'A');
    EXPECT_EQ(g_Frame_Orientation, 2);
    EXPECT_EQ(g_Sign_Direction, 1);
}

struct Preview_Case {
    int start;
    UINT key;
    int expected;
    bool cancels;
};

// KeyWatcherTest already brings in the ::testing::Test base, so just the parameter interface is
// added; TestWithParam would bring in a second one.
class PreviewStepTest : public KeyWatcherTest, public ::testing::WithParamInterface<Preview_Case> {};

TEST_P(PreviewStepTest, StepsWithinTheDialogsRowsAndClosesThePreview) {
    const Preview_Case& c = GetParam();
    Dlg_BPlot1 dialog;
    Plot_Range_Set& set = dialog.Range_Set;
    for (int i = 0; i < 3; ++i) {
        auto* range = new Plot_Drawing1;
        set.All_Ranges.Add(range);
        set.Kept_Ranges.Add(range);
    }
    g_Plot_Range_Set = &set;
    g_Dlg_BPlot1 = &dialog;
    g_Preview_Dialog_Kind = 1;
    g_Preview_Next_Row = c.start;
    Press(c.key);
    EXPECT_EQ(g_Preview_Next_Row, c.expected);
    EXPECT_EQ(Cancel_Queued(), c.cancels);
    EXPECT_FALSE(Cancel_Queued()) << "one Ctrl-C closes the preview";
}

// Covers both ends and the middle: Page Up on row 0 and Page Down on row 2 change nothing and
// queue no cancel, the arrows on row 1 step to 0 or 2 and cancel, and Home, N and Enter are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreviewStepTest,
    ::testing::Values(Preview_Case{0, VK_PRIOR, 0, false}, Preview_Case{0, VK_NEXT, 1, true},
                      Preview_Case{1, VK_LEFT, 0, true}, Preview_Case{1, VK_UP, 0, true},
                      Preview_Case{1, VK_DOWN, 2, true}, Preview_Case{1, VK_RIGHT, 2, true},
                      Preview_Case{2, VK_NEXT, 2, false}, Preview_Case{1, VK_HOME, 1, false},
                      Preview_Case{1, 'N', 1, false}, Preview_Case{1, VK_RETURN, 1, false}));

TEST_F(KeyWatcherTest, NoPreviewNoStep) {
    // Here the dialog kind is 0 and the row -1; the second press below has both set but
    // g_Dlg_BPlot1 still null.
    Press(VK_NEXT);
    EXPECT_EQ(g_Preview_Next_Row, -1);
    g_Preview_Dialog_Kind = 1;
    g_Preview_Next_Row = 0;
    Press(VK_NEXT);
    EXPECT_EQ(g_Preview_Next_Row, 0) << "a dialog that is not open lists no rows";
    EXPECT_FALSE(Cancel_Queued());
}

} // namespace
