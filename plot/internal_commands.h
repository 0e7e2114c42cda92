#pragma once
// The internal plot commands that the batch dialogs and the plot drivers queue for themselves. The
// batch commands plot the run handed over (plot/batch_run.h); without one they do nothing.

void Run_Generic_Batch();
void Run_Frame_Type_Batch();
void Run_Batch_To_Device();
void Retry_Generic_Sheets();
void Retry_Frame_Type_Sheets();
