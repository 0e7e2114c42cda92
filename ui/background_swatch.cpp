#include "ui/background_swatch.h"

#include "host/gui/cwnd.h"
#include "host/gui/dc/cdc.h"
#include "shell/dwg_plot_setting.h"
#include "shell/gdi_util.h"

void Paint_Background_Swatch(CDC& dc, CWnd& dialog, const RECT& swatch, const Dwg_Plot_Setting& options,
                             bool hovered) {
    dc.FillSolidRect(&swatch, RGB(options.Background_Red, options.Background_Green, options.Background_Blue));
    if (!hovered)
        return;
    const BYTE red = static_cast<BYTE>(255 - options.Background_Red);
    const BYTE green = static_cast<BYTE>(255 - options.Background_Green);
    const BYTE blue = static_cast<BYTE>(255 - options.Background_Blue);
    g_Gdi_Util.Draw_Rectangle_Outline(&dc, swatch.left, swatch.right, swatch.top, swatch.bottom, 5, red,
                                      green, blue);
    LOGFONT face{};
    if (dialog.GetFont() != nullptr)
        dialog.GetFont()->GetLogFont(&face);
    const LONG height = swatch.bottom - swatch.top;
    face.lfHeight = static_cast<LONG>(height * 0.7);
    face.lfWidth = static_cast<LONG>(height * 0.35);
    face.lfWeight = FW_NORMAL;
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(red, green, blue));
    RECT text = swatch;
    dc.DrawText(CString(L"底 色"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}
