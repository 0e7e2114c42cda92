/*
 * Brings the plug-in's global objects to life when the host loads it and takes them down at
 * unload. Load reads the configuration and the libraries first, then hooks commands, menu, monitor
 * and reactors into the host. Unload closes the windows and ends the batch before it saves the
 * configuration, then removes the hooks and, last, the custom classes.
 */
#include "app/plugin_load.h"

#include "app/command_table.h"
#include "app/menu.h"
#include "app/reactors.h"
#include "host/ed/command_line.h"
#include "plot/batch_run.h"
#include "ranges/marker_entities.h"
#include "ranges/tk_library.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"
#include "signs/stamp_library.h"
#include "tklib/frame_preview_entity.h"
#include "tklib/insert_frame_state.h"
#include "ui/batch_windows.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot2.h"
#include "ui/dlg_bplot3.h"

namespace {

// The custom entity classes, in the order they are registered and removed.
using Class_Descriptor = AcRxClass* (*)();
// Removal walks this list, while registration names the classes one by one, so a new class has to
// be entered in both places.
constexpr Class_Descriptor Custom_Classes[] = {
    &Temp_PlotRec::desc,  &Temp_PlotRec2::desc, &Sign_Base::desc,
    &ZK_Sign_Class::desc, &Temp_Sign::desc,     &My_PLine::desc,
};

void Register_Custom_Classes() {
    Temp_PlotRec::rxInit();
    Temp_PlotRec2::rxInit();
    Sign_Base::rxInit();
    ZK_Sign_Class::rxInit();
    Temp_Sign::rxInit();
    My_PLine::rxInit();
}

void Unregister_Custom_Classes() {
    for (const Class_Descriptor desc : Custom_Classes) {
        AcRxClass* registered = desc();
        if (registered != nullptr && registered->isRegistered())
            deleteAcRxClass(registered);
    }
}

template <class Window> void Destroy_Window(Window*& window) {
    if (window == nullptr)
        return;
    // The window is destroyed while its C++ object still exists to receive the closing messages;
    // the global is then nulled, so a second call does nothing.
    window->DestroyWindow();
    delete window;
    window = nullptr;
}

} // namespace

CString Load_Banner() {
    return CString(
        L"\n******* Z-批打印软件已成功加载，若Z-批打印菜单未显示，可输入zenkor命令调出菜单 *******");
}

void Load_Plugin() {
    g_File_Helper.Read_Host_Environment();
    Load_BPlot_Config(g_BPlot_Config);
    g_TK_Library.Read_TK_Library(0);
    // The sign and stamp library paths come from the configuration, so it has to be loaded before
    // these two reads.
    g_Sign_Library.Read(g_BPlot_Config.Sign_Library_Path, false);
    g_Stamp_Library.Read(g_BPlot_Config.Stamp_Library_Path, false);
    Register_Commands();
    Ensure_Menu(false);
    Attach_Point_Monitor();
    if (g_Editor_Reactor == nullptr) {
        if (AcEditor* editor = Host_Editor()) {
            g_Editor_Reactor = new MyAcEditorReactor;
            editor->addReactor(g_Editor_Reactor);
        }
    }
    Register_Key_Watcher();
    if (g_Doc_Reactors == nullptr) {
        g_Doc_Reactors = new Doc_Reactor_Set;
        // The document reactor reports only later events, so the drawing that is already current
        // gets its database reactor by hand.
        if (acDocManager != nullptr)
            g_Doc_Reactors->Attach_Db_Reactor(acDocManager->curDocument());
    }
    Register_Custom_Classes();
    g_Db_Toolkit.Set_Int_Sysvar(CString(L"FILEDIA"), 1);
    acutPrintf(L"%s", Load_Banner());
}

void Unload_Plugin() {
    Destroy_Window(g_Dlg_BPlot1);
    Destroy_Window(g_Dlg_BPlot2);
    Destroy_Window(g_Dlg_BPlot3);
    // A run still waiting for its retry goes with its page files.
    End_Batch();
    Destroy_Window(g_Progress_Window);
    Save_BPlot_Config(g_BPlot_Config, false);
    g_TK_Library.Refresh_TK_Library_File();
    Remove_Commands();
    Clear_Insert_Frame_Repeat();
    g_Insert_Frame_State.Reset();
    Detach_Point_Monitor();
    if (g_Editor_Reactor != nullptr) {
        if (AcEditor* editor = Host_Editor())
            editor->removeReactor(g_Editor_Reactor);
        delete g_Editor_Reactor;
        g_Editor_Reactor = nullptr;
    }
    Remove_Key_Watcher();
    if (g_Doc_Reactors != nullptr) {
        g_Doc_Reactors->Detach_All_Reactors();
        delete g_Doc_Reactors;
        g_Doc_Reactors = nullptr;
    }
    // The database reactors test erased objects against Temp_PlotRec::desc(), so the classes go
    // after them.
    Unregister_Custom_Classes();
}
