// The insert-signature command remembers the signature chosen last and preselects it next time,
// but only while it still names one of the enabled signatures.

#include "app/sign_commands.h"
#include "host/ed/command_stack.h"
#include "host/gui/automation.h"
#include "host/gui/module_resources.h"
#include "res/plugin_resources.h"
#include "tests/signs/sign_test_host.h"
#include "ui/dlg_options.h"

namespace {

namespace ui = host::gui::automation;

class SignCommandsTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestInsertSignature", L"TestInsertSignature", ACRX_CMD_MODAL,
                                Cmd_Insert_Signature);
        m_lock.reset();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        for (int person = 1; person <= 3; ++person)
            Add_Library_Sign(person, 0);
    }
    void TearDown() override {
        acedRegCmds->removeGroup(L"SIGNS_TEST");
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        SignTest::TearDown();
    }

    // Runs the command; the popup records its preselection and chooses `choose` (-1: Escape).
    int Popup_Current(int choose) {
        int current = -2;
        ui::WhenModalShown([&](CDialog& d) {
            auto& popup = dynamic_cast<Dlg_Options&>(d);
            current = popup.Current;
            if (choose < 0) {
                ui::PressKey(d, VK_ESCAPE);
                return;
            }
            popup.Select(choose);
            ui::PressKey(d, VK_RETURN);
        });
        // A chosen signature asks for its first corner: the cancel ends the insertion.
        Run(choose < 0 ? "TestInsertSignature\n" : "TestInsertSignature\n\x03\n");
        return current;
    }
};

TEST_F(SignCommandsTest, TheLastChoiceIsPreselectedOnlyWhileItIsInTheEnabledList) {
    Popup_Current(2);
    EXPECT_EQ(Popup_Current(-1), 2);
    g_Sign_Library.entries.GetAt(0)->enabled = 0;
    EXPECT_EQ(Popup_Current(-1), -1);
}

TEST(SignPopupTest, OneMoreColumnPer25SignaturesUpToSeven) {
    for (const auto& [enabled, columns] :
         {std::pair{1, 0}, {24, 0}, {25, 1}, {30, 1}, {174, 6}, {175, 7}, {2000, 7}})
        EXPECT_EQ(Signature_Popup_Extra_Columns(enabled), columns) << enabled;
}

} // namespace
