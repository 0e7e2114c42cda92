#include "app/tool_commands.h"

#include "shell/messages.h"

void Cmd_Text_Brush() {
    Print_Not_Available(L"刷字符内容");
}

void Cmd_Outer_Frame() {
    Print_Not_Available(L"生成外框");
}

void Cmd_True_Colour_To_Index() {
    Print_Not_Available(L"真彩色-->索引色");
}

void Cmd_Attribute_Brush() {
    Print_Not_Available(L"刷图块属性");
}

void Cmd_Font_Check() {
    Print_Not_Available(L"当前图形的字体文件检查");
}

void Cmd_Font_Export() {
    Print_Not_Available(L"当前图形的字体文件导出");
}

void Open_Outer_Frame_Settings() {
    Print_Not_Available(L"外框设置");
}
