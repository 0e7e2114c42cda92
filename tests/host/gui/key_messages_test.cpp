// Keys reaching a dialog's PreTranslateMessage: a press and a release each arrive on their own, as
// WM_KEYDOWN and WM_KEYUP with the key's virtual-key code and the cursor's screen position.

#include "gui_test_env.h"

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/mouse_input.h"

#include "res/resource.h"

#include <vector>

namespace automation = host::gui::automation;

namespace {

// IDD_POPUP, recording every key message it sees before the dialog's own handling.
class KeyRecordingDialog : public CDialog {
public:
    KeyRecordingDialog() : CDialog(IDD_POPUP) {}
    std::vector<MSG> m_keys;

    BOOL PreTranslateMessage(MSG* msg) override {
        m_keys.push_back(*msg);
        return CDialog::PreTranslateMessage(msg);
    }
};

class KeyMessagesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_POPUP));
        dialog.MoveWindow(100, 100, 180, 90);
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        GuiTest::TearDown();
    }

    KeyRecordingDialog dialog;
};

TEST_F(KeyMessagesTest, PressAndReleaseArriveApartWithTheCursorPosition) {
    ASSERT_EQ(automation::MoveMouse(dialog, 0, 40, 30), "");
    POINT cursor{};
    GetCursorPos(&cursor);
    ASSERT_EQ(automation::SendKey(dialog, VK_SPACE, true), "");
    ASSERT_EQ(dialog.m_keys.size(), 1u);
    ASSERT_EQ(automation::SendKey(dialog, 'K', false), "");
    ASSERT_EQ(dialog.m_keys.size(), 2u);
    const struct {
        UINT message;
        WPARAM key;
    } expected[] = {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, 'K'}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog.m_keys[i].message, expected[i].message);
        EXPECT_EQ(dialog.m_keys[i].wParam, expected[i].key);
        EXPECT_EQ(dialog.m_keys[i].pt.x, cursor.x);
        EXPECT_EQ(dialog.m_keys[i].pt.y, cursor.y);
    }
    CPoint client(cursor.x, cursor.y);
    dialog.ScreenToClient(&client);
    EXPECT_EQ(client, CPoint(40, 30));
}

} // namespace
