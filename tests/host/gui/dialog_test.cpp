// Dialogs from the sample resource: built on the offscreen platform, run modal and modeless,
// driven by control id, with data exchange, validation, notifications and keys.

#include "gui_test_env.h"
#include "sample_dialog.h"

#include "host/gui/automation.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/dialog_units.h"
#include "tests/support/scratch_home.h"

#include <QImage>

#include <cstdio>
#include <memory>
#include <typeinfo>

namespace ui = host::gui::automation;

namespace {

using Events = std::vector<std::string>;

// Gives a control's rectangle in the dialog's client pixels: GetWindowRect answers in screen
// coordinates and ScreenToClient shifts both corners. The id must exist in the dialog, because
// GetDlgItem answers null for an unknown one and the result is used unchecked.
RECT ClientRectOf(CWnd* dialog, int id) {
    RECT r{};
    dialog->GetDlgItem(id)->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
}

// Leaving the name disables the apply button, as a dialog whose edit settles what may be applied.
class SettlingDialog : public SampleDialog {
protected:
    // This entry is found before any the base class has for the same notification, so the handler
    // records the event itself. Disabling the button from inside the kill-focus is the point: it
    // happens after a click has begun to move the focus but before the click is notified.
    void OnNameSettled() {
        m_events.push_back("EN_KILLFOCUS name");
        GetDlgItem(IDC_APPLY)->EnableWindow(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

// Chaining to SampleDialog keeps the other notifications going to its handlers, which is why
// EN_CHANGE of the same edit is still recorded.
BEGIN_MESSAGE_MAP(SettlingDialog, SampleDialog)
ON_EN_KILLFOCUS(IDC_NAME, &SettlingDialog::OnNameSettled)
END_MESSAGE_MAP()

} // namespace

using DialogTest = GuiTest;

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
    // The 6/4 cases are horizontal and the 12/8 cases vertical: a dialog unit is a quarter of the
    // base width and an eighth of the base height. 3*6/4 is 4.5 and gives 5, -3*6/4 is -4.5 and
    // gives -5, 173*6/4 is 259.5 and gives 260. A zero denominator gives -1 instead of a division
    // fault.
    const struct {
        int du, numerator, denominator, px;
    } cases[] = {{0, 6, 4, 0},   {1, 6, 4, 2},     {3, 6, 4, 5},    {14, 12, 8, 21},
                 {-3, 6, 4, -5}, {173, 6, 4, 260}, {50, 12, 8, 75}, {7, 6, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.du, c.numerator, c.denominator), c.px)
            << c.du << "*" << c.numerator << "/" << c.denominator;
}

TEST_F(DialogTest, ControlsStandAtTheirDialogUnitPlaces) {
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    RECT client{};
    dialog.GetClientRect(&client);
    // 320*6/4 is 480 across and 240*12/8 is 360 down, so these two checks fix the base units that
    // the control positions below depend on.
    EXPECT_EQ(client.right, 480);                      // 320 units
    EXPECT_EQ(client.bottom, 360);                     // 240 units
    // By the same factors 50 and 100 across become 75 and 150, and 20 and 14 down become 30 and
    // 21. The size is taken as a difference of edges, since RECT holds corners and not a width and
    // height.
    const RECT name = ClientRectOf(&dialog, IDC_NAME); // 50,20,100,14
    EXPECT_EQ(name.left, 75);
    EXPECT_EQ(name.top, 30);
    EXPECT_EQ(name.right - name.left, 150);
    EXPECT_EQ(name.bottom - name.top, 21);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "样例对话框");
    CString check;
    dialog.GetDlgItemText(IDC_CHECK, check);
    EXPECT_EQ(check, "合并 && 打印"); // the text as written; the control shows "合并 & 打印"
    EXPECT_FALSE(dialog.GetDlgItem(IDC_HIDDEN)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDC_DISABLED)->IsWindowEnabled());
    // An unknown id gives null and not a placeholder object, so callers can test for it.
    EXPECT_EQ(dialog.GetDlgItem(9999), nullptr);
    LOGFONT lf{};
    ASSERT_NE(dialog.GetDlgItem(IDC_NAME)->GetFont(), nullptr);
    dialog.GetDlgItem(IDC_NAME)->GetFont()->GetLogFont(&lf);
    // A negative height asks for a character height of 12 pixels; a positive one would mean the
    // cell height, which includes the internal leading.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(CString(lf.lfFaceName), "宋体");
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ModalRunDrivenByIdReturnsOkAndExchangesMembers) {
    SampleDialog dialog;
    Events seen;
    // The callback has to be registered before DoModal, which does not return until the dialog
    // ends. It runs while the modal loop is up, so it must also be what ends the dialog, here with
    // the click on OK at its end.
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_SAMPLE));
        EXPECT_EQ(ui::FindDialog(IDD_SAMPLE), &d);
        EXPECT_EQ(ui::SetText(d, IDC_NAME, "图号-01"), "");
        // Leaving the edit explicitly puts its kill-focus right after its change in the event
        // list, before the next field is touched.
        EXPECT_EQ(ui::Leave(d, IDC_NAME), "");
        EXPECT_EQ(ui::SetText(d, IDC_COUNT, "12"), "");
        EXPECT_EQ(ui::SetCheck(d, IDC_CHECK, true), "");
        EXPECT_EQ(ui::Click(d, IDC_RADIO3), "");
        EXPECT_EQ(ui::Choose(d, IDC_LIST_COMBO, 1), "");
        EXPECT_EQ(ui::Click(d, IDC_LINK), "");
        // The automation calls report a refusal as text naming the control and the dialog. Neither
        // this click nor the next reaches a handler, so neither adds an event to the list compared
        // below.
        EXPECT_EQ(ui::Click(d, IDC_DISABLED), "control 1024 of dialog 700 is disabled");
        EXPECT_EQ(ui::Click(d, 4242), "dialog 700 has no control 4242");
        // The copy is made before OK is clicked, so the list compared below ends with the link.
        // The handler's own entry is checked separately, on the dialog object, which outlives its
        // window.
        seen = static_cast<SampleDialog&>(d).m_events;
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_name, "图号-01");
    EXPECT_EQ(dialog.m_count, 12);
    EXPECT_EQ(dialog.m_check, 1);
    // A radio group is exchanged as the zero-based position of the checked button, so the third
    // button gives 2. The paper combo is likewise exchanged as an index, hence 1 for the line
    // chosen above.
    EXPECT_EQ(dialog.m_direction, 2);
    EXPECT_EQ(dialog.m_paper, 1);
    const Events expected = {"EN_CHANGE name",        "EN_KILLFOCUS name",  "BN_CLICKED check",
                             "BN_CLICKED radio 1009", "CBN_DROPDOWN paper", "CBN_SELCHANGE paper 1",
                             "STN_CLICKED link"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dialog.m_events.back(), "OnOK");
}

