/*
 * Opens the title-block library editor as a modal dialog, after returning to the world UCS and
 * reading the library; the sequence settings are copied before that read and restored after the
 * dialog, so neither step can change them.
 */
#include "app/library_commands.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "ranges/tk_library.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "ui/dlg_tk_define.h"

void Cmd_Title_Block_Library() {
    Reset_Ucs_Transform(g_Ucs_Transform);
    Restore_World_Ucs(g_Ucs_Transform);
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    // The editor never changes the sequence-number settings in memory, whatever the file holds.
    const TK_Sequence_Settings kept(g_TK_Library);
    g_TK_Library.Read_TK_Library(0);
    {
        CAcModuleResourceOverride resources;
        Dlg_TK_Define editor(CWnd::FromHandle(adsw_acadMainWnd()));
        editor.DoModal();
    }
    kept.Restore(g_TK_Library);
}
