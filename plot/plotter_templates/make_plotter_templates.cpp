// Writes the plotter configuration templates Zenkor.prt10 to Zenkor.prt15 into a folder: for each
// output kind (PDF, DWF, JPG, PNG, PLT, EPS) the configuration file of the plug-in's generated
// device as the plug-in's own writer makes it with the default settings. It names its media file
// and the host's newest driver of that kind by file name, so the host finds both in its own
// folders wherever the template is put back. The batches copy a template over the generated
// device a layout still names after a run.
// Usage: make_plotter_templates OUTPUT_FOLDER DRIVER_FOLDER

#include "host/os/path.h"
#include "host/os/safe_file.h"
#include "plot/plotter_config_files.h"
#include "shell/file_helper.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_plotter_templates OUTPUT_FOLDER DRIVER_FOLDER\n");
        return 2;
    }
    const CString folder = CString::FromUtf8(argv[1]);
    g_Driver_Folders = CString::FromUtf8(argv[2]);
    // The release the host reports (ACADVER "25.1s").
    g_Host_Version = 25.1;
    for (int kind = 0; kind <= 5; ++kind) {
        const CString driver = Find_Host_Driver(kind);
        if (driver.IsEmpty()) {
            std::fprintf(stderr, "no driver of output kind %d in %s\n", kind, argv[2]);
            return 1;
        }
        const std::string text =
            Pc3_Text(kind, Generated_Config_Base(kind) + CString(L".pmp"), host::os::FileNameOf(driver));
        CString name;
        name.Format(L"Zenkor.prt%d", 10 + kind);
        const std::string path = host::os::PathJoin(folder, name).ToUtf8();
        host::os::SafeWriteError error = host::os::SafeWriteError::None;
        if (!host::os::WriteFileSafely(path, text, &error)) {
            std::fprintf(stderr, "%s\n", host::os::SafeWriteMessage(error, path).c_str());
            return 1;
        }
    }
    return 0;
}
