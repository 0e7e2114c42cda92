// Dialog 712 hands its batch over: the preview of single sheets (stepping from sheet to sheet), OK
// with its checks (DWG exported at once, other formats handed over to "Plot_Temp1" as one run),
// Cancel, and the progress of the run, shown here.
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "plot/batch_run.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/watch_flags.h"
#include "signs/sign_authorisation.h"
#include "ui/batch_hand_over.h"
#include "ui/dlg_bplot1.h"
#include "ui/sheet_preview.h"

// The controls are read first, so the preview uses what the dialog shows now. The preview gets two
// callbacks instead of a sheet: one fills in the sheet for a row number, which lets it step to
// other rows, and one redraws that row's marker.
void Dlg_BPlot1::Preview_Row(int row) {
    UpdateData(TRUE);
    Take_Controls();
    Preview_Batch_Rows(
        *this, 1, row, Options, m_Output.Style_Choice() - 1, Print_Signatures,
        [this](int at, Preview_Row_Sheet& sheet) {
            // Stepping past either end of the list asks for a row that does not exist. The answer
            // false tells the preview so.
            if (at < 0 || at >= Range_Set.Kept_Ranges.GetSize())
                return false;
            const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(at);
            sheet.Window = {range->Owner_Space,
                            range->Paper_Name,
                            range->Portrait,
                            AcGePoint3d(range->Min_X, range->Min_Y, 0),
                            AcGePoint3d(range->Max_X, range->Max_Y, 0),
                            range->Plot_Scale};
            sheet.Paper = Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name);
            return true;
        },
        [this](int at) { Range_Set.Kept_Ranges.GetAt(at)->Redraw_Marker(); });
}

// One entry per row, in row order. A name that is not in the paper set gives a null entry, so
// users of the result must test for it.
std::vector<const MyPaper*> Dlg_BPlot1::Row_Papers() const {
    std::vector<const MyPaper*> papers;
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i)
        papers.push_back(Find_Paper_By_Name(Range_Set.Papers, Range_Set.Kept_Ranges.GetAt(i)->Paper_Name));
    return papers;
}

void Dlg_BPlot1::OnOK() {
    // The batch handed over plots on: Enter does not hand it over twice.
    if (Plotted || !UpdateData(TRUE))
        return;
    // All questions come before Accept and Take_Controls, so a No leaves the dialog open and hands
    // nothing over. DWG skips them.
    const Plot_Format format = Format_Of(Format_Choice);
    if (format != Plot_Format::Dwg) {
        for (const MyPaper* paper : Row_Papers()) {
            if (paper == nullptr || !Paper_Too_Small(*paper))
                continue;
            if (Show_Message(CString(L"有纸张尺寸过小，小于 50 x 50 "
                                     L"mm。\n\n可能打印比例有误，或者选择的打印范围有误。\n\n是否继续 ?"),
                             CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            // One Yes answers for all small papers, so the user is asked at most once per OK.
            break;
        }
        if (format != Plot_Format::Dwf && Refuse_Too_Large_Papers(Row_Papers()))
            return;
        // The drawing is searched for signatures only when they are to be plotted.
        if (Print_Signatures != 0 && Drawing_Has_Unauthorised_Signature() &&
            Show_Message(CString(L"文件中存在未授权的签名 !\n\n未经授权的签名将无法打印，是否继续打印 ?"),
                         CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_Output.Accept();
    Take_Controls();
    if (format == Plot_Format::Dwg) {
        std::unique_ptr<Batch_Run> run = Generic_Batch_Run(Range_Set, Options);
        // The run reports back to this dialog, which must therefore exist until the run ends. It
        // is hidden afterwards, not destroyed.
        run->Progress = this;
        {
            Current_Document_Lock lock;
            // While the sheets are written, Esc and the close box ask to stop, as the abort button does.
            Plotted = true;
            Export_Run_To_Dwg(*run);
            Plotted = false;
            Write_Dwg_Plot_Setting(Options);
            Range_Set.Erase_All_Markers();
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
        }
        ShowWindow(SW_HIDE);
        return;
    }
    CString merge_target;
    // Cancelling the choice of the merge target leaves the dialog open, with its markers still in
    // the drawing.
    if (Merges_Pdf(Options) && !Ask_Merge_Target(Options, merge_target))
        return;
    {
        // The lock ends with this block, before the run is handed over. The plot state is not
        // restored here, unlike for DWG: the sheets are still to be plotted, and Close_After_Plot
        // does it afterwards.
        Current_Document_Lock lock;
        Save_Frame_Papers();
        Write_Dwg_Plot_Setting(Options);
        Range_Set.Erase_All_Markers();
    }
    std::unique_ptr<Batch_Run> run = Generic_Batch_Run(Range_Set, Options);
    run->Merge_Target = merge_target;
    run->Progress = this;
    // Stays true until Close_After_Plot when the batch was accepted. If it was refused, the false
    // lets OK be pressed again.
    Plotted = Hand_Over_Batch(std::move(run));
}

void Dlg_BPlot1::OnCancel() {
    // While the batch plots, Esc and the close box ask to stop it, as the abort button does.
    if (Plotted) {
        Abort_Requested = true;
        return;
    }
    // Cancel does not discard the settings: they are read from the controls and written to the
    // drawing, as with OK. Only the plotting is left out.
    UpdateData(TRUE);
    Take_Controls();
    Current_Document_Lock lock;
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    ShowWindow(SW_HIDE);
}

BOOL Dlg_BPlot1::PreTranslateMessage(MSG* message) {
    // While plotting, keys are offered to the batch first. TRUE marks the message as dealt with,
    // so the dialog does not see it.
    if (Plotted && Take_Key_While_Plotting(*this, *message, IDC_BP1_ABORT, *this))
        return TRUE;
    return CAcUiDialog::PreTranslateMessage(message);
}

// Only raises the flag; the running batch stops when it next looks at it.
void Dlg_BPlot1::OnAbort() {
    Abort_Requested = true;
}

void Dlg_BPlot1::Show_Progress(int low, int high) {
    m_Run_Panel.Show(low, high);
}

void Dlg_BPlot1::Step_Progress() {
    m_Run_Panel.Step();
}

// Apply_Format puts the controls back into the state their format asks for, without fitting papers
// again.
void Dlg_BPlot1::Hide_Progress() {
    m_Run_Panel.Hide();
    Apply_Format(false, false);
    m_Run_Panel.Delete_Waiting_Rows(*this);
}

void Dlg_BPlot1::Close_After_Plot() {
    // Plotted marks a batch that was handed over. Without it nothing is restored or hidden, so a
    // second call does no harm.
    if (!Plotted)
        return;
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    Plotted = false;
    ShowWindow(SW_HIDE);
}
