/*
 * Lets the user set up a batch plot and then runs it. OnInitDialog copies the job's stored options
 * into the dialog's fields, the handlers change those fields or the job's chosen names, and OnOK
 * checks everything before copying the fields back into the job. The printer and paper are not
 * fields of the job: they are asked for again whenever the controls are refreshed and once more on
 * OK. Run_Old_Batch_To_Paper reads the job from the dialog object after its window has closed,
 * collects the areas and plots.
 */
#include "ui/dlg_bplot.h"

#include "host/db/host_services.h"
#include "host/ed/aced.h"
#include "host/ed/command_stack.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/mouse_input.h"
#include "host/plot/ap_layout_manager.h"
#include "plot/plot_stamp.h"
#include "res/resource.h"
#include "ui/dialog_helpers.h"
#include "ui/numbering_fields.h"
#include "ui/path_dialog.h"

namespace {

const COLORREF Chosen_Colour = RGB(128, 0, 255);
const COLORREF Other_Colour = RGB(0, 0, 0);

CString Chosen_Line(const CString& name) {
    return CString(L"  √") + name;
}

CString Other_Line(const CString& name) {
    return CString(L"    ") + name;
}

// The band of the picture a click steps in, and its tab strip along the bottom edge.
UINT Cursor_Over_Picture(const RECT& picture, CPoint point) {
    // For a picture from y 100 to 200 the band spans 104 to 188 and the tab strip 190 to 200, so
    // the two do not overlap and a point cannot both step the order and choose a tab.
    return Order_Cursor_In_Band(picture, point, picture.top + 4, picture.bottom - 12);
}

int Tab_Under(const RECT& picture, CPoint point) {
    return Order_Tab_In_Strip(picture, point, picture.bottom - 10, picture.bottom);
}

// The folder is both the starting point and the result; it is left unchanged when the picker is
// cancelled. The constructor hands this function to the job as its way of asking for a folder.
bool Pick_Plt_Folder(const CString& caption, const CString& title, CString& folder) {
    CPathDialog picker(caption.GetString(), title.GetString(), folder.GetString(), nullptr);
    if (picker.Browse() != 1)
        return false;
    folder = picker.Get_Path();
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_BPlot, CAcUiDialog)
ON_LBN_SELCHANGE(IDC_BP0_NAMES, &Dlg_BPlot::OnNameSelected)
ON_BN_CLICKED(IDC_BP0_KIND_BLOCK, &Dlg_BPlot::OnKindClick)
ON_BN_CLICKED(IDC_BP0_KIND_LAYER, &Dlg_BPlot::OnKindClick)
ON_BN_CLICKED(IDC_BP0_KIND_RECTANGLES, &Dlg_BPlot::OnKindClick)
ON_BN_CLICKED(IDC_BP0_KIND_WINDOWS, &Dlg_BPlot::OnKindClick)
ON_BN_CLICKED(IDC_BP0_KIND_OBJECTS, &Dlg_BPlot::OnObjectsKindClick)
ON_BN_CLICKED(IDC_BP0_PICK_BLOCKS, &Dlg_BPlot::OnPickBlocks)
ON_BN_CLICKED(IDC_BP0_PICK_LAYERS, &Dlg_BPlot::OnPickLayers)
ON_BN_CLICKED(IDC_BP0_PAGE_SETUP, &Dlg_BPlot::OnPageSetup)
ON_BN_CLICKED(IDC_BP0_TO_PLT, &Dlg_BPlot::OnPltClick)
ON_WM_CTLCOLOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

Dlg_BPlot::Dlg_BPlot(CWnd* parent) : CAcUiDialog(IDD_DLG_BPLOT, parent) {
    Job.Pick_Folder = Pick_Plt_Folder;
}

void Dlg_BPlot::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_BP0_AUTO_ROTATE, Auto_Rotate);
    // The radio exchange stores the zero-based position within the button group, so the buttons
    // must stand in the order of the kArea_ values.
    DDX_Radio(dx, IDC_BP0_KIND_BLOCK, Area_Kind);
    DDX_Text(dx, IDC_BP0_COPIES, Copies);
    DDX_Check(dx, IDC_BP0_TO_PLT, To_Plt);
    DDX_Text(dx, IDC_BP0_MARGIN, Extension);
    DDX_Text(dx, IDC_BP0_PRINTER, Printer_Text);
    DDX_Text(dx, IDC_BP0_PAPER, Paper_Text);
}

