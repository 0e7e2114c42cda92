#pragma once
// The title-block library, signature and stamp commands.

void Cmd_Title_Block_Library();
void Cmd_Signature_Library();
void Cmd_Insert_Signature();
void Cmd_Authorise_Signatures();
void Cmd_Stamp_Library();
