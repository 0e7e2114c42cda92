/*
 * Wraps a command's work so that echo is off while it runs and errors end in a message. The saved
 * CMDECHO value travels from prologue to epilogue in one result buffer.
 */
#include "shell/command_frame.h"

#include "host/ed/command_line.h"
#include "host/ed/sysvar_api.h"
#include "shell/db_toolkit.h"

#include <exception>
#include <optional>

void Begin_Command(resbuf& saved) {
    saved = resbuf{};
    // RTNONE marks a failed read, which makes the epilogue leave CMDECHO alone.
    if (acedGetVar(L"CMDECHO", &saved) != RTNORM || saved.restype != RTSHORT) {
        saved.restype = RTNONE;
        return;
    }
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"CMDECHO"), 0);
}

void End_Command(const resbuf& saved) {
    if (saved.restype == RTSHORT)
        acedSetVar(L"CMDECHO", &saved);
}

void Filedia_On() {
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"FILEDIA"), 1);
}

File_Dialogs_Off::File_Dialogs_Off() {
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"FILEDIA"), 0);
}

File_Dialogs_Off::~File_Dialogs_Off() {
    Filedia_On();
}

void Run_Command_Handler(AcRxFunctionPtr handler, bool framed) {
    if (handler == nullptr)
        return;
    try {
        // Built inside the try block, so unwinding restores CMDECHO before a catch prints.
        std::optional<Command_Frame> frame;
        if (framed)
            frame.emplace();
        handler();
    } catch (const std::exception& error) {
        acutPrintf(L"\n命令出错：%s", error.what());
    } catch (...) {
        acutPrintf(L"\n命令出错。");
    }
}