BOOL Dlg_BPlot::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_Page_Setup, IDC_BP0_PAGE_SETUP, IDI_ACTION_HOVER, IDI_ACTION);
    Dress_Picture_Button(*this, m_Pick_Blocks, IDC_BP0_PICK_BLOCKS, IDI_ACTION_HOVER, IDI_ACTION);
    Dress_Picture_Button(*this, m_Pick_Layers, IDC_BP0_PICK_LAYERS, IDI_ACTION_HOVER, IDI_ACTION);
    Dress_Picture_Button(*this, m_Ok, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    m_Names.SubclassDlgItem(IDC_BP0_NAMES, this);
    m_Names.Set_Item_Height(1.35);
    m_Order_Picture.SubclassDlgItem(IDC_BP0_ORDER, this);
    Job.Collect_Block_Names();
    Job.Collect_Layer_Names();
    Job.Read_Settings(Area_Kind);
    // A stored kind outside the known range falls back to blocks, so that one radio button is
    // always set.
    if (Area_Kind < kArea_By_Block || Area_Kind > kArea_By_Objects)
        Area_Kind = kArea_By_Block;
    Auto_Rotate = Job.Auto_Rotate;
    Copies = Job.Copies;
    Plot_Order = Job.Reading_Order;
    To_Plt = Job.To_Plt_Files;
    Extension = Job.Object_Margin;
    // Without any block in the list its kind cannot be used, so a stored block kind moves on to
    // layers before the radio buttons are set.
    if (Job.Candidate_Blocks.IsEmpty()) {
        GetDlgItem(IDC_BP0_KIND_BLOCK)->EnableWindow(FALSE);
        GetDlgItem(IDC_BP0_PICK_BLOCKS)->EnableWindow(FALSE);
        if (Area_Kind == kArea_By_Block)
            Area_Kind = kArea_By_Layer;
    }
    // This must come before Refresh_Mode_Controls, which starts by reading the controls: without
    // it the defaults shown by the base class's first exchange would overwrite the options just
    // loaded.
    UpdateData(FALSE);
    Refresh_Mode_Controls();
    Fill_Name_List();
    Show_Order_Picture();
    return TRUE;
}

void Dlg_BPlot::Refresh_Mode_Controls() {
    // Reads the radio buttons and check boxes first, since the handlers call this right after a
    // click, when the members still hold the previous state.
    UpdateData(TRUE);
    // Hides every control that depends on the kind and then shows the ones needed, so no earlier
    // kind has to be remembered. Rectangles and windows need none of them.
    for (int id :
         {IDC_BP0_NAMES, IDC_BP0_PICK_BLOCKS, IDC_BP0_PICK_LAYERS, IDC_BP0_MARGIN_LABEL, IDC_BP0_MARGIN})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    if (Area_Kind == kArea_By_Block || Area_Kind == kArea_By_Layer) {
        GetDlgItem(IDC_BP0_NAMES)->ShowWindow(SW_SHOW);
        GetDlgItem(Area_Kind == kArea_By_Block ? IDC_BP0_PICK_BLOCKS : IDC_BP0_PICK_LAYERS)
            ->ShowWindow(SW_SHOW);
    } else if (Area_Kind == kArea_By_Objects) {
        GetDlgItem(IDC_BP0_MARGIN_LABEL)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_BP0_MARGIN)->ShowWindow(SW_SHOW);
    }
    // PLT output fixes the number of copies at 1 in OnOK, so the field is disabled meanwhile.
    GetDlgItem(IDC_BP0_COPIES_LABEL)->EnableWindow(To_Plt == 0);
    GetDlgItem(IDC_BP0_COPIES)->EnableWindow(To_Plt == 0);
    GetDlgItem(IDC_BP0_AUTO_ROTATE)->EnableWindow(TRUE);
    bool usable = false;
    bool media_known = false;
    CString device;
    CString media;
    Current_Device_And_Media(usable, media_known, device, media);
    Printer_Text = CString(L"打印机:  ") + (usable ? device : CString(L"未选择打印机"));
    Paper_Text = CString(L"纸张:  ") + (media.IsEmpty() ? CString(L"未选择纸张") : media);
    UpdateData(FALSE);
}

