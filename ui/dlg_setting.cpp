/*
 * Copies the global plot configuration into the dialog's members on opening and back on OK, so
 * changes made in between stay in the dialog. UpdateData carries the members to the controls and
 * back, and handlers adjust members that depend on one another. The sliders work in steps, which
 * are turned into dpi for the labels; the configuration keeps steps for the vector and raster
 * sliders but real dpi for images.
 */
#include "ui/dlg_setting.h"

#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "plot/batch_dialog_services.h"
#include "res/resource.h"
#include "shell/bplot_config.h"

#include <algorithm>

namespace {

constexpr int Dpi_Slider_Last = 94;
// Position 50 is 100 + 10 * 50 = 600 dpi, the highest image resolution the slider can give.
constexpr int Image_Slider_Last = 50;

constexpr int Red_Groups[] = {IDC_SET_PLOT_GROUP,   IDC_SET_PDF_DPI_GROUP, IDC_SET_ORIENTATION_GROUP,
                              IDC_SET_OUTPUT_GROUP, IDC_SET_FRAMES_GROUP,  IDC_SET_PDF_GROUP,
                              IDC_SET_RASTER_GROUP};

CString Dpi_Label(const wchar_t* format, int dpi) {
    CString text;
    text.Format(format, dpi);
    return text;
}

} // namespace

// Integer division drops the remainder and both ends are capped: 100 or less gives 0, 205 gives
// 105 / 10 = 10, and 900 gives 80, cut to 50.
int Raster_Dpi_To_Position(int dpi) {
    return dpi > 100 ? std::min((dpi - 100) / 10, Image_Slider_Last) : 0;
}

// Undoes Raster_Dpi_To_Position exactly for full tens from 100 to 600; other resolutions come back
// changed.
int Position_To_Raster_Dpi(int position) {
    return 100 + 10 * position;
}

BEGIN_MESSAGE_MAP(Dlg_Setting, CDialog)
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_SET_LINES_COVER, &Dlg_Setting::OnLineModeClick)
ON_BN_CLICKED(IDC_SET_LINES_MERGE, &Dlg_Setting::OnLineModeClick)
ON_BN_CLICKED(IDC_SET_ORIGINAL, &Dlg_Setting::OnOrientationClick)
ON_BN_CLICKED(IDC_SET_ALL_LANDSCAPE, &Dlg_Setting::OnOrientationClick)
ON_BN_CLICKED(IDC_SET_ALL_PORTRAIT, &Dlg_Setting::OnOrientationClick)
ON_STN_CLICKED(IDC_SET_TURN_PICTURE_1, &Dlg_Setting::OnFirstTurnPicture)
ON_STN_CLICKED(IDC_SET_TURN_PICTURE_2, &Dlg_Setting::OnSecondTurnPicture)
ON_BN_CLICKED(IDC_SET_FRAME_ALL_BLOCKS, &Dlg_Setting::OnAllBlocksClick)
ON_BN_CLICKED(IDC_SET_FRAME_RECT_BLOCKS, &Dlg_Setting::OnRectBlocksClick)
ON_WM_MOUSEMOVE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Setting::Dlg_Setting(CWnd* parent) : CDialog(IDD_DLG_SETTING, parent) {}

