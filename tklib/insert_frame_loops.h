#pragma once
// The placement loops of the frame insertion, run after the frame was analysed: the frame by its
// centre or by its drawing area's lower-left corner at a picked point (then scaled toward a second
// point while a scale step is set), or fitted around selected graphics; each repeats until the user
// cancels or selects nothing.

void Insert_Frame_At_Centre();
void Insert_Frame_At_Corner();
void Insert_Frame_Around_Selection();
// The loop of the insertion mode in force (0 centre, 1 corner, any other fit).
void Run_Insert_Frame_Loop();
