#pragma once
// The batch plot commands: single plot, batch to files (generic and frame-type), batch to paper
// and the multi-drawing batch.

void Cmd_Single_Plot_To_File();
void Cmd_Batch_Plot_To_File_Generic();
void Cmd_Batch_Plot_To_File_Frame_Type();
void Cmd_Batch_Plot_To_Paper();
void Cmd_Batch_Plot_To_Paper_Old();
// "ZK_RudavUriz_Multi": the sheets of drawing files that are not open, listed in dialog 827,
// counted, plotted to files named after their drawings, and the list remembered in MutiFiels.tmp.
void Cmd_Multi_Drawing_Batch();

// The single plot's view check: in model space with WORLDUCS 1, a view not from straight above
// offers to turn to the top view.
void Check_View_Direction();
// Command 4 after its preparation: the frame-type dialog is created, finds its sheets and shows.
void Open_Frame_Type_Batch_Dialog();
