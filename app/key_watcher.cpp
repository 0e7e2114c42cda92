/*
 * Watches key presses and acts on them according to global flags that tell which prompt or preview
 * is running. The checks have a fixed order and the first that applies ends the handling, so one
 * key press has one effect. The watcher does not take the message away from the host, which is why
 * a handled S is followed by a posted backspace.
 */
#include "app/key_watcher.h"

#include "app/reactors.h"
#include "app/tool_commands.h"
#include "host/ed/doc_window.h"
#include "host/ed/key_watcher.h"
#include "plot/batch_dialog_link.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/internal_command_names.h"
#include "shell/watch_flags.h"
#include "ui/dlg_single_plot_setting.h"

namespace {

constexpr UINT kKey_S = 0x53;

bool Is_Previous_Key(WPARAM key) {
    return key == VK_PRIOR || key == VK_LEFT || key == VK_UP;
}

bool Is_Next_Key(WPARAM key) {
    return key == VK_NEXT || key == VK_RIGHT || key == VK_DOWN;
}

// Keeps the value within 0 to 2: 0 becomes 1, 1 becomes 2, and 2 returns to 0.
void Cycle(int& value) {
    value = (value + 1) % 3;
}

// The single plot's Tab: the other picking mode, after the running prompt is cancelled.
void Switch_Single_Plot_Mode() {
    int& mode = g_BPlot_Config.Single_Plot_Pick_Objects;
    if (mode == 0) {
        mode = 1;
        Queue_Internal_Command(CString(Single_Plot_Objects_Command));
    } else {
        mode = 0;
        Queue_Internal_Command(CString(Single_Plot_Window_Command));
    }
}

// Moves the preview row one up or down within the dialog's rows; true when it moved.
bool Step_Preview(WPARAM key) {
    if (Is_Previous_Key(key)) {
        if (g_Preview_Next_Row <= 0)
            return false;
        --g_Preview_Next_Row;
        return true;
    }
    if (Is_Next_Key(key)) {
        // With five rows the last is 4: at 4 a next key returns false, the row stays, and the
        // caller queues no cancel, leaving the preview open.
        if (g_Preview_Next_Row >= Batch_Dialog_Row_Count(g_Preview_Dialog_Kind) - 1)
            return false;
        ++g_Preview_Next_Row;
        return true;
    }
    return false;
}

} // namespace

bool Key_Is_Down(int virtual_key) {
    // The high bit tells that the key is held; the low bit, a toggle state, is masked out.
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

bool Is_S_Key(const MSG& message) {
    // Ctrl+S and Alt+S fail this test and so keep their own meaning.
    return message.message == WM_KEYDOWN && message.wParam == kKey_S && !Key_Is_Down(VK_CONTROL) &&
           !Key_Is_Down(VK_MENU);
}

void Post_Backspace() {
    PostMessage(adsw_acadDocWnd(), WM_CHAR, VK_BACK, 0);
}

void Key_Watcher(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN)
        return;
    const WPARAM key = message->wParam;
    if (g_Outer_Frame_Picking && Is_S_Key(*message)) {
        Open_Outer_Frame_Settings();
        Post_Backspace();
        return;
    }
    if (g_Single_Plot_Prompt) {
        if (Is_S_Key(*message)) {
            Show_Single_Plot_Settings();
            Post_Backspace();
            return;
        }
        if (key == VK_TAB) {
            Switch_Single_Plot_Mode();
            return;
        }
    }
    if (g_Sign_Direction_Picking && key == VK_TAB) {
        Cycle(g_Sign_Direction);
        return;
    }
    if (g_Frame_Jig_Active && key == VK_TAB) {
        Cycle(g_Frame_Orientation);
        return;
    }
    // The row is changed before the cancel is queued, so the new row is in place when the preview
    // ends.
    if (g_Preview_Dialog_Kind > 0 && g_Preview_Next_Row >= 0 && Step_Preview(key))
        Queue_Cancel();
}

void Register_Key_Watcher() {
    acedRegisterWatchWinMsg(Key_Watcher);
}

void Remove_Key_Watcher() {
    acedRemoveWatchWinMsg(Key_Watcher);
}
