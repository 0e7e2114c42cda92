#include "plot/saved_layout_plot_config.h"

#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "plot/plot_settings_context.h"
#include "plot/plotter_config_files.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"

Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

void Saved_Layout_Plot_Config::Record_Current() {
    Device.Empty();
    Canonical_Media.Empty();
    Current_Document_Lock lock;
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    if (manager == nullptr)
        return;
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, manager->getActiveLayoutId(true), AcDb::kForRead) != Acad::eOk)
        return;
    const ACHAR* text = nullptr;
    if (layout->getPlotCfgName(text) == Acad::eOk && text != nullptr)
        Device = CString(text);
    text = nullptr;
    if (layout->getCanonicalMediaName(text) == Acad::eOk && text != nullptr)
        Canonical_Media = CString(text);
    layout->close();
}

void Restore_Plot_State(Saved_Layout_Plot_Config& saved) {
    if (saved.Pc3_Folder.GetLength() < 2)
        return;
    {
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        if (!saved.Device.IsEmpty() && context.Set_Device(saved.Device)) {
            if (!saved.Canonical_Media.IsEmpty())
                context.Set_Canonical_Media(saved.Canonical_Media);
        } else if (!context.Set_Device(CString(L"None"))) {
            context.Set_Device(CString(L"无"));
        }
        saved.Device.Empty();
        saved.Canonical_Media.Empty();
    }
    // Exactly the files this system generated: one configuration and one media file per kind.
    for (int kind = 0; kind <= 5; ++kind) {
        const CString base = Generated_Config_Base(kind);
        g_File_Helper.Delete_File(host::os::PathJoin(saved.Pmp_Folder, base + CString(L".pmp")));
        g_File_Helper.Delete_File(host::os::PathJoin(saved.Pc3_Folder, base + CString(L".pc3")));
    }
    saved.Pc3_Path.MakeUpper();
    static const wchar_t* const Templates[] = {L"Zenkor.prt10", L"Zenkor.prt11", L"Zenkor.prt12",
                                               L"Zenkor.prt13", L"Zenkor.prt14", L"Zenkor.prt15"};
    for (int kind = 0; kind <= 5; ++kind) {
        const CString name = Generated_Config_Base(kind) + CString(L".PC3");
        if (saved.Pc3_Path.Find(name) > 0) {
            // The stored path is upper case now; the file goes back under its own spelling.
            const CString target =
                host::os::PathJoin(saved.Pc3_Folder, Generated_Config_Base(kind) + CString(L".pc3"));
            CopyFile(host::os::PathJoin(g_Plugin_Folder, CString(Templates[kind])).GetString(),
                     target.GetString(), TRUE);
            break;
        }
    }
}
