// Capture, leave tracking, cursors, the virtual cursor position, monitors and dropped files.

#include "host/gui/mouse_input.h"

#include "host/gui/application.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <map>
#include <memory>
#include <set>

struct HCURSOR__ {
    QCursor cursor;
    UINT resourceId = 0;
};

struct HDROP__ {
    std::vector<CString> files;
    POINT at{0, 0};
};

namespace {

QPointer<QWidget>& CaptureWidget() {
    static QPointer<QWidget> widget;
    return widget;
}

POINT& VirtualCursor() {
    static POINT at{0, 0};
    return at;
}

HCURSOR& CurrentCursor() {
    static HCURSOR cursor = nullptr;
    return cursor;
}

std::vector<host::gui::Monitor>& CustomMonitors() {
    static std::vector<host::gui::Monitor> monitors;
    return monitors;
}

std::set<HDROP>& LiveDrops() {
    static std::set<HDROP> drops;
    return drops;
}

std::vector<host::gui::Monitor> Monitors() {
    if (!CustomMonitors().empty())
        return CustomMonitors();
    std::vector<host::gui::Monitor> out;
    host::gui::EnsureApplication();
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (QScreen* s : screens) {
        const QRect g = s->geometry();
        const QRect a = s->availableGeometry();
        out.push_back({RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                       RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()}});
    }
    if (out.empty())
        out.push_back({RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}});
    return out;
}

// Squared distance from a point to a rectangle (0 inside).
long long Distance(const RECT& r, POINT p) {
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

} // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || !track->hwndTrack || !(track->dwFlags & TME_LEAVE))
        return FALSE;
    track->hwndTrack->trackLeave = !(track->dwFlags & TME_CANCEL);
    return TRUE;
}

CWnd* CWnd::SetCapture() {
    CWnd* old = GetCapture();
    HWND oldHandle = ::GetCapture();
    CaptureWidget() = m_hWnd ? m_hWnd->widget : nullptr;
    if (oldHandle && oldHandle != m_hWnd && oldHandle->wnd)
        oldHandle->wnd->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    return old;
}

CWnd* CWnd::GetCapture() {
    HWND h = ::GetCapture();
    return h ? h->wnd : nullptr;
}

HWND GetCapture() {
    return HWND__::Of(CaptureWidget().data());
}

BOOL ReleaseCapture() {
    HWND old = GetCapture();
    CaptureWidget() = nullptr;
    if (old && old->wnd)
        old->wnd->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL accept) {
    ::DragAcceptFiles(m_hWnd, accept);
}

void DragAcceptFiles(HWND window, BOOL accept) {
    if (window)
        window->acceptFiles = accept != FALSE;
}

HCURSOR LoadCursorResource(UINT resourceId, void* instance) {
    static std::map<std::pair<void*, UINT>, std::unique_ptr<HCURSOR__>> loaded;
    void* module = instance != nullptr ? instance
                                       : host::gui::FindResourceModule(host::gui::ResourceType::Cursor,
                                                                       static_cast<int>(resourceId));
    if (auto it = loaded.find({module, resourceId}); it != loaded.end())
        return it->second.get();
    const std::string* bytes =
        host::gui::ModuleFileData(module, host::gui::ResourceType::Cursor, static_cast<int>(resourceId));
    QPixmap pixmap;
    if (!bytes ||
        !pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size())))
        return nullptr;
    auto cursor = std::make_unique<HCURSOR__>();
    cursor->cursor = QCursor(pixmap, 0, 0);
    cursor->resourceId = resourceId;
    HCURSOR raw = cursor.get();
    loaded[{module, resourceId}] = std::move(cursor);
    return raw;
}

HCURSOR LoadCursor(void* instance, LPCTSTR name) {
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    if (id == 0 || id > 0xFFFF)
        return nullptr;
    if (instance)
        return LoadCursorResource(static_cast<UINT>(id), instance);
    static const std::map<ULONG_PTR, Qt::CursorShape> kShapes = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
        {32650, Qt::BusyCursor}};
    static std::map<ULONG_PTR, std::unique_ptr<HCURSOR__>> system;
    if (auto it = system.find(id); it != system.end())
        return it->second.get();
    const auto shape = kShapes.find(id);
    if (shape == kShapes.end())
        return nullptr;
    auto cursor = std::make_unique<HCURSOR__>();
    cursor->cursor = QCursor(shape->second);
    HCURSOR raw = cursor.get();
    system[id] = std::move(cursor);
    return raw;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = CurrentCursor();
    CurrentCursor() = cursor;
    const POINT at = VirtualCursor();
    if (QWidget* w = QApplication::widgetAt(at.x, at.y)) {
        if (cursor)
            w->setCursor(cursor->cursor);
        else
            w->unsetCursor();
    }
    return old;
}

HCURSOR GetCursor() {
    return CurrentCursor();
}

UINT CursorResourceId(HCURSOR cursor) {
    return cursor ? cursor->resourceId : 0;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    // On a real display the pointer is where the person put it; offscreen, where the last mouse
    // event or SetCursorPos left the virtual one.
    if (QCoreApplication::instance() != nullptr && host::gui::OnRealDisplay()) {
        const QPoint at = QCursor::pos();
        *point = POINT{at.x(), at.y()};
        return TRUE;
    }
    *point = VirtualCursor();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    VirtualCursor() = POINT{x, y};
    return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    const auto monitors = Monitors();
    long long best = LLONG_MAX;
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long long d = Distance(monitors[i].rect, point);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (best != 0) {
        if (flags == MONITOR_DEFAULTTONULL)
            return nullptr;
        if (flags == MONITOR_DEFAULTTOPRIMARY)
            nearest = 0;
    }
    return reinterpret_cast<HMONITOR>(nearest + 1);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    const auto monitors = Monitors();
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    if (!info || index == 0 || index > monitors.size())
        return FALSE;
    info->rcMonitor = monitors[index - 1].rect;
    info->rcWork = monitors[index - 1].work;
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    if (!drop || !LiveDrops().count(drop))
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::wstring name(drop->files[index].GetString());
    if (!buffer || size == 0)
        return static_cast<UINT>(name.size());
    const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
    std::wmemcpy(buffer, name.c_str(), n);
    buffer[n] = L'\0';
    return static_cast<UINT>(n);
}

void DragFinish(HDROP drop) {
    if (LiveDrops().erase(drop))
        delete drop;
}

namespace host::gui {

void SetMonitors(const std::vector<Monitor>& monitors) {
    CustomMonitors() = monitors;
}

BOOL DropFiles(HWND window, const std::vector<CString>& paths, POINT at) {
    if (!window || !window->wnd || !window->acceptFiles)
        return FALSE;
    auto* drop = new HDROP__{paths, at};
    LiveDrops().insert(drop);
    window->wnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    DragFinish(drop); // a handler that forgot DragFinish leaks nothing
    return TRUE;
}

} // namespace host::gui
