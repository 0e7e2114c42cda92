#pragma once
// The margins dialog (dialog 837 "不等边留白设置"): one margin per side, once for landscape and once
// for portrait sheets, typed as four numbers (top, bottom, left, right), and whether the margins
// enlarge the paper or shrink the drawing. Each side is kept within 0..100 mm; a preview per
// orientation shows the margins in proportion.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/dc/cdc.h"
#include "shell/dwg_plot_setting.h"
#include "ui/dialog_dressing.h"

#include <array>

// Largest margin per side, in millimetres.
inline constexpr int Max_Side_Margin = 100;

// The first four digit runs of the text as top, bottom, left, right (missing ones 0). Any other
// character separates runs, so a minus sign is ignored; a run too long for an int gives INT_MAX.
std::array<int, 4> Parse_Four_Ints(const CString& text);

// The drawing area a preview shows inside its rectangle: the paper is the rectangle less a one-pixel
// border; the largest margin takes a tenth of its short side, the others in proportion, each
// non-zero margin at least 2 pixels, a zero margin none.
RECT Margin_Drawing_Area(const RECT& rect, int top, int bottom, int left, int right);
// Black border, light grey paper, blue drawing area.
void Draw_Margin_Preview(CDC& dc, const RECT& rect, int top, int bottom, int left, int right);

class Dlg_Unequal_Edge : public CDialog {
public:
    explicit Dlg_Unequal_Edge(CWnd* parent = nullptr);

    // 0 the margins enlarge the paper, 1 they shrink the drawing.
    int Margin_Mode = 0;
    CString Landscape_Text;
    CString Portrait_Text;
    // Landscape top, bottom, left, right, then portrait top, bottom, left, right.
    std::array<CString, 8> Label_Texts;
    std::array<int, 8> Margins = {2, 2, 10, 2, 10, 2, 2, 2};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    void OnPaint();
    void Refresh_Margins();
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_OK;
    Pic_Button m_Cancel;
    CStatic m_Landscape_Preview;
    CStatic m_Portrait_Preview;
    // Off until the controls hold the first values, and while a refresh exchanges them.
    bool m_Refresh_Enabled = false;
};

// Runs the margins dialog on the block's mode and per-side margins: the block switches to per-side
// margins whatever the answer, and takes the mode and margins back only on OK. Returns the answer.
INT_PTR Edit_Side_Margins(Dwg_Plot_Setting& block);
