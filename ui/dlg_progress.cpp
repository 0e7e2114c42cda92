/*
 * Keeps a single modeless window alive across a long loop: opening stores it in g_Progress_Window,
 * stepping pumps messages and moves the bar, and closing clears the pointer and frees the window.
 * Stepping and closing do nothing while the pointer is null, so a loop can run on after a failed
 * opening.
 */
#include "ui/dlg_progress.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/mouse_input.h"
#include "res/resource.h"
#include "shell/window_placement.h"

Dlg_Progress* g_Progress_Window = nullptr;

Dlg_Progress::Dlg_Progress(CWnd* parent) : CDialog(IDD_DLG_PROGRESS, parent) {}

Dlg_Progress::~Dlg_Progress() {
    // The icon is loaded without LR_SHARED, so this object owns the handle; it is still null if
    // OnInitDialog never ran.
    if (m_Icon != nullptr)
        DestroyIcon(m_Icon);
}

void Dlg_Progress::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS_BAR, Bar);
}

BOOL Dlg_Progress::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon =
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
    SetIcon(m_Icon, FALSE);
    CRect rect;
    GetWindowRect(&rect);
    POINT cursor{};
    GetCursorPos(&cursor);
    // Centres the window on the cursor: at (500, 400) a 300 x 80 window gets left 350 and top 360,
    // before the fit to the monitor.
    LONG left = cursor.x - rect.Width() / 2;
    LONG top = cursor.y - rect.Height() / 2;
    LONG right = left + rect.Width();
    LONG bottom = top + rect.Height();
    Fit_Rect_To_Monitor(left, top, right, bottom);
    MoveWindow(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top));
    Bar.Set_Font_From(this, IDC_PROGRESS_FONT);
    return TRUE;
}

void Dlg_Progress::Set_Range(Dlg_Progress* window, int lower, int upper) {
    if (window == nullptr)
        return;
    window->Bar.Set_Range(lower, upper);
    window->Bar.Set_Position(0);
}

void Dlg_Progress::Set_Position(Dlg_Progress* window, int position) {
    if (window != nullptr)
        window->Bar.Set_Position(position);
}

void Open_Progress_Window_Max(const CString& title, int maximum, int text_mode) {
    Close_Progress_Window();
    CAcModuleResourceOverride resources;
    auto* window = new Dlg_Progress(CWnd::FromHandle(adsw_acadMainWnd()));
    // OnInitDialog runs inside Create. On failure g_Progress_Window stays null, so later steps are
    // ignored.
    if (!window->Create(IDD_DLG_PROGRESS, CWnd::FromHandle(adsw_acadMainWnd()))) {
        delete window;
        return;
    }
    g_Progress_Window = window;
    window->ShowWindow(SW_SHOW);
    window->Bar.Text_Mode = text_mode;
    window->Bar.Show_Interval_Ms = kProgress_Show_Interval_Ms;
    window->SetWindowText(title);
    Dlg_Progress::Set_Range(window, 0, maximum);
    Dlg_Progress::Set_Position(window, 0);
}

void Step_Progress_Window() {
    if (g_Progress_Window == nullptr)
        return;
    const ULONGLONG tick = GetTickCount64();
    if (!g_Progress_Window->Pumped || tick - g_Progress_Window->Pumped_At >= kProgress_Show_Interval_Ms) {
        // Both fields are set before pumping, so a handler that steps the bar from inside the pump
        // does not start a nested one within the interval.
        g_Progress_Window->Pumped = true;
        g_Progress_Window->Pumped_At = tick;
        Pump_Messages();
    }
    // A message handled while pumping may have closed the window.
    if (g_Progress_Window != nullptr)
        g_Progress_Window->Bar.Step_Bar();
}

void Close_Progress_Window() {
    if (g_Progress_Window == nullptr)
        return;
    Dlg_Progress* window = g_Progress_Window;
    // Cleared before the window is destroyed, so that a message handled during the teardown finds
    // no window to step or close again.
    g_Progress_Window = nullptr;
    // The work is done: the bar shows its end before the window goes, whatever steps its show
    // interval held back.
    window->Bar.Set_Position(window->Bar.Upper);
    window->DestroyWindow();
    delete window;
}

void Pump_Messages() {
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}
