#include "host/plot/plot_folders.h"

#include "host/ed/editor_host.h"
#include "host/plot/devices/device_list.h"

namespace host::plot {

namespace {
std::vector<std::string> FolderValue(host::EditorHost& editor, const char* name) {
    const std::optional<CString> value = editor.profile().Get(CString(name));
    if (!value)
        return {};
    return SplitFolderList(editor.profile().Expand(*value).ToUtf8());
}
} // namespace

PlotFolders CurrentPlotFolders() {
    PlotFolders folders;
    host::EditorHost* editor = host::EditorHost::Current();
    if (editor == nullptr)
        return folders;
    folders.configDirs = FolderValue(*editor, "PrinterConfigDir");
    folders.descDirs = FolderValue(*editor, "PrinterDescDir");
    folders.styleDirs = FolderValue(*editor, "PrinterStyleSheetDir");
    folders.driverDirs = FolderValue(*editor, "ACADDRV");
    return folders;
}

} // namespace host::plot
