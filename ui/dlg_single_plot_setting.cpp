/*
 * Edits the plot options of a drawing together with two switches kept in the global settings.
 * OnInitDialog reads the drawing's block into Options, puts it in force and copies its values into
 * the members tied to the controls; m_Output looks after format, margin and style. A format change
 * goes through Apply_Format_State, which decides what is enabled and shown. OnOK checks the scale,
 * copies the values back and writes Options into the drawing, and OnCancel takes the same path.
 * The background swatch is painted and hit-tested by the dialog itself over the rectangle of
 * IDC_SP_COLOUR.
 */
#include "ui/dlg_single_plot_setting.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/watch_flags.h"
#include "ui/background_swatch.h"
#include "ui/dialog_helpers.h"

namespace {

// The controls a DWG export has no use for.
constexpr int Plot_Only_Controls[] = {IDC_SP_STYLE_LABEL, IDC_SP_MARGIN_LABEL, IDC_SP_SCALE_LABEL,
                                      IDC_SP_UNITS,       IDC_SP_STYLE,        IDC_SP_MARGIN,
                                      IDC_SP_SCALE,       IDC_SP_SIGNATURES};

} // namespace

BEGIN_MESSAGE_MAP(Dlg_SinglePlot_Setting, CAcUiDialog)
ON_CBN_SELCHANGE(IDC_SP_FORMAT, &Dlg_SinglePlot_Setting::OnFormatChange)
ON_BN_CLICKED(IDC_SP_AUTO_SCALE, &Dlg_SinglePlot_Setting::OnAutoScaleClick)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

Dlg_SinglePlot_Setting::Dlg_SinglePlot_Setting(CWnd* parent) : CAcUiDialog(IDD_DLG_SINGLE_PLOT, parent) {}

void Dlg_SinglePlot_Setting::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, IDC_SP_FORMAT, Format_Index);
    DDX_Text(dx, IDC_SP_SCALE, Plot_Scale);
    DDX_Check(dx, IDC_SP_AUTO_SCALE, Auto_Scale);
    DDX_Check(dx, IDC_SP_CHOOSE_FILE, Own_File_Location);
    DDX_Check(dx, IDC_SP_SAVE_AS_BLOCK, Save_As_Block);
    DDX_Check(dx, IDC_SP_SIGNATURES, Print_Signatures);
}

BOOL Dlg_SinglePlot_Setting::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_Ok, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    m_Output.Attach(*this, {IDC_SP_FORMAT, IDC_SP_MARGIN, IDC_SP_STYLE, IDC_SP_STYLE_EDITOR}, Options);
    Read_Dwg_Plot_Setting(Options);
    m_In_Force.emplace(Options);
    m_Output.Init_Format(true);
    m_Output.Init_Plot_Style();
    Format_Index = Options.Output_Format;
    Plot_Scale = Options.Plot_Scale;
    Auto_Scale = Options.Auto_Scale;
    Own_File_Location = g_BPlot_Config.Choose_Output_File;
    Print_Signatures = Options.Print_Signatures;
    Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    m_Output.Init_Margin();
    UpdateData(FALSE);
    GetDlgItem(IDC_SP_SCALE)->EnableWindow(Auto_Scale == 0);
    Apply_Format_State();
    return TRUE;
}

void Dlg_SinglePlot_Setting::OnDestroy() {
    // Ends the scope as the window goes, so the earlier block is back in force before DoModal
    // returns, not when the object is destroyed.
    m_In_Force.reset();
}

BOOL Dlg_SinglePlot_Setting::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_Output.On_Command(wParam, lParam))
        return TRUE;
    return CAcUiDialog::OnCommand(wParam, lParam);
}

