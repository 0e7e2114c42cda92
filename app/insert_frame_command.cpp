#include "app/insert_frame_command.h"

#include "shell/messages.h"

void Cmd_Insert_Frame() {
    Print_Not_Available(L"插入图框");
}
