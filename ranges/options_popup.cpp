/*
 * Keeps one popup function for the whole program and sends each choice through it, so that callers
 * get a valid row or -1 whatever the function returns.
 */
#include "ranges/options_popup.h"

#include "host/ed/command_line.h"

#include <utility>

namespace {

Options_Popup& Installed_Popup() {
    static Options_Popup popup;
    return popup;
}

} // namespace

void Set_Options_Popup(Options_Popup popup) {
    Installed_Popup() = std::move(popup);
}

int Choose_Option(const CString& title, const CStringArray& rows, int current, int width) {
    const Options_Popup& popup = Installed_Popup();
    if (!popup) {
        acutPrintf(CString(L"\n无法显示选择窗口 < %s >。"), title);
        return -1;
    }
    const int choice = popup(title, rows, current, width);
    // With no rows the upper bound fails for any choice, so the answer is -1.
    return choice >= 0 && choice < rows.GetSize() ? choice : -1;
}
