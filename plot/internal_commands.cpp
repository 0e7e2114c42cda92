#include "plot/internal_commands.h"

#include "shell/messages.h"

void Run_Generic_Batch() {
    Print_Not_Available(L"Plot_Temp1");
}

void Run_Frame_Type_Batch() {
    Print_Not_Available(L"Plot_Temp2");
}

void Run_Batch_To_Device() {
    Print_Not_Available(L"Plot_Temp3");
}

void Single_Plot_By_Window() {
    Print_Not_Available(L"SinglePlot_SelectP");
}

void Single_Plot_By_Object() {
    Print_Not_Available(L"SinglePlot_SelectW");
}

void Single_Plot_Retry() {
    Print_Not_Available(L"SinglePlot_Plot_Standby");
}

void Retry_Generic_Sheets() {
    Print_Not_Available(L"Plot_BaseFun1_Standby");
}

void Retry_Frame_Type_Sheets() {
    Print_Not_Available(L"Plot_BaseFun2_Standby");
}
