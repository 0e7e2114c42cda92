/*
 * Previews batch sheets one after another. Preview_Batch_Sheet prepares the plot settings, sets
 * the shared flags and the host's background colour around the preview call, and resets the flags
 * afterwards. Preview_Batch_Rows calls it once per sheet and learns from g_Preview_Dialog_Kind and
 * g_Preview_Next_Row, which are set elsewhere during the preview, whether to go on to another row.
 */
#include "ui/sheet_preview.h"

#include "host/ed/profile.h"
#include "host/gui/cwnd.h"
#include "host/gui/window_messages.h"
#include "plot/plot_settings_context.h"
#include "ranges/paper.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"
#include "ui/batch_hand_over.h"

namespace {

constexpr const wchar_t* Background_Name = L"Plot preview background";

} // namespace

void Preview_Batch_Sheet(const Preview_Sheet_Window& sheet, const Dwg_Plot_Setting& options, int style_index,
                         int print_signatures, int dialog_kind, int row) {
    // A null space leaves the current layout active.
    if (!sheet.Space.isNull())
        Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
    Plot_Settings_Context context;
    context.Set_Device(Pc3_File_Name(options.Output_Format));
    context.Set_Media(sheet.Paper_Name, sheet.Portrait);
    context.Set_Style_By_Index(style_index);
    context.Set_Window(sheet.Min_Corner, sheet.Max_Corner, sheet.Plot_Scale);
    context.Reset_Rotation();
    g_Show_Signatures = print_signatures;
    g_Plot_Running = 1;
    const bool background = Format_Has_Background(options.Format());
    wchar_t saved[100] = {};
    // True only when a background is about to be set and the old one was read, so there is a value
    // to put back.
    const bool saved_read = background && acedGetEnv(Background_Name, saved, 100) == RTNORM;
    if (background) {
        CString colour;
        // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
        colour.Format(L"%d", options.Background_Red + 256 * options.Background_Green +
                                 65536 * options.Background_Blue);
        acedSetEnv(Background_Name, colour.GetString());
    }
    context.Preview(dialog_kind, row);
    if (saved_read)
        acedSetEnv(Background_Name, saved);
    g_Show_Signatures = 1;
    g_Plot_Running = 0;
}

void Preview_Batch_Rows(CWnd& dialog, int dialog_kind, int row, const Dwg_Plot_Setting& options,
                        int style_index, int print_signatures,
                        const std::function<bool(int row, Preview_Row_Sheet& sheet)>& row_at,
                        const std::function<void(int row)>& shown) {
    for (int next = row; next >= 0;) {
        const int current = next;
        // Without a new step request from the preview, next stays -1 and the loop ends.
        next = -1;
        Preview_Row_Sheet sheet;
        // A row that is missing or refused ends the whole walk; it is not skipped.
        if (!row_at(current, sheet) || Refuse_Too_Large_Preview(sheet.Paper))
            break;
        {
            // The lock and the layout's plot settings are held for this sheet only.
            Current_Document_Lock lock;
            dialog.ShowWindow(SW_HIDE);
            Preview_Batch_Sheet(sheet.Window, options, style_index, print_signatures, dialog_kind, current);
            shown(current);
        }
        // A request counts only if it was made for this kind of dialog and names another row. At
        // row 3, a request for 4 goes on, while 3 again ends the loop.
        if (g_Preview_Dialog_Kind == dialog_kind && g_Preview_Next_Row >= 0 && g_Preview_Next_Row != current)
            next = g_Preview_Next_Row;
    }
    // Cleared so that a leftover request cannot steer the next preview.
    g_Preview_Dialog_Kind = 0;
    g_Preview_Next_Row = -1;
    dialog.ShowWindow(SW_SHOW);
}
