#include "app/library_commands.h"

#include "shell/messages.h"

void Cmd_Title_Block_Library() {
    Print_Not_Available(L"图框信息库管理");
}

void Cmd_Signature_Library() {
    Print_Not_Available(L"签名库管理");
}

void Cmd_Insert_Signature() {
    Print_Not_Available(L"签名插入");
}

void Cmd_Authorise_Signatures() {
    Print_Not_Available(L"签名授权");
}

void Cmd_Stamp_Library() {
    Print_Not_Available(L"印章库管理");
}
