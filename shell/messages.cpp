/*
 * Shows messages in a box or on the command line; the two failure variants first show the text,
 * then mark the running command as failed.
 */
#include "shell/messages.h"

#include "host/ed/command_line.h"
#include "host/ed/command_stack.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"

int Show_Message(const CString& text, const CString& caption, UINT type) {
    return MessageBox(adsw_acadMainWnd(), text, caption, type);
}

void Show_Failure_Message(const CString& text, const CString& caption, UINT type) {
    Show_Message(text, caption, type);
    host::MarkCommandFailed();
}

void Print_Failure_Line(const CString& text) {
    acutPrintf(L"%s", text.GetString());
    host::MarkCommandFailed();
}

void Print_Not_Available(const wchar_t* function_name) {
    acutPrintf(L"\n“%s”功能暂不可用。", function_name);
}