// Row i of the list box stands for candidate i, and OnNameSelected relies on that to turn a row
// into a name. For the other three kinds the list stays empty.
void Dlg_BPlot::Fill_Name_List() {
    m_Names.ResetContent();
    if (Area_Kind == kArea_By_Block) {
        // The reordering has to be finished before the loop, or rows and candidates would no
        // longer match by index.
        Job.Chosen_Blocks_First();
        for (int i = 0; i < Job.Candidate_Blocks.GetSize(); ++i) {
            const CString& name = Job.Candidate_Blocks[i];
            if (Job.Chosen_Block_Index(name) >= 0)
                m_Names.Add_String(Chosen_Line(name), Chosen_Colour);
            else
                m_Names.Add_String(Other_Line(name), Other_Colour);
        }
    } else if (Area_Kind == kArea_By_Layer) {
        Job.Chosen_Layers_First();
        for (int i = 0; i < Job.Candidate_Layers.GetSize(); ++i) {
            const CString& name = Job.Candidate_Layers[i];
            if (Job.Chosen_Layer_Index(name) >= 0)
                m_Names.Add_String(Chosen_Line(name), Chosen_Colour);
            else
                m_Names.Add_String(Other_Line(name), Other_Colour);
        }
    }
}

// A click toggles the name: it changes the job's chosen list at once, without waiting for OK, and
// redraws just that row. The candidates are not sorted again here, so the row stays under the
// mouse until the next Fill_Name_List.
void Dlg_BPlot::OnNameSelected() {
    UpdateData(TRUE);
    List_Index = m_Names.GetCurSel();
    const bool blocks = Area_Kind == kArea_By_Block;
    if (!blocks && Area_Kind != kArea_By_Layer)
        return;
    const CStringArray& candidates = blocks ? Job.Candidate_Blocks : Job.Candidate_Layers;
    if (List_Index < 0 || List_Index >= candidates.GetSize())
        return;
    const CString name = candidates[List_Index];
    const bool chosen = (blocks ? Job.Chosen_Block_Index(name) : Job.Chosen_Layer_Index(name)) >= 0;
    // Both the tick and the colour are given when a row is added, so the row is replaced by
    // deleting it and inserting it again at the same index.
    m_Names.DeleteString(List_Index);
    if (chosen) {
        blocks ? Job.Remove_Chosen_Block(name) : Job.Remove_Chosen_Layer(name);
        m_Names.Insert_String(List_Index, Other_Line(name), Other_Colour);
    } else {
        blocks ? Job.Add_Chosen_Block(name) : Job.Add_Chosen_Layer(name);
        m_Names.Insert_String(List_Index, Chosen_Line(name), Chosen_Colour);
    }
    // Deleting the row dropped the selection. Setting it from code sends no selection message, so
    // this does not toggle the name again.
    m_Names.SetCurSel(List_Index);
    UpdateData(FALSE);
}

void Dlg_BPlot::OnKindClick() {
    Refresh_Mode_Controls();
    Fill_Name_List();
}

