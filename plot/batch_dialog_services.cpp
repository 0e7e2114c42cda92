/*
 * Holds the replaceable popup pointer and shared style index, and converts slider positions to
 * dpi.
 */
#include "plot/batch_dialog_services.h"

namespace {
int No_Choice(const CString&, const CStringArray&, int, int, const CString&, int) {
    return -1;
}
} // namespace

Options_Popup g_Options_Popup = No_Choice;

int g_Plot_Style_Index = 0;

int Slider_To_Dpi(int position) {
    if (position <= 0)
        return 100;
    // Neighbouring formulas agree at each bound, so dpi never jumps: 10 gives 200, 35 gives 700,
    // 71 gives 2500, 94 gives 4800.
    if (position <= 10)
        return 10 * position + 100;
    if (position <= 35)
        return 20 * position;
    if (position <= 71)
        return 50 * position - 1050;
    if (position <= 94)
        return 100 * position - 4600;
    return 4800;
}
