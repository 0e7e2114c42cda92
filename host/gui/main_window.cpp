// The main window handle, the application object and the message pump.

#include "host/gui/main_window.h"

#include "host/gui/application.h"
#include "host/gui/main_window_widget.h"
#include "host/gui/window_impl.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace host::gui {
namespace {

// Keeps one main window handle for the whole process and binds it to the widget that serves at the
// moment: the host's window or a hidden one made on demand. The pump turns pending input into
// messages: PeekMessage files an action under a token and hands out a WM_NULL message carrying
// that token in wParam, and DispatchMessage finds the action by the token and runs it. Peeking
// alone therefore runs no pending action. DispatchWaitingMessages and CWinApp::PumpMessage both go
// through this pair.
struct MainWindowState {
    HWND__ handle;
    CWnd wnd;
    std::unique_ptr<QWidget> console; // the hidden window of console mode
    QPointer<QWidget> window;         // the windowed host's window
};

MainWindowState& Main() {
    static MainWindowState* state = [] {
        auto* s = new MainWindowState; // lives for the rest of the process, as the window does
        s->handle.Attach(&s->wnd);
        return s;
    }();
    return *state;
}

// Pending actions by the token their message carries, in arrival order.
struct PumpState {
    PendingInput source;
    std::deque<WPARAM> order;
    // An action stays here until DispatchMessage runs it, while its token leaves `order` as soon
    // as it is peeked with PM_REMOVE.
    std::map<WPARAM, std::function<void()>> actions;
    WPARAM next = 1;
};

PumpState& Pump() {
    static PumpState state;
    return state;
}

DialogEscapeListener& EscapeListener() {
    static DialogEscapeListener listener;
    return listener;
}

} // namespace

DialogEscapeListener SetDialogEscapeListener(DialogEscapeListener listener) {
    return std::exchange(EscapeListener(), std::move(listener));
}

void detail::HearDialogEscape() {
    // A copy: the listener may set another while it runs.
    if (const DialogEscapeListener listener = EscapeListener())
        listener();
}

// The handle's address stays the same whichever widget is bound, so an HWND handed out earlier
// follows the change. With neither a window nor a hidden one, the handle has no widget until
// adsw_acadMainWnd makes one.
void SetMainWindowWidget(QWidget* widget) {
    MainWindowState& main = Main();
    main.window = widget;
    if (widget != nullptr)
        main.handle.Bind(widget);
    else if (main.console)
        main.handle.Bind(main.console.get());
    else
        main.handle.widget = nullptr;
}

void SetPendingInput(PendingInput source) {
    Pump().source = std::move(source);
}

void DispatchWaitingMessages() {
    MSG message{};
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
}

} // namespace host::gui

HWND adsw_acadMainWnd() {
    host::gui::MainWindowState& main = host::gui::Main();
    if (main.window.isNull() && !main.console) {
        // Qt needs its application object before the first QWidget is constructed.
        host::gui::EnsureApplication();
        main.console = std::make_unique<QWidget>();
        main.console->setWindowTitle(QStringLiteral("Quorlin"));
        main.handle.Bind(main.console.get());
    }
    return &main.handle;
}

CWnd* AfxGetMainWnd() {
    return CWnd::FromHandle(adsw_acadMainWnd());
}

BOOL PeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Qt's events are handled before the filter is looked at, so a call that can only answer FALSE
    // still keeps the windows alive.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    host::gui::PumpState& pump = host::gui::Pump();
    // Pending input is thread input (no window) of message WM_NULL.
    if (msg == nullptr || window != nullptr || filterMin != WM_NULL ||
        (filterMax != 0 && filterMax < filterMin))
        return FALSE;
    // The source is asked only when the queue is empty, so later input stays with it until the
    // current message is taken. A peek with PM_NOREMOVE that returns token 1 is followed by a peek
    // that returns token 1 again.
    if (pump.order.empty() && pump.source) {
        if (std::function<void()> action = pump.source()) {
            const WPARAM token = pump.next++;
            pump.actions[token] = std::move(action);
            pump.order.push_back(token);
        }
    }
    if (pump.order.empty())
        return FALSE;
    *msg = MSG{nullptr, WM_NULL, pump.order.front(), 0, 0, POINT{}};
    if (removeFlags & PM_REMOVE)
        pump.order.pop_front();
    return TRUE;
}

// PeekMessage hands out only WM_NULL messages, which carry no key to translate.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    if (msg->hwnd != nullptr) {
        CWnd* target = CWnd::FromHandle(msg->hwnd);
        return target != nullptr ? target->SendMessage(msg->message, msg->wParam, msg->lParam) : 0;
    }
    host::gui::PumpState& pump = host::gui::Pump();
    const auto it = pump.actions.find(msg->wParam);
    if (msg->message != WM_NULL || it == pump.actions.end())
        return 0;
    // Still waiting at the head of the queue (peeked without removal): it goes now.
    std::erase(pump.order, msg->wParam);
    // Taken out of the map before it runs: the action may pump messages itself and change the map,
    // and a second dispatch of the same message must find nothing.
    const std::function<void()> action = std::move(it->second);
    pump.actions.erase(it);
    action();
    return 0;
}

BOOL CWinApp::PumpMessage() {
    MSG msg{};
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return TRUE;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return TRUE;
}

CWinApp* AfxGetApp() {
    static CWinApp app;
    // Set on each call, so asking for the application also makes the hidden window when there is
    // no other.
    app.m_pMainWnd = AfxGetMainWnd();
    return &app;
}

CWinApp* acedGetAcadWinApp() {
    return AfxGetApp();
}
