#pragma once
// AcPlPlotConfigManager and AcPlPlotConfig: a plot device's configuration as the plot API describes
// it. This host tells whether a device can put its pages on paper: only the system's printers can
// (their pages go to the printer's queue, or to HPGL/2 files when asked); a plotter configuration
// (.pc3) always writes a file here, as this host has no printer port.

#include "host/base/adesk.h"
#include "host/base/cstring.h"

#include <memory>

class AcPlPlotConfig {
public:
    enum PlotToFileCapability { kNoPlotToFile = 0, kPlotToFileAllowed = 1, kMustPlotToFile = 2 };

    const ACHAR* deviceName() const { return m_name.GetString(); }
    PlotToFileCapability plotToFileCapability() const { return m_capability; }

private:
    friend class AcPlPlotConfigManager;
    CString m_name;
    PlotToFileCapability m_capability = kMustPlotToFile;
};

class AcPlPlotConfigManager {
public:
    // Makes the named device (a .pc3 file name or a printer, ASCII case not counting) the current
    // configuration; false, and `config` null, for "None", an unknown or a damaged device.
    bool setCurrentConfig(AcPlPlotConfig*& config, const ACHAR* deviceName);

private:
    std::unique_ptr<AcPlPlotConfig> m_current;
};

AcPlPlotConfigManager* acplPlotConfigManagerPtr();
