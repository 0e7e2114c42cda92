/*
 * Lets the user choose a frame, analyses it and runs the loop that inserts it. The steps share
 * g_Insert_Frame_State: the chooser stores either a library file's path or the picked entities
 * there, and the later calls must follow in this order. After the loop a repeat of the command is
 * queued; a run that finds g_Insert_Frame_Requeued set only clears that repeat and ends.
 */
#include "app/insert_frame_command.h"

#include "host/ed/command_line.h"
#include "shell/bplot_config.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_files.h"
#include "tklib/insert_frame_loops.h"
#include "tklib/insert_frame_state.h"
#include "ui/dlg_options.h"
#include "ui/dlg_put_tk_setting.h"

namespace {

// The chooser's rows: the settings, a frame from the drawing, then the frame files.
enum Chooser_Row { kRow_Settings = 0, kRow_From_Drawing = 1, kRow_First_File = 2 };

// Asks for the frame until one is chosen (the settings row opens the settings and asks again).
// False when the user cancelled or selected nothing.
bool Choose_Frame(Insert_Frame_State& state) {
    for (;;) {
        // The list is read again on every pass, so a library folder changed while the settings
        // were open shows at the next asking.
        Frame_File_List files;
        List_Frame_Files(g_BPlot_Config.Frame_Library_Folder, files);
        CStringArray rows;
        rows.Add(CString(L"图  框  设  置"));
        rows.Add(CString(L"当前图中选图框"));
        for (INT_PTR i = 0; i < files.GetSize(); ++i)
            rows.Add(files[i]->Shown_Name());
        const int chosen = Choose_From_Popup(CString(L"选 择 图 框"), rows, 0, 200, -1);
        // Two fixed rows come before the files, so row 2 is files[0]. The path has to be taken
        // before Clear_Frame_Files clears the list.
        if (chosen >= kRow_First_File && chosen - kRow_First_File < files.GetSize())
            state.Library_File = files[chosen - kRow_First_File]->Path;
        Clear_Frame_Files(files);
        if (chosen < 0)
            return false;
        if (chosen == kRow_Settings) {
            Run_Frame_Insert_Settings();
            continue;
        }
        if (chosen == kRow_From_Drawing)
            return Toolkit_Selection::Select_Entities(CString(L"\n选择图框："), state.Picked_Ids, false,
                                                      false);
        return !state.Library_File.IsEmpty();
    }
}

} // namespace

void Cmd_Insert_Frame() {
    if (g_Insert_Frame_Requeued) {
        Clear_Insert_Frame_Repeat();
        return;
    }
    Insert_Frame_State& state = g_Insert_Frame_State;
    state.Reset();
    Align_View_To_Ucs(g_Ucs_Transform, false);
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    if (!Choose_Frame(state))
        return;
    if (!Analyse_Frame()) {
        acutPrintf(L"\n未能获得图框的线框信息，退出 !");
        // Drops the chosen path or picked entities, so that a frame that could not be analysed
        // does not stay in the shared state.
        state.Reset();
        return;
    }
    Run_Insert_Frame_Loop();
    Queue_Insert_Frame_Repeat(state.Attribute_Blocks);
}