// The radio lines name the first button of a group and exchange the index of the chosen one, so
// the values of Line_Mode, Orientation and Direction depend on the button order in the dialog
// resource.
void Dlg_Setting::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_SET_OPEN_FOLDER, Open_Folder);
    DDX_Check(dx, IDC_SET_OPEN_MERGED, Open_Merged);
    DDX_Check(dx, IDC_SET_LINEWEIGHTS, Lineweights);
    DDX_Check(dx, IDC_SET_TRANSPARENCY, Transparency);
    DDX_Check(dx, IDC_SET_PLOT_STAMP, Plot_Stamp);
    DDX_Check(dx, IDC_SET_OUTER_LINE, Outer_Line);
    DDX_Check(dx, IDC_SET_TEXT_AS_GRAPHICS, Text_As_Graphics);
    DDX_Radio(dx, IDC_SET_LINES_COVER, Line_Mode);
    DDX_Text(dx, IDC_SET_VECTOR_LABEL, Vector_Label);
    DDX_Slider(dx, IDC_SET_VECTOR_DPI, Vector_Position);
    DDX_Text(dx, IDC_SET_RASTER_LABEL, Raster_Label);
    DDX_Slider(dx, IDC_SET_RASTER_DPI, Raster_Position);
    DDX_Radio(dx, IDC_SET_ORIGINAL, Orientation);
    DDX_Radio(dx, IDC_SET_DIRECTION_1, Direction);
    DDX_Check(dx, IDC_SET_PDF_LAYERS, Pdf_Layers);
    DDX_Text(dx, IDC_SET_IMAGE_LABEL, Image_Label);
    DDX_Slider(dx, IDC_SET_IMAGE_DPI, Image_Position);
    DDX_Check(dx, IDC_SET_FRAME_POLYLINES, Frame_Polylines);
    DDX_Check(dx, IDC_SET_FRAME_LOOSE_LINES, Frame_Loose_Lines);
    DDX_Check(dx, IDC_SET_FRAME_ALL_BLOCKS, Frame_All_Blocks);
    DDX_Check(dx, IDC_SET_FRAME_RECT_BLOCKS, Frame_Rect_Blocks);
    DDX_Check(dx, IDC_SET_SKIP_EMPTY, Skip_Empty);
}

BOOL Dlg_Setting::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Ok, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    m_Tips.Create(this);
    m_Tips.SetDelayTime(2000);
    m_Tips.SetTipTextColor(RGB(0, 64, 64));
    m_Tips.Activate(TRUE);
    m_Tips.SetMaxTipWidth(500);
    m_Tips.AddTool(GetDlgItem(IDC_SET_TEXT_AS_GRAPHICS),
                   L"ACAD2016/2017由于打印驱动有bug\nPDF输出时会忽略字符宽度比例\n所以ACAD2016/"
                   L"2017下输出PDF时软件会强制文字转图形");
    m_Tips.AddTool(GetDlgItem(IDC_SET_IMAGE_DPI),
                   L"由于输出的图片分辨率较低\n为使图片内容清晰\n可将输出纸张尺寸放大");
    m_Line_Picture.SubclassDlgItem(IDC_SET_LINE_PICTURE, this);
    m_Turn_Picture_1.SubclassDlgItem(IDC_SET_TURN_PICTURE_1, this);
    m_Turn_Picture_2.SubclassDlgItem(IDC_SET_TURN_PICTURE_2, this);
    const BPlot_Config& config = g_BPlot_Config;
    Open_Folder = config.Open_Output_Folder;
    Open_Merged = config.Open_Merged_Pdf;
    Lineweights = config.Plot_Lineweights;
    Transparency = config.Plot_Transparency;
    Plot_Stamp = config.Plot_Stamp_On;
    Outer_Line = config.Plot_Outer_Edge;
    Text_As_Graphics = config.Pdf_Text_As_Graphics;
    // The stored flag runs opposite to the radio index: nonzero means cover, which is button 0.
    // OnOK turns it back.
    Line_Mode = config.Pdf_Lines_Overwrite != 0 ? 0 : 1;
    // Relies on the merge picture's resource id directly following the cover picture's.
    m_Line_Picture.Set_Bitmap(IDB_PDF_LINES_COVER + Line_Mode);
    // The ranges come before the UpdateData below, since a slider cuts a position to the range it
    // has at that moment.
    for (int id : {IDC_SET_VECTOR_DPI, IDC_SET_RASTER_DPI})
        static_cast<CSliderCtrl*>(GetDlgItem(id))->SetRange(0, Dpi_Slider_Last);
    static_cast<CSliderCtrl*>(GetDlgItem(IDC_SET_IMAGE_DPI))->SetRange(0, Image_Slider_Last);
    // A stored step beyond the slider opens at the nearest end: 120 becomes 94, -3 becomes 0.
    Vector_Position = std::clamp(config.Vector_Dpi_Step, 0, Dpi_Slider_Last);
    Raster_Position = std::clamp(config.Raster_Dpi_Step, 0, Dpi_Slider_Last);
    Orientation = config.Pdf_Page_Orientation >= 0 && config.Pdf_Page_Orientation <= 2
                      ? config.Pdf_Page_Orientation
                      : 0;
    Direction = config.Pdf_Rotate_270 != 0 ? 1 : 0;
    Pdf_Layers = config.Pdf_Layer_Info;
    Image_Position = Raster_Dpi_To_Position(config.Raster_Dpi);
    Frame_Polylines = 1;
    Frame_Loose_Lines = config.Frame_Loose_Lines;
    Frame_All_Blocks = config.Frame_All_Blocks;
    Frame_Rect_Blocks = config.Frame_Rect_Blocks;
    Skip_Empty = config.Frame_Exclude_Blank;
    // The label texts are members too, so they are made before the transfer that shows them.
    Show_Labels();
    UpdateData(FALSE);
    // Comes after the transfer because it first reads the controls back into the members.
    Update_Direction_Pictures();
    return TRUE;
}