TEST_F(DialogTest, AClickTakesTheFocusSoTheEditHearsItsKillFocusFirst) {
    // A button, check box or radio button clicked takes the focus as the mouse gives it: the edit
    // typed into loses it before the click's notification goes out.
    const struct {
        const char* action;
        int control;
        std::string clicked;
    } cases[] = {{"click", IDC_APPLY, "BN_CLICKED apply"},
                 {"check", IDC_CHECK, "BN_CLICKED check"},
                 {"click", IDC_RADIO3, "BN_CLICKED radio 1009"}};
    // Each case gets a new dialog, so the event list starts without entries from the case before
    // and the focus starts from the opening state.
    for (const auto& c : cases) {
        SampleDialog dialog;
        Events seen;
        bool focused = false;
        ui::WhenModalShown([&](CDialog& d) {
            auto& sample = static_cast<SampleDialog&>(d);
            EXPECT_EQ(ui::SetText(sample, IDC_NAME, "图号-02"), "");
            // Check boxes are driven through SetCheck and the other two through Click, so both
            // automation paths are held to the same order of focus and notification.
            const std::string done = std::string(c.action) == "check" ? ui::SetCheck(sample, c.control, true)
                                                                      : ui::Click(sample, c.control);
            EXPECT_EQ(done, "");
            seen = sample.m_events;
            // The focus has to be read here, while the window exists; after DoModal there is no
            // control left to compare with.
            focused = CWnd::GetFocus() == sample.GetDlgItem(c.control);
            EXPECT_EQ(ui::Click(sample, IDCANCEL), "");
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.clicked;
        EXPECT_EQ(seen, (Events{"EN_CHANGE name", "EN_KILLFOCUS name", c.clicked}));
        EXPECT_TRUE(focused) << c.clicked;
    }
}

TEST_F(DialogTest, AButtonDisabledByTheKillFocusIsNotClicked) {
    SettlingDialog dialog;
    Events seen;
    std::string clicked;
    ui::WhenModalShown([&](CDialog& d) {
        auto& sample = static_cast<SampleDialog&>(d);
        EXPECT_EQ(ui::SetText(sample, IDC_NAME, "图号-03"), "");
        // The button is still enabled when this call starts. Taking the focus from the edit runs
        // OnNameSettled, which disables it, so the enabled state must be looked at again after the
        // focus change and before the notification. Checking only at the start would let
        // BN_CLICKED through.
        clicked = ui::Click(sample, IDC_APPLY);
        seen = sample.m_events;
        EXPECT_EQ(ui::Click(sample, IDCANCEL), "");
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The refusal reads the same as for a control that was disabled from the beginning, so a
    // caller need not tell the two cases apart.
    EXPECT_EQ(clicked, "control 1022 of dialog 700 is disabled");
    EXPECT_EQ(seen, (Events{"EN_CHANGE name", "EN_KILLFOCUS name"}));
}

TEST_F(DialogTest, LeaveAfterANestedModalDialogClosedReachesTheControl) {
    // Once a dialog opened from this one has closed, this one is active again: typing focuses the
    // edit and leaving it runs the kill-focus handler, whoever owns the nested dialog.
    for (const bool owned : {true, false}) {
        SampleDialog dialog;
        Events seen;
        bool focused = false;
        ui::WhenModalShown([&](CDialog& d) {
            auto& outer = static_cast<SampleDialog&>(d);
            EXPECT_EQ(ui::SetText(outer, IDC_NAME, "甲"), "");
            // With a null parent the nested dialog has no stated owner, so the return of
            // activation to the outer dialog cannot depend on the parent passed here.
            SampleDialog nested(owned ? &outer : nullptr);
            // This registration is made from inside the outer dialog's callback and serves the
            // nested dialog. It must come before the nested DoModal, which blocks this callback
            // until the inner dialog is cancelled.
            ui::WhenModalShown([](CDialog& inner) { EXPECT_EQ(ui::Click(inner, IDCANCEL), ""); });
            EXPECT_EQ(nested.DoModal(), IDCANCEL);
            EXPECT_EQ(CDialog::TopModal(), &outer);
            // Drops what the first SetText and the opening of the nested dialog caused, so that
            // only events after the return are compared.
            outer.m_events.clear();
            EXPECT_EQ(ui::SetText(outer, IDC_NAME, "乙"), "");
            focused = CWnd::GetFocus() == outer.GetDlgItem(IDC_NAME);
            EXPECT_EQ(ui::Leave(outer, IDC_NAME), "");
            seen = outer.m_events;
            EXPECT_EQ(ui::Click(outer, IDOK), "");
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << "owned " << owned;
        EXPECT_TRUE(focused) << "owned " << owned;
        EXPECT_EQ(seen, (Events{"EN_CHANGE name", "EN_KILLFOCUS name"})) << "owned " << owned;
        EXPECT_EQ(dialog.m_name, "乙");
    }
}

TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenWithFocusOnTheField) {
    SampleDialog dialog;
    // The answer for the validation message box is queued in advance, because the box would
    // otherwise have nobody to answer it. The check at the end that the queue is empty shows that
    // the box appeared and used it.
    answers.PushMessageBox(IDOK);
    bool stillOpen = false;
    bool focused = false;
    CString selected;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_COUNT, "5000");
        // 5000 lies outside 1 to 999, so this OK fails in the data exchange and the dialog must
        // stay. The second OK, with 7 in the field, is the one that ends DoModal.
        ui::Click(d, IDOK);
        // The window handle alone would not prove the dialog is still running modally, so it must
        // also still be the top modal dialog.
        stillOpen = d.m_hWnd != nullptr && CDialog::TopModal() == &d;
        CWnd* focus = CWnd::GetFocus();
        focused = focus == d.GetDlgItem(IDC_COUNT);
        int start = 0, end = 0;
        // A refused field is left with its whole text selected so that typing replaces it: "5000"
        // has four characters, which gives the range 0-4. The selection is read before SetText
        // changes it.
        static_cast<CEdit*>(d.GetDlgItem(IDC_COUNT))->GetSel(start, end);
        selected.Format(L"%d-%d", start, end);
        ui::SetText(d, IDC_COUNT, "7");
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "0-4");
    EXPECT_EQ(dialog.m_count, 7);
    EXPECT_TRUE(Logged("[Quorlin] 请输入一个在 1 和 999 之间的整数。")) << (log.empty() ? "" : log.front());
    EXPECT_TRUE(answers.Empty());
}

TEST_F(DialogTest, TextThatIsNotANumberIsRefused) {
    SampleDialog dialog;
    answers.PushMessageBox(IDOK);
    ui::WhenModalShown([&](CDialog& d) {
        // The comma is not taken as a decimal separator, and the text is refused as a whole
        // instead of being read as 1 up to the comma. With a point, 2.25 is accepted.
        ui::SetText(d, IDC_RATIO, "1,5");
        ui::Click(d, IDOK);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_RATIO));
        ui::SetText(d, IDC_RATIO, "2.25");
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_ratio, 2.25);
    EXPECT_TRUE(Logged("请输入一个数字。"));
}

TEST_F(DialogTest, KeysAndCloseBoxEndTheModalLoop) {
    // Each row pairs an action with both the modal result and the last handler recorded, so a loop
    // that ended with the right code but bypassed OnOK or OnCancel would still fail.
    const struct {
        const char* name;
        std::function<void(CDialog&)> act;
        INT_PTR result;
        const char* handler;
    } cases[] = {
        {"Enter", [](CDialog& d) { ui::PressKey(d, VK_RETURN); }, IDOK, "OnOK"},
        {"Escape", [](CDialog& d) { ui::PressKey(d, VK_ESCAPE); }, IDCANCEL, "OnCancel"},
        {"CloseBox", [](CDialog& d) { ui::Close(d); }, IDCANCEL, "OnCancel"},
        {"EnterOnButton",
         [](CDialog& d) {
             // With the focus on a push button, Enter presses that button and not the default one,
             // so the same key that gives IDOK in the first row gives IDCANCEL here.
             d.GetDlgItem(IDCANCEL)->SetFocus();
             ui::PressKey(d, VK_RETURN);
         },
         IDCANCEL, "OnCancel"},
    };
    for (const auto& c : cases) {
        SampleDialog dialog;
        ui::WhenModalShown(c.act);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        // Stops the test before back() is called, which is undefined on an empty vector.
        ASSERT_FALSE(dialog.m_events.empty()) << c.name;
        EXPECT_EQ(dialog.m_events.back(), c.handler) << c.name;
    }
}

TEST_F(DialogTest, ModelessDialogFollowsWin32NotificationRules) {
    // The object is on the heap and this test deletes it at the end. Destroying the window does
    // not delete it, and the members are still read after that.
    auto* dialog = new SampleDialog;
    ASSERT_TRUE(dialog->Create(IDD_SAMPLE));
    EXPECT_FALSE(dialog->IsWindowVisible()); // the template has no WS_VISIBLE
    dialog->ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(ui::FindDialog(IDD_SAMPLE), dialog);
    EXPECT_EQ(dialog->SendMessage(WM_ACAD_KEEPFOCUS), 0);
    // The reply is taken from this member at the time of the message, so changing it between two
    // sends changes the answer.
    dialog->m_keepFocusAnswer = TRUE;
    EXPECT_EQ(dialog->SendMessage(WM_ACAD_KEEPFOCUS), TRUE);

    // Code changes: selections and checks notify nothing, edit text changes send EN_CHANGE.
    dialog->m_paperCombo.SetCurSel(2);
    dialog->CheckDlgButton(IDC_CHECK, BST_CHECKED);
    dialog->SetDlgItemText(IDC_TITLE, L"新标题");
    dialog->SetDlgItemText(IDC_NAME, L"甲");
    dialog->SetDlgItemText(IDC_NAME, L"甲"); // the same text: no change, no notification
    // The selection, the check and the static text recorded nothing, and of the two identical
    // SetDlgItemText calls on the name only the first changed it, so one event remains.
    EXPECT_EQ(dialog->m_events, Events{"EN_CHANGE name"});
    EXPECT_EQ(dialog->m_paperCombo.GetCurSel(), 2);
    CString text;
    dialog->m_paperCombo.GetLBText(2, text);
    EXPECT_EQ(text, "A2");
    // The combo holds three lines, so index 7 is out of range and the call reports an error.
    EXPECT_EQ(dialog->m_paperCombo.GetLBText(7, text), CB_ERR);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CHECK), BST_CHECKED);

    // Replacing item 1 keeps the selection when the owner sets it again.
    dialog->m_paperCombo.SetCurSel(1);
    // Deleting the selected entry drops the selection and inserting a new one at the same index
    // does not bring it back, hence the second SetCurSel. The count goes from 3 to 2 and back to
    // 3.
    dialog->m_paperCombo.DeleteString(1);
    dialog->m_paperCombo.InsertString(1, L"A3+");
    dialog->m_paperCombo.SetCurSel(1);
    dialog->m_paperCombo.GetLBText(1, text);
    EXPECT_EQ(text, "A3+");
    EXPECT_EQ(dialog->m_paperCombo.GetCount(), 3);

    // The progress bar wraps past its end when stepped.
    dialog->m_progress.SetStep(4);
    dialog->m_progress.SetPos(8);
    // 8 plus a step of 4 is 12, past the end; the position starts again at 0 and is neither held
    // at the limit nor given the excess.
    dialog->m_progress.StepIt();
    EXPECT_EQ(dialog->m_progress.GetPos(), 0);

    // User actions on the list box and the tabs notify.
    auto* list = static_cast<CListBox*>(dialog->GetDlgItem(IDC_LISTBOX));
    list->AddString(L"一");
    list->AddString(L"二");
    auto* tabs = static_cast<CTabCtrl*>(dialog->GetDlgItem(IDC_TAB));
    tabs->InsertItem(0, L"  图框信息录入    ");
    tabs->InsertItem(1, L"  其  它    ");
    tabs->SetCurSel(0);
    // Filling the list and setting up the tabs is done from code; clearing here leaves only the
    // user actions below in the comparison.
    dialog->m_events.clear();
    EXPECT_EQ(ui::Choose(*dialog, IDC_LISTBOX, 1), "");
    EXPECT_EQ(ui::Choose(*dialog, IDC_LISTBOX, 1), ""); // the selected line again: notifies again
    EXPECT_EQ(ui::Choose(*dialog, IDC_TAB, 1), "");
    EXPECT_EQ(dialog->m_events, (Events{"LBN_SELCHANGE list", "LBN_SELCHANGE list", "TCN_SELCHANGE tab"}));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetCurSel(), 1);

    // OK only hides a modeless dialog; the object and its window stay.
    ui::Click(*dialog, IDOK);
    EXPECT_NE(dialog->m_hWnd, nullptr);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(ui::FindDialog(IDD_SAMPLE), dialog);
    // OK runs the data exchange before hiding the dialog, so the member now holds the check set by
    // CheckDlgButton above.
    EXPECT_EQ(dialog->m_check, 1);

    // Destruction clears the handle of the dialog and of its member controls and takes the dialog
    // out of what FindDialog searches. The C++ object survives this and needs its own delete.
    dialog->DestroyWindow();
    EXPECT_EQ(dialog->m_hWnd, nullptr);
    EXPECT_EQ(dialog->m_paperCombo.m_hWnd, nullptr);
    EXPECT_EQ(ui::FindDialog(IDD_SAMPLE), nullptr);
    delete dialog;
}

