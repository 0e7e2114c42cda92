#include "host/plot/plot_config_manager.h"

#include "host/plot/device_lookup.h"
#include "host/plot/plot_folders.h"

bool AcPlPlotConfigManager::setCurrentConfig(AcPlPlotConfig*& config, const ACHAR* deviceName) {
    config = nullptr;
    m_current.reset();
    if (deviceName == nullptr)
        return false;
    const std::string name = CString(deviceName).ToUtf8();
    const host::plot::PlotDeviceResult found =
        host::plot::FindPlotDevice(name, host::plot::CurrentPlotFolders());
    if (!found.device)
        return false;
    m_current = std::make_unique<AcPlPlotConfig>();
    m_current->m_name = CString(deviceName);
    m_current->m_capability =
        found.device->printer ? AcPlPlotConfig::kPlotToFileAllowed : AcPlPlotConfig::kMustPlotToFile;
    config = m_current.get();
    return true;
}

AcPlPlotConfigManager* acplPlotConfigManagerPtr() {
    static AcPlPlotConfigManager manager;
    return &manager;
}