// Only refills the label members; the caller shows them with UpdateData(FALSE).
void Dlg_Setting::Show_Labels() {
    Vector_Label = Dpi_Label(L"矢量%ddpi", Slider_To_Dpi(Vector_Position));
    Raster_Label = Dpi_Label(L"光栅%ddpi", Slider_To_Dpi(Raster_Position));
    Image_Label = Dpi_Label(L"分辨率%ddpi", Position_To_Raster_Dpi(Image_Position));
}

BOOL Dlg_Setting::PreTranslateMessage(MSG* message) {
    m_Tips.RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}

// Takes the moved slider's position and pulls the other PDF slider along where needed to keep
// raster at or below vector: with both at 10, moving vector to 6 takes raster to 6, and moving
// raster to 20 takes vector to 20.
void Dlg_Setting::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // A null bar means the window's own scroll bar; id 0 is then meant to match none of the
    // sliders.
    const int id = bar != nullptr ? bar->GetDlgCtrlID() : 0;
    const auto slider_position = [this](int slider) {
        return static_cast<CSliderCtrl*>(GetDlgItem(slider))->GetPos();
    };
    if (id == IDC_SET_VECTOR_DPI) {
        Vector_Position = slider_position(id);
        if (Raster_Position > Vector_Position)
            Raster_Position = Vector_Position;
    } else if (id == IDC_SET_RASTER_DPI) {
        Raster_Position = slider_position(id);
        if (Vector_Position < Raster_Position)
            Vector_Position = Raster_Position;
    } else if (id == IDC_SET_IMAGE_DPI) {
        Image_Position = slider_position(id);
    }
    if (id == IDC_SET_VECTOR_DPI || id == IDC_SET_RASTER_DPI || id == IDC_SET_IMAGE_DPI) {
        Show_Labels();
        UpdateData(FALSE);
    }
    CDialog::OnHScroll(code, position, bar);
}

void Dlg_Setting::OnLineModeClick() {
    UpdateData(TRUE);
    m_Line_Picture.Set_Bitmap(IDB_PDF_LINES_COVER + Line_Mode);
}

void Dlg_Setting::OnOrientationClick() {
    Update_Direction_Pictures();
}

