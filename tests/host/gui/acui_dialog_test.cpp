// A modal dialog steps aside for a drawing prompt and comes back with its state.

#include "gui_test_env.h"

#include "host/gui/acui_dialog.h"
#include "host/gui/automation.h"

#include "res/resource.h"

namespace ui = host::gui::automation;

namespace {

class PickDialog : public CAcUiDialog {
public:
    PickDialog() : CAcUiDialog(IDD_SMALL) {}
    bool hiddenDuringPrompt = false;
    CString textAfter;

protected:
    void OnPick() {
        BeginEditorCommand();
        hiddenDuringPrompt = !IsWindowVisible(); // a prompt would run here, synchronously
        CompleteEditorCommand();
        GetDlgItemText(IDC_NAME, textAfter);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickDialog, CAcUiDialog)
ON_EN_KILLFOCUS(IDC_NAME, &PickDialog::OnPick)
END_MESSAGE_MAP()

} // namespace

using AcUiDialogTest = GuiTest;

TEST_F(AcUiDialogTest, StepsAsideAndComesBackWithItsState) {
    PickDialog dialog;
    bool visibleAgain = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_NAME, "保留");
        ui::Leave(d, IDC_NAME);
        visibleAgain = d.IsWindowVisible() != FALSE;
        ui::PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.hiddenDuringPrompt);
    EXPECT_TRUE(visibleAgain);
    EXPECT_EQ(dialog.textAfter, "保留");
}
