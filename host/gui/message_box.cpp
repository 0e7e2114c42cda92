// Message boxes: logged always, answered by the script in console mode, shown by Qt otherwise.

#include "host/gui/message_box.h"

#include "host/gui/application.h"
#include "host/gui/cwnd.h"
#include "host/gui/main_window.h"
#include "host/gui/window_impl.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace host::gui {
namespace {

ScriptAnswers* g_answers = nullptr;
LogSink g_log;

int RunQtBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    QWidget* parent = owner && owner->m_hWnd ? owner->m_hWnd->widget.data() : nullptr;
    QMessageBox box(parent);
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
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const Button& b : buttons)
        box.addButton(b.qt);
    const std::size_t defaultIndex = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].qt);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Button& b : buttons) {
        if (b.qt == clicked)
            return b.id;
    }
    // Closed without a button: Cancel when there is one, else the only button (Win32 rules).
    const bool hasCancel =
        std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.id == IDCANCEL; });
    return hasCancel ? IDCANCEL : (buttons.size() == 1 ? buttons[0].id : 0);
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
