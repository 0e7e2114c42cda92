// The focus the dialog manager gives an edit selects its whole text: the dialog's first tab stop
// when it opens, and an edit reached with Tab or Shift+Tab, so that typing replaces the text.

#include "gui_test_env.h"
#include "sample_dialog.h"

#include "host/gui/automation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>

namespace ui = host::gui::automation;

namespace {

// What the focused edit holds selected, as "start-end", and its text.
std::string Selection(CWnd* control) {
    int start = -1, end = -1;
    static_cast<CEdit*>(control)->GetSel(start, end);
    return std::to_string(start) + "-" + std::to_string(end);
}

std::string TextOf(CDialog& dialog, int id) {
    CString text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    return text.ToUtf8();
}

// Keys as the keyboard sends them, to the widget that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

void Type(const QString& text) {
    for (const QChar c : text)
        Press(Qt::Key_unknown, Qt::NoModifier, QString(c));
}

} // namespace

using EditFocusTest = GuiTest;

TEST_F(EditFocusTest, TheFirstEditOpensWithItsTextSelectedAndTypingReplacesIt) {
    SampleDialog dialog;
    std::string selected;
    bool focused = false;
    ui::WhenModalShown([&](CDialog& d) {
        focused = CWnd::GetFocus() == d.GetDlgItem(IDC_NAME);
        selected = Selection(d.GetDlgItem(IDC_NAME));
        Type("JS-");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "0-2"); // "初始"
    EXPECT_EQ(dialog.m_name, "JS-");
}

TEST_F(EditFocusTest, TabAndShiftTabSelectTheEditTheyReach) {
    const struct {
        int from;
        bool back;
        int to;
        const char* text;
    } cases[] = {
        {IDC_NAME, false, IDC_COUNT, "42"},
        {IDC_RATIO, true, IDC_COUNT, "42"},
        {IDC_READONLY, false, IDC_NOTES, "第一行 第二行"},
        {IDC_CHECK, true, IDC_NOTES, "第一行 第二行"},
    };
    for (const auto& c : cases) {
        SampleDialog dialog;
        std::string reached, selected, typed;
        ui::WhenModalShown([&](CDialog& d) {
            d.GetDlgItem(c.to)->SetWindowText(CString::FromUtf8(c.text));
            d.GetDlgItem(c.from)->SetFocus();
            if (c.back)
                Press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                Press(Qt::Key_Tab);
            reached = CWnd::GetFocus() == d.GetDlgItem(c.to) ? "reached" : "missed";
            selected = Selection(d.GetDlgItem(c.to));
            Type("7");
            typed = TextOf(d, c.to);
            EXPECT_EQ(ui::Click(d, IDCANCEL), "");
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        const std::string label = std::to_string(c.from) + (c.back ? " Shift+Tab" : " Tab");
        EXPECT_EQ(reached, "reached") << label;
        const int length = static_cast<int>(CString::FromUtf8(c.text).GetLength());
        EXPECT_EQ(selected, "0-" + std::to_string(length)) << label;
        EXPECT_EQ(typed, "7") << label;
    }
}