// Reads the orientation from the radios itself, so it serves both a click and the end of
// OnInitDialog. The pictures show the two turns that lead to the chosen orientation; with 0 they
// are hidden and keep their bitmaps.
void Dlg_Setting::Update_Direction_Pictures() {
    if (!UpdateData(TRUE))
        return;
    const int show = Orientation == 0 ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_SET_DIRECTION_1, IDC_SET_DIRECTION_2, IDC_SET_TURN_PICTURE_1, IDC_SET_TURN_PICTURE_2})
        GetDlgItem(id)->ShowWindow(show);
    if (Orientation == 1) {
        m_Turn_Picture_1.Set_Bitmap(IDB_TURN_CW_TO_LANDSCAPE);
        m_Turn_Picture_2.Set_Bitmap(IDB_TURN_CCW_TO_LANDSCAPE);
    } else if (Orientation == 2) {
        m_Turn_Picture_1.Set_Bitmap(IDB_TURN_CW_TO_PORTRAIT);
        m_Turn_Picture_2.Set_Bitmap(IDB_TURN_CCW_TO_PORTRAIT);
    }
}

// A click on the picture acts as a click on its radio button. Reading the controls first keeps the
// write-back from undoing other choices made in the dialog.
void Dlg_Setting::OnFirstTurnPicture() {
    UpdateData(TRUE);
    Direction = 0;
    UpdateData(FALSE);
}

void Dlg_Setting::OnSecondTurnPicture() {
    UpdateData(TRUE);
    Direction = 1;
    UpdateData(FALSE);
}

// The two block options exclude each other: ticking this one clears the other, while unticking it
// leaves the other alone, so both may be off.
void Dlg_Setting::OnAllBlocksClick() {
    UpdateData(TRUE);
    if (Frame_All_Blocks != 0)
        Frame_Rect_Blocks = 0;
    UpdateData(FALSE);
}

void Dlg_Setting::OnRectBlocksClick() {
    UpdateData(TRUE);
    if (Frame_Rect_Blocks != 0)
        Frame_All_Blocks = 0;
    UpdateData(FALSE);
}

void Dlg_Setting::OnMouseMove(UINT flags, CPoint point) {
    m_Ok.Track_Hover();
    m_Cancel.Track_Hover();
    CDialog::OnMouseMove(flags, point);
}

// The base call supplies the brush and the default colours, so the text colour is set after it;
// controls not named here keep the defaults.
HBRUSH Dlg_Setting::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id == IDC_SET_VECTOR_LABEL || id == IDC_SET_RASTER_LABEL || id == IDC_SET_IMAGE_LABEL)
        dc->SetTextColor(RGB(0, 0, 150));
    for (int group : Red_Groups) {
        if (id == group)
            dc->SetTextColor(RGB(255, 0, 0));
    }
    return brush;
}

void Dlg_Setting::OnOK() {
    if (!UpdateData(TRUE))
        return;
    BPlot_Config& config = g_BPlot_Config;
    config.Open_Output_Folder = Open_Folder;
    config.Open_Merged_Pdf = Open_Merged;
    config.Plot_Lineweights = Lineweights;
    config.Plot_Transparency = Transparency;
    config.Plot_Stamp_On = Plot_Stamp;
    config.Plot_Outer_Edge = Outer_Line;
    config.Pdf_Text_As_Graphics = Text_As_Graphics;
    config.Pdf_Lines_Overwrite = Line_Mode == 0 ? 1 : 0;
    // Stored as slider steps, not dpi, as OnInitDialog reads them.
    config.Vector_Dpi_Step = Vector_Position;
    config.Raster_Dpi_Step = Raster_Position;
    config.Pdf_Page_Orientation = Orientation;
    config.Pdf_Rotate_270 = Direction;
    config.Pdf_Layer_Info = Pdf_Layers;
    // Stored as real dpi on a full step, so a configuration that held 205 holds 200 after OK.
    config.Raster_Dpi = Position_To_Raster_Dpi(Image_Position);
    config.Frame_Loose_Lines = Frame_Loose_Lines;
    config.Frame_All_Blocks = Frame_All_Blocks;
    config.Frame_Rect_Blocks = Frame_Rect_Blocks;
    config.Frame_Exclude_Blank = Skip_Empty;
    EndDialog(IDOK);
}
