#pragma once
// AcDbPlotSettingsValidator: sets the checked fields of a layout's plot settings (device, medium,
// style table, area, scale, rotation). Devices, media and style tables are looked up in the plot
// folders at every call that sets or lists them (a device is read again when its files changed),
// so files rewritten between calls are seen at once; a medium's local name by index answers from
// the list last made for the device. A refused call answers an error status and changes nothing.

#include "host/base/acarray.h"
#include "host/base/status.h"
#include "host/db/layout.h"

#include <memory>
#include <string>
#include <vector>

namespace host::plot {
struct PlotDevice;
}

class AcDbPlotSettingsValidator {
public:
    // Drops the media lists made before: the next call makes them again from the device's files.
    void refreshLists(AcDbPlotSettings* settings);

    // "None", then the plotter configurations of the configuration folders. The strings stay
    // valid until the next call of this validator that answers a list.
    Acad::ErrorStatus plotDeviceList(AcArray<const ACHAR*>& devices);
    // ASCII case not counting; "None" is always accepted. The medium is kept when the new device
    // offers it (or `mediaName` when given and offered), else the device's first medium.
    // eInvalidInput for an unknown device, a damaged configuration or a null argument.
    Acad::ErrorStatus setPlotCfgName(AcDbPlotSettings* settings, const ACHAR* deviceName,
                                     const ACHAR* mediaName = nullptr);
    // The canonical names of the current device's media in file order.
    Acad::ErrorStatus canonicalMediaNameList(AcDbPlotSettings* settings, AcArray<const ACHAR*>& media);
    // The local name of a medium of the current device, by its index in the list
    // canonicalMediaNameList gave for that device (made again when the device is another one), or
    // by its canonical name.
    Acad::ErrorStatus getLocaleMediaName(AcDbPlotSettings* settings, int index, const ACHAR*& localName);
    Acad::ErrorStatus getLocaleMediaName(AcDbPlotSettings* settings, const ACHAR* canonicalName,
                                         const ACHAR*& localName);
    // Only a medium the device offers (ASCII case not counting); eInvalidInput otherwise.
    Acad::ErrorStatus setCanonicalMediaName(AcDbPlotSettings* settings, const ACHAR* mediaName);
    // The .ctb and .stb files of the style folders in folder order, repeated names kept.
    Acad::ErrorStatus plotStyleSheetList(AcArray<const ACHAR*>& styles);
    // A listed table (ASCII case not counting), or an empty name for none; eInvalidInput otherwise.
    Acad::ErrorStatus setCurrentStyleSheet(AcDbPlotSettings* settings, const ACHAR* styleSheetName);

    // Stored as given; eInvalidInput for values that are not finite.
    Acad::ErrorStatus setPlotWindowArea(AcDbPlotSettings* settings, double xmin, double ymin, double xmax,
                                        double ymax);
    Acad::ErrorStatus setPlotType(AcDbPlotSettings* settings, AcDbPlotSettings::PlotType type);
    Acad::ErrorStatus setPlotCentered(AcDbPlotSettings* settings, Adesk::Boolean centered);
    Acad::ErrorStatus setUseStandardScale(AcDbPlotSettings* settings, Adesk::Boolean useStandard);
    Acad::ErrorStatus setStdScaleType(AcDbPlotSettings* settings, AcDbPlotSettings::StdScaleType type);
    // Paper units per drawing units; both positive and finite.
    Acad::ErrorStatus setCustomPrintScale(AcDbPlotSettings* settings, double numerator, double denominator);
    Acad::ErrorStatus setPlotRotation(AcDbPlotSettings* settings, AcDbPlotSettings::PlotRotation rotation);
    Acad::ErrorStatus setPlotOrigin(AcDbPlotSettings* settings, double x, double y);
    Acad::ErrorStatus setPlotPaperUnits(AcDbPlotSettings* settings, AcDbPlotSettings::PlotPaperUnits units);

private:
    // Makes the media lists for the settings' device unless they were made for it last.
    void listMediaOf(AcDbPlotSettings* settings);

    std::vector<std::wstring> mDevices;
    std::vector<std::wstring> mCanonical;
    std::vector<std::wstring> mLocal;
    std::vector<std::wstring> mStyles;
    // The device whose media mCanonical and mLocal list (devices are kept while their files stay
    // as they were, so the same device means the same media).
    std::shared_ptr<const host::plot::PlotDevice> mListed;
    // The device name of the settings the lists were made for.
    std::wstring mListedFor;
};

namespace host::plot {
// The host's one validator (the platform reaches it through the host application services).
AcDbPlotSettingsValidator* PlotSettingsValidator();
// The paper-units-per-drawing-unit value of a standard scale; 0 for scale to fit or an unknown type.
double StandardScaleValue(AcDbPlotSettings::StdScaleType type);
} // namespace host::plot
