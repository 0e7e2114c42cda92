#include "app/library_commands.h"

#include "shell/messages.h"

void Cmd_Title_Block_Library() {
    Print_Not_Available(L"图框信息库管理");
}
