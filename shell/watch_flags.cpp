/*
 * Defines the shared flags in their idle state: no pick waiting, no overlay shown, no preview row
 * chosen and no plot running, while signatures are drawn.
 */
#include "shell/watch_flags.h"

Adesk::UInt8 g_Outer_Frame_Picking = 0;
Adesk::UInt8 g_Single_Plot_Prompt = 0;
Adesk::UInt8 g_Sign_Direction_Picking = 0;
int g_Sign_Direction = 0;
Adesk::UInt8 g_Frame_Jig_Active = 0;
int g_Frame_Orientation = 0;

Adesk::UInt8 g_Text_Brush_Show_Source = 0;
CString g_Text_Brush_Source_Preview;
Adesk::UInt8 g_Show_Scale_Text = 0;
CString g_Scale_Text;
Adesk::UInt8 g_Show_Outline_Preview = 0;
AcGePoint2dArray g_Frame_Outline_Segments;
Adesk::UInt8 g_Glyph_Blink = 1;

int g_Preview_Dialog_Kind = 0;
int g_Preview_Next_Row = -1;

int g_Show_Signatures = 1;
int g_Plot_Running = 0;
