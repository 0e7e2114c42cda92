#pragma once
// The prologue and epilogue around a command's work: command echo is switched off while the
// command runs and put back on every way out.

#include "host/db/resbuf.h"

#include "host/ed/command_stack.h"

// Saves CMDECHO into `saved` and sets it to 0.
void Begin_Command(resbuf& saved);
// Puts CMDECHO back from `saved` (nothing when the prologue could not read it).
void End_Command(const resbuf& saved);
// Sets FILEDIA to 1.
void Filedia_On();

// Runs the prologue when built and the epilogue when it goes, also on an early return or an
// exception.
class Command_Frame {
public:
    Command_Frame() { Begin_Command(m_saved); }
    ~Command_Frame() { End_Command(m_saved); }
    Command_Frame(const Command_Frame&) = delete;
    Command_Frame& operator=(const Command_Frame&) = delete;

private:
    resbuf m_saved{};
};

// FILEDIA 0 for its lifetime, 1 again at its end, also on an early return.
class File_Dialogs_Off {
public:
    File_Dialogs_Off();
    ~File_Dialogs_Off();
    File_Dialogs_Off(const File_Dialogs_Off&) = delete;
    File_Dialogs_Off& operator=(const File_Dialogs_Off&) = delete;
};

// Runs the handler, inside the prologue and epilogue when `framed` is set. An exception that
// escapes the handler ends the command with one command-line line instead of reaching the host.
void Run_Command_Handler(AcRxFunctionPtr handler, bool framed);