void Dlg_BPlot::OnObjectsKindClick() {
    // The margin field is hidden for the other kinds, so it has to be shown before it can take the
    // focus.
    OnKindClick();
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(IDC_BP0_MARGIN));
    edit->SetFocus();
    edit->SetSel(0, 10);
}

void Dlg_BPlot::OnPickBlocks() {
    // The begin and complete calls bracket the pick: the first lets the drawing editor take input
    // while this modal dialog is open, the second gives control back to the dialog. Each begin
    // needs its complete, so the failed pick only shows a message and does not return early.
    BeginEditorCommand();
    const bool picked = Job.Pick_Blocks();
    if (!picked)
        acedAlert(L"未选择到图块 !");
    CompleteEditorCommand();
    Fill_Name_List();
}

void Dlg_BPlot::OnPickLayers() {
    BeginEditorCommand();
    const bool picked = Job.Pick_Layers();
    if (!picked)
        acedAlert(L"未选择到图层 !");
    CompleteEditorCommand();
    Fill_Name_List();
}

void Dlg_BPlot::OnPageSetup() {
    BeginEditorCommand();
    if (AcApLayoutManager* manager =
            static_cast<AcApLayoutManager*>(acdbHostApplicationServices()->layoutManager()))
        manager->pageSetup(AcDbObjectId::kNull, nullptr, Adesk::kTrue);
    CompleteEditorCommand();
    // The page setup may have changed the printer or the paper, and their texts are rebuilt only
    // here.
    Refresh_Mode_Controls();
}

void Dlg_BPlot::OnPltClick() {
    // The refresh also reads the check box, so To_Plt below is the state after the click.
    // Switching PLT off enables the copies field, which then gets the focus with its text
    // selected.
    Refresh_Mode_Controls();
    if (To_Plt != 0)
        return;
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(IDC_BP0_COPIES));
    edit->SetFocus();
    edit->SetSel(0, 10);
}

void Dlg_BPlot::Show_Order_Picture() {
    if (Plot_Order <= 0)
        Plot_Order = 1;
    if (Plot_Order > 9)
        Plot_Order = 9;
    // The bitmaps need consecutive resource numbers: order 3 shows IDB_AREA_ORDER_BASE + 3. The
    // clamping above keeps a stored 0 or 12 from asking for a picture outside the nine.
    m_Order_Picture.Set_Bitmap(IDB_AREA_ORDER_BASE + Plot_Order);
}

void Dlg_BPlot::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button* button : {&m_Page_Setup, &m_Ok, &m_Cancel, &m_Pick_Blocks, &m_Pick_Layers})
        button->Track_Hover();
    const RECT picture = Picture_Rect(*this, IDC_BP0_ORDER);
    Show_Order_Cursor(Cursor_Over_Picture(picture, point));
    const int tab = Tab_Under(picture, point);
    // Resting the mouse on a tab is enough to choose its order, no click needed. Comparing with
    // the current order avoids loading the same bitmap on every move.
    if (tab != 0 && tab != Plot_Order) {
        Plot_Order = tab;
        Show_Order_Picture();
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

void Dlg_BPlot::OnLButtonDown(UINT flags, CPoint point) {
    // The cursor doubles as the hit test: 0 means outside the band, and IDCR_ORDER_NEXT tells a
    // step forward from a step back.
    const UINT cursor = Cursor_Over_Picture(Picture_Rect(*this, IDC_BP0_ORDER), point);
    if (cursor != 0) {
        Show_Order_Cursor(cursor);
        Plot_Order = Step_Order(Plot_Order, cursor == IDCR_ORDER_NEXT, 9);
        Show_Order_Picture();
    }
    CAcUiDialog::OnLButtonDown(flags, point);
}

void Dlg_BPlot::OnLButtonUp(UINT flags, CPoint point) {
    Show_Order_Cursor(Cursor_Over_Picture(Picture_Rect(*this, IDC_BP0_ORDER), point));
    CAcUiDialog::OnLButtonUp(flags, point);
}

HBRUSH Dlg_BPlot::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    // Relies on the resource numbers: every control numbered from the printer group to the target
    // group gets red text, so a new control numbered in between would turn red too.
    if (id >= IDC_BP0_PRINTER_GROUP && id <= IDC_BP0_TARGET_GROUP)
        dc->SetTextColor(RGB(255, 0, 0));
    return brush;
}

