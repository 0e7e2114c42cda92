#pragma once
// The plot settings (dialog 825 "打印设置"): the global plot options of the settings record: what
// every plot includes, the PDF/DWF vector and raster resolutions (the raster never above the
// vector), the JPG/PNG resolution, the PDF options (crossing lines, layers, page orientation and
// turning direction), what happens after a batch, and which objects the frame recognition takes
// as frames. OK writes them into the settings record; Cancel changes nothing.

#include "host/gui/cdialog.h"
#include "host/gui/tooltip.h"
#include "ui/dialog_dressing.h"
#include "ui/pic_ctrl.h"

class Dlg_Setting : public CDialog {
public:
    explicit Dlg_Setting(CWnd* parent = nullptr);

    int Open_Folder = 1;
    int Open_Merged = 1;
    int Lineweights = 1;
    int Transparency = 0;
    int Plot_Stamp = 0;
    int Outer_Line = 0;
    int Text_As_Graphics = 0;
    // 0 lines cover ("直线覆盖"), 1 lines merge ("直线合并").
    int Line_Mode = 0;
    CString Vector_Label;
    int Vector_Position = 43;
    CString Raster_Label;
    int Raster_Position = 10;
    int Orientation = 0;
    int Direction = 0;
    int Pdf_Layers = 1;
    CString Image_Label;
    int Image_Position = 10;
    int Frame_Polylines = 1;
    int Frame_Loose_Lines = 1;
    int Frame_All_Blocks = 1;
    int Frame_Rect_Blocks = 0;
    int Skip_Empty = 1;

    // Shows or hides the turning direction's radios and pictures by the orientation.
    void Update_Direction_Pictures();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnLineModeClick();
    void OnOrientationClick();
    void OnFirstTurnPicture();
    void OnSecondTurnPicture();
    void OnAllBlocksClick();
    void OnRectBlocksClick();
    void OnMouseMove(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void Show_Labels();

    Dialog_Icon m_Icon;
    Pic_Button m_Ok;
    Pic_Button m_Cancel;
    Pic_Ctrl m_Line_Picture;
    Pic_Ctrl m_Turn_Picture_1;
    Pic_Ctrl m_Turn_Picture_2;
    CToolTipCtrl m_Tips;
};

// The JPG/PNG slider: position q stands for 100 + 10 q dots per inch; a resolution opens at the
// position below it (205 at 10).
int Raster_Dpi_To_Position(int dpi);
int Position_To_Raster_Dpi(int position);
