#pragma once
// The drawing tools' commands.

void Cmd_Text_Brush();
void Cmd_Outer_Frame();
void Cmd_True_Colour_To_Index();
void Cmd_Attribute_Brush();
void Cmd_Font_Check();
void Cmd_Font_Export();
// The outer-frame tool's settings dialog, opened by S while the tool waits for its picks.
void Open_Outer_Frame_Settings();
