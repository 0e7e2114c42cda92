/*
 * Finds the decade of a scale, rounds the scale to a step within it, and writes it as a
 * percentage. Snap_Scale divides by the decade, rounds the quotient and multiplies back, so one
 * step fraction serves large and small scales alike.
 */
#include "tklib/frame_scale.h"

#include "shell/bplot_config.h"

#include <cmath>

double Scale_Step_Fraction(int step, int custom_percent) {
    static constexpr double fractions[] = {0.0, 0.0, 0.01, 0.05, 0.1, 0.15, 0.2, 0.25};
    if (step >= 0 && step < kFrame_Step_Custom)
        return fractions[step];
    if (step >= kFrame_Step_Custom && custom_percent >= 1 && custom_percent <= 100)
        return custom_percent / 100.0;
    return 0.0;
}

double Scale_Step_Fraction() {
    return Scale_Step_Fraction(g_BPlot_Config.Frame_Scale_Modulus, g_BPlot_Config.Frame_Scale_Percent);
}

double Scale_Decade(double s) {
    // The negated comparison also catches NaN, which would pass a plain test for s <= 0.
    if (!(s > 0.0) || !std::isfinite(s))
        return 1.0;
    for (const double decade : {100000.0, 10000.0, 1000.0, 100.0, 10.0})
        if (s >= decade)
            return decade;
    if (s >= 0.1)
        return 1.0;
    // Below 0.1 the decade is the power of ten at or above s, however small s is.
    double decade = 0.1;
    // For s = 0.004 the decade goes from 0.1 to 0.01 and stops, since 0.004 is not below 0.001.
    while (s < decade / 10.0 && decade > 1e-300)
        decade /= 10.0;
    return decade;
}

void Round_To_Step(double& value, double fraction, bool fit_mode) {
    if (fraction <= 0.0 || value == 1.0)
        return;
    const double whole = std::trunc(value);
    const double part = value - whole;
    const double k = fit_mode ? 0.99 : 0.5;
    // With value 1.3 and fraction 0.25 the part is 1.2 steps: adding 0.5 truncates to 1 and gives
    // 1.25, while adding 0.99 truncates to 2 and gives 1.5.
    double rounded = whole + fraction * std::trunc(part / fraction + k);
    // Needed when the step does not divide 1: 1.98 with step 0.15 would become 2.05 and is held at
    // 2.
    if (rounded > whole + 1.0)
        rounded = whole + 1.0;
    // A scale must not become zero: 0.1 with step 0.25 rounds to 0 and is raised to 0.25.
    if (rounded == 0.0)
        rounded = fraction;
    value = rounded;
}

double Snap_Scale(double& s, double fraction, bool fit_mode) {
    const double decade = Scale_Decade(s);
    double value = s / decade;
    Round_To_Step(value, fraction, fit_mode);
    s = decade * value;
    return decade;
}

double Snap_Scale(double& s) {
    return Snap_Scale(s, Scale_Step_Fraction(), g_BPlot_Config.Frame_Insert_Mode == 2);
}

CString Scale_Label_Text(double s, int step) {
    if (step == kFrame_Step_None)
        return CString(L"100%");
    const double decade = Scale_Decade(s);
    // At most four decimals plus one for the free step, which is the last entry of the format
    // table.
    int decimals = decade >= 1.0 ? 0 : decade >= 0.1 ? 1 : decade >= 0.01 ? 2 : decade >= 0.001 ? 3 : 4;
    if (step == kFrame_Step_Any)
        ++decimals;
    static constexpr const wchar_t* formats[] = {L"%.0f%%", L"%.1f%%", L"%.2f%%",
                                                 L"%.3f%%", L"%.4f%%", L"%.5f%%"};
    CString text;
    text.Format(formats[decimals], s * 100.0);
    return text;
}
