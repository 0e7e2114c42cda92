#pragma once
// The one modeless progress window (dialog 455 "进度条") of long operations outside the batch
// dialogs: frame recognition and matching, signature checks. It holds a gradient bar; its owner
// opens, steps and closes it through the functions below and it has no close button of its own.
// Pump_Messages is the message pump of every long loop: stepping lets the user's clicks through.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/gradient_progress_ctrl.h"

class Dlg_Progress : public CDialog {
public:
    explicit Dlg_Progress(CWnd* parent = nullptr);
    ~Dlg_Progress() override;

    // The bar's range, then position 0.
    static void Set_Range(Dlg_Progress* window, int lower, int upper);
    static void Set_Position(Dlg_Progress* window, int position);

    CGradientProgressCtrl Bar;
    // When stepping last let the messages through (none yet: the first step does).
    bool Pumped = false;
    ULONGLONG Pumped_At = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    HICON m_Icon = nullptr;
};

// The open progress window, or null.
extern Dlg_Progress* g_Progress_Window;

// Replaces any open progress window by a new one owned by the host's main window: caption `title`,
// range 0..maximum at position 0, the bar's text mode (kProgress_Text_...).
void Open_Progress_Window_Max(const CString& title, int maximum, int text_mode);
// With a window open: lets the pending window messages through (at most once in
// kProgress_Show_Interval_Ms, the first step always), then steps the bar.
void Step_Progress_Window();
// Shows the open progress window's bar at its end, then destroys and frees the window, if any.
void Close_Progress_Window();
// Takes, translates and dispatches every pending message of the thread until none is left.
void Pump_Messages();