TEST_F(DialogTest, SavedPictureShowsTheChineseLabels) {
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    dialog.ShowWindow(SW_SHOW);
    const quorlin::test::Scratch_Folder scratch("quorlin-sample-dialog");
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = (scratch.path() / "sample_dialog.png").string();
    ASSERT_EQ(ui::SavePng(dialog, path), "");
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 480);
    // One pixel near the corner stands for the dialog's background, so the counts below do not
    // depend on a particular colour.
    const QRgb background = picture.pixel(2, 2);
    // Counts pixels that differ from the background. Right and bottom are exclusive, as in RECT,
    // and the rectangle must lie inside the picture because pixel() is called for every point in
    // it.
    auto inked = [&](const RECT& r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                count += picture.pixel(x, y) != background ? 1 : 0;
        }
        return count;
    };
    // The threshold ignores a few stray pixels but does not read the text. For the button and the
    // group box, borders count as well as letters.
    for (int id : {IDC_TITLE, IDC_CHECK, IDC_GROUP, IDOK})
        EXPECT_GT(inked(ClientRectOf(&dialog, id)), 20) << "control " << id;
    // This is 185 by 30 pixels, all of which must match the background exactly. It shows that the
    // counts above come from the controls and not from noise over the whole picture.
    const RECT empty{15, 325, 200, 355}; // below the list, left of the buttons: no control there
    EXPECT_EQ(inked(empty), 0);
    std::remove(path.c_str());
    dialog.DestroyWindow();
}