void Dlg_SinglePlot_Setting::Apply_Format_State() {
    // Fetches the new format index and the values typed so far, which the UpdateData(FALSE)
    // further down would otherwise overwrite.
    UpdateData(TRUE);
    const Plot_Format format = Format_Of(Format_Index);
    const bool dwg = format == Plot_Format::Dwg;
    for (int id : Plot_Only_Controls)
        GetDlgItem(id)->EnableWindow(!dwg);
    GetDlgItem(IDC_SP_SIGNATURES)->ShowWindow(dwg ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_SP_SAVE_AS_BLOCK)->ShowWindow(dwg ? SW_SHOW : SW_HIDE);
    // Comes down to disabled for Plt and Eps, enabled for the rest.
    GetDlgItem(IDC_SP_CHOOSE_FILE)
        ->EnableWindow(dwg || (format != Plot_Format::Plt && format != Plot_Format::Eps));
    GetDlgItem(IDC_SP_STYLE_EDITOR)->EnableWindow(!dwg);
    // The scale box is disabled for DWG, so a value of 0 or less could not be corrected by the
    // user, and OnOK would refuse it while Auto_Scale is off.
    if (dwg && Plot_Scale <= 0)
        Plot_Scale = 1.0;
    // The loop above has just enabled the box for these formats; automatic scaling must switch it
    // off again.
    if (!dwg)
        GetDlgItem(IDC_SP_SCALE)->EnableWindow(Auto_Scale == 0);
    GetDlgItem(IDC_SP_COLOUR)->ShowWindow(Format_Has_Background(format) ? SW_SHOW : SW_HIDE);
    UpdateData(FALSE);
    const RECT swatch = Swatch_Rect();
    InvalidateRect(&swatch);
}

void Dlg_SinglePlot_Setting::OnFormatChange() {
    Apply_Format_State();
}

void Dlg_SinglePlot_Setting::OnAutoScaleClick() {
    UpdateData(TRUE);
    GetDlgItem(IDC_SP_SCALE)->EnableWindow(Auto_Scale == 0);
}

RECT Dlg_SinglePlot_Setting::Swatch_Rect() const {
    RECT rect{};
    GetDlgItem(IDC_SP_COLOUR)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

bool Dlg_SinglePlot_Setting::Over_Swatch(CPoint point) const {
    const RECT r = Swatch_Rect();
    // The left, top and bottom edges are outside and the right edge inside: with left 10 and right
    // 30, x from 11 to 30 counts.
    return r.left < point.x && point.x <= r.right && r.top < point.y && point.y < r.bottom;
}

void Dlg_SinglePlot_Setting::OnMouseMove(UINT flags, CPoint point) {
    m_Ok.Track_Hover();
    m_Output.Track_Hover();
    if (Format_Has_Background(Format_Of(Format_Index))) {
        const bool hovered = Over_Swatch(point);
        if (hovered != m_Swatch_Hovered) {
            m_Swatch_Hovered = hovered;
            const RECT swatch = Swatch_Rect();
            InvalidateRect(&swatch);
        }
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

void Dlg_SinglePlot_Setting::OnLButtonDown(UINT flags, CPoint point) {
    if (Format_Has_Background(Format_Of(Format_Index)) && Over_Swatch(point) &&
        Pick_Background_Colour(*this, Options)) {
        const RECT swatch = Swatch_Rect();
        InvalidateRect(&swatch);
    }
    CAcUiDialog::OnLButtonDown(flags, point);
}

void Dlg_SinglePlot_Setting::OnPaint() {
    // Constructed even when nothing is painted, because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (Format_Has_Background(Format_Of(Format_Index)))
        Paint_Background_Swatch(dc, *this, Swatch_Rect(), Options, m_Swatch_Hovered);
}

void Dlg_SinglePlot_Setting::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (Plot_Scale <= 0 && Auto_Scale == 0) {
        Refuse_Edit_Value(*this, IDC_SP_SCALE, CString(L"打印比例应大于 0 !"), 20);
        return;
    }
    m_Output.Accept();
    g_BPlot_Config.Choose_Output_File = Own_File_Location;
    g_BPlot_Config.Dwg_Save_As_Block = Save_As_Block;
    Options.Print_Signatures = Print_Signatures;
    Options.Output_Format = Format_Index;
    // With automatic scaling, Options keeps its previous fixed scale.
    if (Auto_Scale == 0)
        Options.Plot_Scale = Plot_Scale;
    Options.Auto_Scale = Auto_Scale;
    {
        Current_Document_Lock lock;
        Write_Dwg_Plot_Setting(Options);
    }
    EndDialog(IDOK);
}

void Dlg_SinglePlot_Setting::OnCancel() {
    // Escape and the close box arrive here, so they too are held back by a bad scale.
    OnOK();
}

void Show_Single_Plot_Settings() {
    // Remembering the old value keeps a flag that was already 0 at 0. The inner block destroys the
    // dialog and the resource override before the flag goes back.
    const Adesk::UInt8 prompt = g_Single_Plot_Prompt;
    g_Single_Plot_Prompt = 0;
    {
        CAcModuleResourceOverride resources;
        Dlg_SinglePlot_Setting dialog;
        dialog.DoModal();
    }
    g_Single_Plot_Prompt = prompt;
}
