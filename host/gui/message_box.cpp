// Message boxes: logged always, answered by the script in console mode, shown by Qt otherwise.

#include "host/gui/message_box.h"

#include "host/gui/application.h"
#include "host/gui/cwnd.h"
#include "host/gui/main_window.h"
#include "host/gui/window_impl.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace host::gui {
namespace {

ScriptAnswers* g_answers = nullptr;
LogSink g_log;

struct Button {
    QMessageBox::StandardButton qt;
    int id;
    const char* text;
};

// The buttons of a box type, in the platform's order.
std::vector<Button> ButtonsOf(UINT type) {
    static const Button ok{QMessageBox::Ok, IDOK, "确定"};
    static const Button cancel{QMessageBox::Cancel, IDCANCEL, "取消"};
    static const Button yes{QMessageBox::Yes, IDYES, "是(&Y)"};
    static const Button no{QMessageBox::No, IDNO, "否(&N)"};
    static const Button retry{QMessageBox::Retry, IDRETRY, "重试(&R)"};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT, "中止(&A)"}, retry, {QMessageBox::Ignore, IDIGNORE, "忽略(&I)"}};
    default:
        return {ok};
    }
}

// The box as it shows: caption, icon, text, the buttons with the default one.
void BuildQtBox(QMessageBox& box, const CString& text, const CString& caption, UINT type) {
    box.setWindowTitle(detail::ToQt(caption));
    box.setText(detail::ToQt(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const std::vector<Button> buttons = ButtonsOf(type);
    for (const Button& b : buttons) {
        // Texts only, as the platform's boxes have them (some desktops' themes add icons).
        QPushButton* button = box.addButton(b.qt);
        button->setText(QString::fromUtf8(b.text));
        button->setIcon(QIcon());
    }
    const std::size_t defaultIndex = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].qt);
}

// The window a box asked of the main window belongs to: the modeless dialog of the main window
// the person is working in (a batch asking whether to stop), so that the keyboard goes back to it
// when the box closes; else the owner given.
QWidget* BoxParent(CWnd* owner) {
    QWidget* parent = owner && owner->m_hWnd ? owner->m_hWnd->widget.data() : nullptr;
    QWidget* active = QApplication::activeWindow();
    const HWND__* window = HWND__::Of(active);
    if (parent != nullptr && active != nullptr && active != parent && active->parentWidget() == parent &&
        active->isVisible() && !active->isModal() && window != nullptr && window->isDialog)
        return active;
    return parent;
}

int RunQtBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    QMessageBox box(BoxParent(owner));
    BuildQtBox(box, text, caption, type);
    // Centred on the owner once the box has its size (it takes it as it shows).
    box.show();
    detail::CentreOnOwner(&box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    const std::vector<Button> buttons = ButtonsOf(type);
    for (const Button& b : buttons) {
        if (b.qt == clicked)
            return b.id;
    }
    // Closed without a button: Cancel when there is one, else the only button (Win32 rules).
    const bool hasCancel =
        std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.id == IDCANCEL; });
    return hasCancel ? IDCANCEL : (buttons.size() == 1 ? buttons[0].id : 0);
}

// Draws the box as it would show into a PNG file; says so in the log when it cannot.
void SaveBoxPicture(const CString& file, const CString& text, const CString& caption, UINT type) {
    QMessageBox box;
    BuildQtBox(box, text, caption, type);
    box.show(); // the box takes its size as it shows
    const QPixmap picture = box.grab();
    box.hide();
    if (!picture.save(detail::ToQt(file), "PNG"))
        Log(CString("cannot write the picture of the message box to ") + file);
}

} // namespace

std::optional<int> QueuedAnswers::AnswerMessageBox(const MessageBoxRequest&) {
    if (m_boxes.empty())
        return std::nullopt;
    const int answer = m_boxes.front();
    m_boxes.pop_front();
    return answer;
}

std::optional<CString> QueuedAnswers::AnswerFileDialog(const CString&, bool) {
    if (m_files.empty())
        return std::nullopt;
    CString answer = m_files.front();
    m_files.pop_front();
    return answer;
}

std::optional<long long> QueuedAnswers::AnswerColorDialog(COLORREF) {
    if (m_colors.empty())
        return std::nullopt;
    const long long answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

std::optional<int> QueuedAnswers::AnswerPopupMenu(const std::vector<CString>&) {
    if (m_menus.empty())
        return std::nullopt;
    const int answer = m_menus.front();
    m_menus.pop_front();
    return answer;
}

void SetScriptAnswers(ScriptAnswers* answers) {
    g_answers = answers;
}

ScriptAnswers* GetScriptAnswers() {
    return g_answers;
}

void SetLogSink(LogSink sink) {
    g_log = std::move(sink);
}

void Log(const CString& line) {
    if (g_log)
        g_log(line);
    else
        std::fprintf(stderr, "%s\n", line.ToUtf8().c_str());
}

CString FrameworkCaption() {
    return CString("Quorlin");
}

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    const CString shownCaption = caption.IsEmpty() ? FrameworkCaption() : caption;
    CString line;
    line.Format(L"[%s] %s", shownCaption, text);
    Log(line);
    if (g_answers) {
        if (const std::optional<CString> picture = g_answers->TakeMessageBoxPicture()) {
            EnsureApplication();
            SaveBoxPicture(*picture, text, shownCaption, type);
        }
        const MessageBoxRequest request{shownCaption, text, type};
        if (const auto answer = g_answers->AnswerMessageBox(request))
            return *answer;
        CString failure;
        failure.Format(L"no scripted answer for the message box \"%s\" (%s)", shownCaption, text);
        Log(failure);
        return 0;
    }
    EnsureApplication();
    return RunQtBox(owner != nullptr ? owner : AfxGetMainWnd(), text, shownCaption, type);
}

} // namespace host::gui

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    return host::gui::ShowMessageBox(nullptr, CString(text), CString(), type);
}

int AfxMessageBox(const CString& text, UINT type, UINT) {
    return host::gui::ShowMessageBox(nullptr, text, CString(), type);
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    return host::gui::ShowMessageBox(CWnd::FromHandle(owner), CString(text),
                                     caption ? CString(caption) : CString(), type);
}