TEST_F(DialogTest, MissingTemplateFailsPlainly) {
    // No template has this id, so DoModal fails before a window exists and returns -1, distinct
    // from IDOK and IDCANCEL. No callback is registered because no dialog is shown.
    CDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(Logged("dialog resource 4711 not found"));
}

// Two objects subclass one control (as a member control and an owner-drawn wrapper may). Whichever
// goes first, the window or either object, nothing is left pointing at what has gone: the objects
// lose the window with it, and the window hands its messages only to objects still alive.
TEST_F(DialogTest, SubclassingObjectsAndTheirWindowMayGoInAnyOrder) {
    enum class First { Window, LowerObject, UpperObject };
    for (const First first : {First::Window, First::LowerObject, First::UpperObject}) {
        SCOPED_TRACE(static_cast<int>(first));
        SampleDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
        // The raw handle is kept because which object answers for the control changes during the
        // test, while the handle stays the same until the window is destroyed.
        HWND control = dialog.GetDlgItem(IDC_NAME)->m_hWnd;
        // Taken before either subclassing, this is the object that must answer again once both of
        // the others have let go.
        CWnd* own = CWnd::FromHandle(control);
        auto lower = std::make_unique<CWnd>();
        auto upper = std::make_unique<CWnd>();
        ASSERT_TRUE(lower->SubclassWindow(control));
        // The second subclassing stacks on the first, so the most recent object answers for the
        // handle and the lower one waits beneath it.
        ASSERT_TRUE(upper->SubclassWindow(control));
        EXPECT_EQ(CWnd::FromHandle(control), upper.get());
        switch (first) {
        case First::Window:
            // Here the objects outlive the window. Their handles must be cleared now, because both
            // are destroyed at the end of this pass and would otherwise try to detach from a
            // window that is gone.
            dialog.DestroyWindow();
            EXPECT_EQ(lower->m_hWnd, nullptr);
            EXPECT_EQ(upper->m_hWnd, nullptr);
            break;
        case First::LowerObject:
            // The object in the middle of the chain goes while the upper one still hands messages
            // on to it, so the chain has to be joined past it. The text set next would otherwise
            // travel through a deleted object.
            lower.reset();
            EXPECT_EQ(CWnd::FromHandle(control), upper.get());
            // What the upper object leaves goes straight to the control itself.
            upper->SetWindowText(L"下层已去");
            {
                CString text;
                dialog.GetDlgItemText(IDC_NAME, text);
                EXPECT_EQ(text, "下层已去");
            }
            upper.reset();
            EXPECT_EQ(CWnd::FromHandle(control), own);
            break;
        case First::UpperObject:
            // This is the simple order, last in and first out: each removal brings back the object
            // directly beneath.
            upper.reset();
            EXPECT_EQ(CWnd::FromHandle(control), lower.get());
            lower.reset();
            EXPECT_EQ(CWnd::FromHandle(control), own);
            break;
        }
        // Ends the dialog for the two cases that removed objects first. In the window case it has
        // already been destroyed and this call finds nothing to do.
        dialog.DestroyWindow();
    }
}

