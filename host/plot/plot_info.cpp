#include "host/plot/plot_info.h"

#include "host/db/open.h"
#include "host/plot/device_lookup.h"
#include "host/plot/plot_folders.h"

#include <cmath>
#include <limits>

namespace {

// The medium nearest in width and height to the stored paper size; the first on a tie, and the
// device's first medium when no size is stored.
const host::plot::Medium& ClosestMedium(const std::vector<host::plot::Medium>& media, double width,
                                        double height) {
    const host::plot::Medium* best = &media.front();
    if (width <= 0 || height <= 0)
        return *best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const host::plot::Medium& medium : media) {
        const double distance = std::abs(medium.width - width) + std::abs(medium.height - height);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &medium;
        }
    }
    return *best;
}

} // namespace

void AcPlPlotInfo::setLayout(const AcDbObjectId& layoutId) {
    mLayout = layoutId;
    mValidated.reset();
}

void AcPlPlotInfo::setOverrideSettings(const AcDbPlotSettings* settings) {
    mValidated.reset();
    if (settings == nullptr) {
        mOverride.reset();
        return;
    }
    mOverride = std::make_unique<AcDbPlotSettings>(settings->modelType());
    mOverride->setPlotSettingsData(settings->plotSettingsData());
}

Acad::ErrorStatus AcPlPlotInfoValidator::validate(AcPlPlotInfo& info) {
    info.mValidated.reset();
    AcDbLayout* layout = nullptr;
    if (info.mLayout.isNull() || acdbOpenObject(layout, info.mLayout, AcDb::kForRead) != Acad::eOk)
        return Acad::eInvalidInput;
    const bool model = layout->modelType();
    host::PlotSettingsData data =
        info.mOverride ? info.mOverride->plotSettingsData() : layout->plotSettingsData();
    layout->close();

    const std::string device = CString(data.plotCfgName.c_str()).ToUtf8();
    if (device.empty() || host::plot::IsNoDevice(device))
        return Acad::eInvalidInput;
    const host::plot::PlotDeviceResult found =
        host::plot::FindPlotDevice(device, host::plot::CurrentPlotFolders());
    if (!found.device)
        return Acad::eInvalidInput;
    const std::vector<host::plot::Medium>& media = found.device->media;
    if (const host::plot::Medium* offered =
            host::plot::FindMedium(media, CString(data.canonicalMediaName.c_str()).Utf16())) {
        host::plot::StoreMedium(data, *offered);
    } else {
        if (mPolicy == kMatchDisabled)
            return Acad::eInvalidInput;
        host::plot::StoreMedium(data, ClosestMedium(media, data.paperWidth, data.paperHeight));
    }
    info.mValidated = std::make_unique<AcDbPlotSettings>(model);
    info.mValidated->setPlotSettingsData(data);
    return Acad::eOk;
}
