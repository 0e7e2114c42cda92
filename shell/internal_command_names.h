#pragma once
// The names of the plug-in's internal commands, the one list both the command table that registers
// them (app/command_table.cpp) and the work that queues them (the batch runs, the single plot, the
// key watcher) read, so that a name queued is always a name registered.

// The batches' runs: the generic batch, the frame-type batch, the batch to paper.
inline constexpr const wchar_t* Generic_Batch_Run_Command = L"Plot_Temp1";
inline constexpr const wchar_t* Frame_Type_Batch_Run_Command = L"Plot_Temp2";
inline constexpr const wchar_t* Paper_Batch_Run_Command = L"Plot_Temp3";
// The retries of the failed sheets of the generic and the frame-type batch.
inline constexpr const wchar_t* Generic_Batch_Retry_Command = L"Plot_BaseFun1_Standby";
inline constexpr const wchar_t* Frame_Type_Batch_Retry_Command = L"Plot_BaseFun2_Standby";
// The single plot: by two corners, by the extents of picked objects, and its retry.
inline constexpr const wchar_t* Single_Plot_Window_Command = L"SinglePlot_SelectP";
inline constexpr const wchar_t* Single_Plot_Objects_Command = L"SinglePlot_SelectW";
inline constexpr const wchar_t* Single_Plot_Retry_Command = L"SinglePlot_Plot_Standby";