// GetDlgItem answers each control of the template with a wrapper of the class its window class
// names, so that a dialog may take a combo box's for a CComboBox; an object that subclassed the
// control comes first while it does, whatever its class.
TEST_F(DialogTest, EachControlIsAnsweredAsTheClassOfItsWindowClass) {
    const struct {
        int id;
        // type_info cannot be copied, so the table holds references; the objects that typeid names
        // live until the program ends.
        const std::type_info& type;
    } cases[] = {{IDC_TITLE, typeid(CStatic)},
                 {IDC_ICON, typeid(CStatic)},
                 {IDC_FRAME, typeid(CStatic)},
                 {IDC_NAME, typeid(CEdit)},
                 {IDC_NOTES, typeid(CEdit)},
                 {IDC_CHECK, typeid(CButton)},
                 {IDC_GROUP, typeid(CButton)},
                 {IDC_RADIO1, typeid(CButton)},
                 {IDOK, typeid(CButton)},
                 {IDC_LIST_COMBO, typeid(CComboBox)},
                 {IDC_EDIT_COMBO, typeid(CComboBox)},
                 {IDC_LISTBOX, typeid(CListBox)},
                 {IDC_SCROLL, typeid(CScrollBar)},
                 {IDC_PROGRESS, typeid(CProgressCtrl)},
                 {IDC_TAB, typeid(CTabCtrl)},
                 {IDC_SLIDER, typeid(CSliderCtrl)},
                 {IDC_DATE, typeid(CDateTimeCtrl)},
                 {IDC_LIST, typeid(CListCtrl)}};
    // A plain CDialog attaches no member controls. SampleDialog's own, such as m_paperCombo, would
    // be answered in place of the wrappers this test looks at.
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    for (const auto& c : cases) {
        CWnd* item = dialog.GetDlgItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        // typeid of the dereferenced pointer gives the dynamic type, and the comparison is exact:
        // a bare CWnd or a derived class would both fail. The null check before it matters, since
        // typeid throws on a null pointer of a polymorphic type.
        EXPECT_EQ(typeid(*item), c.type) << c.id << " is a " << typeid(*item).name();
    }
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_EDIT_COMBO));
    combo->AddString(L"A3");
    EXPECT_EQ(combo->GetCount(), 1);

    // A plain CWnd and a CComboBox subclass in turn; each is answered while it holds the control.
    class Own_Combo : public CComboBox {};
    Own_Combo own;
    CWnd plain;
    ASSERT_TRUE(own.SubclassDlgItem(IDC_EDIT_COMBO, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT_COMBO), &own);
    // The lines belong to the control and not to the wrapper, so the entry added through combo is
    // seen through own.
    EXPECT_EQ(own.GetCount(), 1);
    ASSERT_TRUE(plain.SubclassDlgItem(IDC_EDIT_COMBO, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT_COMBO), &plain);
    // The objects let go in the reverse of the order in which they attached, and the original
    // wrapper answers again at the same address, so the earlier combo pointer stays valid
    // throughout.
    plain.UnsubclassWindow();
    own.UnsubclassWindow();
    EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT_COMBO), combo);
    dialog.DestroyWindow();
}
