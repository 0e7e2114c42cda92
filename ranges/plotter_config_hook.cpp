/*
 * Holds one process-wide writer and forwards configuration requests to it; the function-local
 * static is built on first use, so a writer can be installed even during static initialization.
 */
#include "ranges/plotter_config_hook.h"

#include "host/ed/command_line.h"

#include <utility>

namespace {

Plotter_Config_Writer& Installed_Writer() {
    static Plotter_Config_Writer writer;
    return writer;
}

} // namespace

void Set_Plotter_Config_Writer(Plotter_Config_Writer writer) {
    Installed_Writer() = std::move(writer);
}

bool Write_Plotter_Config(int output_kind, const Paper_List& papers, bool set_device) {
    const Plotter_Config_Writer& writer = Installed_Writer();
    if (!writer) {
        acutPrintf(CString(L"\n无法生成打印机配置文件。"));
        return false;
    }
    return writer(output_kind, papers, set_device);
}