void Dlg_BPlot::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (Area_Kind == kArea_By_Block && Job.Chosen_Blocks.IsEmpty()) {
        acedAlert(L"未选择图块 !");
        return;
    }
    if (Area_Kind == kArea_By_Layer && Job.Chosen_Layers.IsEmpty()) {
        acedAlert(L"未选择图层 !");
        return;
    }
    bool usable = false;
    bool media_known = false;
    CString device;
    CString media;
    Current_Device_And_Media(usable, media_known, device, media);
    // Set in advance so that both refusals below leave it true. It is cleared once paper and
    // printer have passed, so a refusal over the copies does not count as one for the device.
    Refused_For_Device = true;
    if (!media_known) {
        acedAlert(L"未选择纸张，请点击<打印设置>按钮设置 !");
        return;
    }
    // The device is classified only when it is usable. The test applies to PLT output as well: a
    // device that prints on paper is required either way.
    const Device_Use use = usable ? Device_Use_Of(device) : Device_Use::Unavailable;
    if (use != Device_Use::Paper) {
        CStringArray printers;
        Paper_Printers(printers);
        // This default text serves the case without a usable device; the two branches below
        // replace it when there is a device name to show.
        CString text(L"未选择打印机，请点击<打印设置>按钮设置 !");
        if (usable && use == Device_Use::Files_Only)
            text.Format(L"打印设备“%s”只能输出到文件，不能打印到纸张，请点击<打印设置>按钮选择打印机 !",
                        device.GetString());
        else if (usable)
            text.Format(L"打印设备“%s”无法使用，请点击<打印设置>按钮重新选择打印机 !", device.GetString());
        text += printers.IsEmpty() ? CString(L"\n\n没有可用的打印机。") : CString(L"\n\n可用的打印机：");
        for (int i = 0; i < printers.GetSize(); ++i)
            text += CString(L"\n  ") + printers[i];
        acedAlert(text.GetString());
        return;
    }
    Refused_For_Device = false;
    if (Copies < 1 && To_Plt == 0) {
        Refuse_Edit_Value(*this, IDC_BP0_COPIES, CString(L"打印份数不能小于 1 !"));
        return;
    }
    Job.Auto_Rotate = Auto_Rotate;
    // A copies value below 1 gets past the check above when PLT output is on, which is harmless
    // because 1 is stored instead.
    Job.Copies = To_Plt != 0 ? 1 : Copies;
    Job.Reading_Order = Plot_Order;
    Job.To_Plt_Files = To_Plt;
    Job.Object_Margin = Extension;
    EndDialog(IDOK);
}

void Run_Old_Batch_To_Paper() {
    // Has to stand before the dialog: while it lives, resources are looked up in this module,
    // where the dialog template is.
    CAcModuleResourceOverride resources;
    Dlg_BPlot dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    // A plain cancel returns quietly; only a refusal for the device marks the command as failed.
    if (dialog.DoModal() != IDOK) {
        if (dialog.Refused_For_Device)
            host::MarkCommandFailed();
        return;
    }
    Apply_Plot_Stamp_Setting();
    dialog.Job.Collect_Areas(dialog.Area_Kind);
    // The area kind is no member of the job, so it is passed along each time. A run that returns
    // false leaves the stored settings as they were.
    if (dialog.Job.Run())
        dialog.Job.Write_Settings(dialog.Area_Kind);
}
