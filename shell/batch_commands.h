#pragma once
// The batch plot commands: single plot, batch to files (generic and frame-type) and batch to paper.

void Cmd_Single_Plot_To_File();
void Cmd_Batch_Plot_To_File_Generic();
void Cmd_Batch_Plot_To_File_Frame_Type();
void Cmd_Batch_Plot_To_Paper();
void Cmd_Batch_Plot_To_Paper_Old();
