/*
 * Answers the five plot commands by passing each one's Chinese display name to
 * Print_Not_Available; none of them plots or reads a setting.
 */
#include "shell/batch_commands.h"

#include "shell/messages.h"

void Cmd_Single_Plot_To_File() {
    Print_Not_Available(L"单张打印到文件");
}

void Cmd_Batch_Plot_To_File_Generic() {
    Print_Not_Available(L"批打到文件(通用型)");
}

void Cmd_Batch_Plot_To_File_Frame_Type() {
    Print_Not_Available(L"批打到文件(图框型)");
}

void Cmd_Batch_Plot_To_Paper() {
    Print_Not_Available(L"批打到纸张(新版)");
}

void Cmd_Batch_Plot_To_Paper_Old() {
    Print_Not_Available(L"批打到纸张(旧版)");
}
