#include "host/plot/plot_settings_validator.h"

#include "host/base/cstring.h"
#include "host/plot/device_lookup.h"

#include <algorithm>
#include <cmath>

namespace {

using host::plot::PlotDeviceResult;

std::string Utf8(const ACHAR* text) {
    return CString(text).ToUtf8();
}

std::wstring Wide(const std::u16string& text) {
    return CString(text).GetString();
}

bool SameNoCase(const std::u16string& a, const ACHAR* b) {
    return CString(a).CompareNoCase(CString(b)) == 0;
}

// Applies a change to a copy of the stored settings and stores it whole.
template <class Change> Acad::ErrorStatus Update(AcDbPlotSettings* settings, Change change) {
    if (settings == nullptr)
        return Acad::eInvalidInput;
    host::PlotSettingsData data = settings->plotSettingsData();
    change(data);
    settings->setPlotSettingsData(data);
    return Acad::eOk;
}

PlotDeviceResult DeviceOf(const AcDbPlotSettings& settings) {
    return host::plot::FindPlotDevice(CString(settings.plotSettingsData().plotCfgName.c_str()).ToUtf8(),
                                      host::plot::CurrentPlotFolders());
}

void Publish(const std::vector<std::wstring>& from, AcArray<const ACHAR*>& to) {
    to.removeAll();
    for (const std::wstring& s : from)
        to.append(s.c_str());
}

bool Finite(std::initializer_list<double> values) {
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
}

} // namespace

void AcDbPlotSettingsValidator::refreshLists(AcDbPlotSettings*) {
    mListed.reset();
    mListedFor.clear();
    mCanonical.clear();
    mLocal.clear();
}

void AcDbPlotSettingsValidator::listMediaOf(AcDbPlotSettings* settings) {
    if (mListed && settings->plotSettingsData().plotCfgName == mListedFor)
        return;
    AcArray<const ACHAR*> ignored;
    canonicalMediaNameList(settings, ignored);
}

Acad::ErrorStatus AcDbPlotSettingsValidator::plotDeviceList(AcArray<const ACHAR*>& devices) {
    mDevices.clear();
    for (const std::string& name : host::plot::ListPlotDevices(host::plot::CurrentPlotFolders().configDirs))
        mDevices.push_back(CString::FromUtf8(name).GetString());
    Publish(mDevices, devices);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotCfgName(AcDbPlotSettings* settings,
                                                            const ACHAR* deviceName, const ACHAR* mediaName) {
    if (settings == nullptr || deviceName == nullptr)
        return Acad::eInvalidInput;
    const std::string name = Utf8(deviceName);
    if (host::plot::IsNoDevice(name)) {
        return Update(settings, [](host::PlotSettingsData& data) {
            data.plotCfgName = L"None";
            data.canonicalMediaName = L"none_user_media";
        });
    }
    PlotDeviceResult found = host::plot::FindPlotDevice(name, host::plot::CurrentPlotFolders());
    if (!found.device)
        return Acad::eInvalidInput;
    const host::plot::PlotDevice& device = *found.device;
    const std::wstring keep = settings->plotSettingsData().canonicalMediaName;
    const host::plot::Medium* medium = nullptr;
    if (mediaName != nullptr)
        medium = host::plot::FindMedium(device.media, CString(mediaName).Utf16());
    if (medium == nullptr)
        medium = host::plot::FindMedium(device.media, CString(keep.c_str()).Utf16());
    if (medium == nullptr)
        medium = &device.media.front();
    return Update(settings, [&](host::PlotSettingsData& data) {
        data.plotCfgName = CString::FromUtf8(device.name).GetString();
        host::plot::StoreMedium(data, *medium);
    });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::canonicalMediaNameList(AcDbPlotSettings* settings,
                                                                    AcArray<const ACHAR*>& media) {
    if (settings == nullptr)
        return Acad::eInvalidInput;
    // The lists are made again only for another device or a device read again: asking for the
    // local name of each medium in turn stays one pass over the media.
    PlotDeviceResult found = DeviceOf(*settings);
    if (!found.device || found.device != mListed) {
        mCanonical.clear();
        mLocal.clear();
        if (found.device) {
            for (const host::plot::Medium& m : found.device->media) {
                mCanonical.push_back(Wide(m.canonicalName));
                mLocal.push_back(Wide(m.localizedName));
            }
        }
        mListed = std::move(found.device);
    }
    mListedFor = settings->plotSettingsData().plotCfgName;
    Publish(mCanonical, media);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::getLocaleMediaName(AcDbPlotSettings* settings, int index,
                                                                const ACHAR*& localName) {
    if (settings == nullptr)
        return Acad::eInvalidInput;
    listMediaOf(settings);
    if (index < 0 || index >= static_cast<int>(mLocal.size()))
        return Acad::eInvalidIndex;
    localName = mLocal[static_cast<std::size_t>(index)].c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::getLocaleMediaName(AcDbPlotSettings* settings,
                                                                const ACHAR* canonicalName,
                                                                const ACHAR*& localName) {
    if (settings == nullptr || canonicalName == nullptr)
        return Acad::eInvalidInput;
    listMediaOf(settings);
    for (std::size_t i = 0; i < mCanonical.size(); ++i) {
        if (CString(mCanonical[i].c_str()).CompareNoCase(CString(canonicalName)) == 0) {
            localName = mLocal[i].c_str();
            return Acad::eOk;
        }
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCanonicalMediaName(AcDbPlotSettings* settings,
                                                                   const ACHAR* mediaName) {
    if (settings == nullptr || mediaName == nullptr)
        return Acad::eInvalidInput;
    PlotDeviceResult found = DeviceOf(*settings);
    if (!found.device)
        return Acad::eInvalidInput;
    const auto it = std::ranges::find_if(found.device->media, [&](const host::plot::Medium& m) {
        return SameNoCase(m.canonicalName, mediaName);
    });
    if (it == found.device->media.end())
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) { host::plot::StoreMedium(data, *it); });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::plotStyleSheetList(AcArray<const ACHAR*>& styles) {
    mStyles.clear();
    for (const std::string& folder : host::plot::CurrentPlotFolders().styleDirs) {
        std::vector<std::string> names = host::plot::ListFilesWithExtension({folder}, ".ctb");
        for (std::string& name : host::plot::ListFilesWithExtension({folder}, ".stb"))
            names.push_back(std::move(name));
        for (const std::string& name : names)
            mStyles.push_back(CString::FromUtf8(name).GetString());
    }
    Publish(mStyles, styles);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCurrentStyleSheet(AcDbPlotSettings* settings,
                                                                  const ACHAR* styleSheetName) {
    if (settings == nullptr || styleSheetName == nullptr)
        return Acad::eInvalidInput;
    std::wstring chosen;
    if (*styleSheetName != 0) {
        AcArray<const ACHAR*> ignored;
        plotStyleSheetList(ignored);
        const auto it = std::ranges::find_if(mStyles, [&](const std::wstring& s) {
            return CString(s.c_str()).CompareNoCase(CString(styleSheetName)) == 0;
        });
        if (it == mStyles.end())
            return Acad::eInvalidInput;
        chosen = *it;
    }
    return Update(settings, [&](host::PlotSettingsData& data) { data.currentStyleSheet = chosen; });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotWindowArea(AcDbPlotSettings* settings, double xmin,
                                                               double ymin, double xmax, double ymax) {
    if (!Finite({xmin, ymin, xmax, ymax}))
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) {
        data.windowMinX = xmin;
        data.windowMinY = ymin;
        data.windowMaxX = xmax;
        data.windowMaxY = ymax;
    });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotType(AcDbPlotSettings* settings,
                                                         AcDbPlotSettings::PlotType type) {
    if (type < AcDbPlotSettings::kDisplay || type > AcDbPlotSettings::kLayout)
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) { data.plotType = type; });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotCentered(AcDbPlotSettings* settings,
                                                             Adesk::Boolean centered) {
    return Update(settings, [&](host::PlotSettingsData& data) { data.plotCentered = centered; });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setUseStandardScale(AcDbPlotSettings* settings,
                                                                 Adesk::Boolean useStandard) {
    return Update(settings, [&](host::PlotSettingsData& data) { data.useStandardScale = useStandard; });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setStdScaleType(AcDbPlotSettings* settings,
                                                             AcDbPlotSettings::StdScaleType type) {
    const double value = host::plot::StandardScaleValue(type);
    if (type != AcDbPlotSettings::kScaleToFit && value <= 0)
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) {
        data.stdScaleType = type;
        if (value > 0)
            data.stdScale = value;
    });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCustomPrintScale(AcDbPlotSettings* settings, double numerator,
                                                                 double denominator) {
    if (!Finite({numerator, denominator}) || numerator <= 0 || denominator <= 0)
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) {
        data.customNumerator = numerator;
        data.customDenominator = denominator;
    });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotRotation(AcDbPlotSettings* settings,
                                                             AcDbPlotSettings::PlotRotation rotation) {
    if (rotation < AcDbPlotSettings::k0degrees || rotation > AcDbPlotSettings::k270degrees)
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) { data.rotation = rotation; });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotOrigin(AcDbPlotSettings* settings, double x, double y) {
    if (!Finite({x, y}))
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) {
        data.originX = x;
        data.originY = y;
    });
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotPaperUnits(AcDbPlotSettings* settings,
                                                               AcDbPlotSettings::PlotPaperUnits units) {
    if (units < AcDbPlotSettings::kInches || units > AcDbPlotSettings::kPixels)
        return Acad::eInvalidInput;
    return Update(settings, [&](host::PlotSettingsData& data) { data.paperUnits = units; });
}

namespace host::plot {

AcDbPlotSettingsValidator* PlotSettingsValidator() {
    static AcDbPlotSettingsValidator validator;
    return &validator;
}

double StandardScaleValue(AcDbPlotSettings::StdScaleType type) {
    struct Entry {
        AcDbPlotSettings::StdScaleType type;
        double value;
    };
    static constexpr Entry kScales[] = {
        {AcDbPlotSettings::k1_1, 1},         {AcDbPlotSettings::k1_2, 0.5},
        {AcDbPlotSettings::k1_4, 0.25},      {AcDbPlotSettings::k1_5, 0.2},
        {AcDbPlotSettings::k1_8, 0.125},     {AcDbPlotSettings::k1_10, 0.1},
        {AcDbPlotSettings::k1_16, 0.0625},   {AcDbPlotSettings::k1_20, 0.05},
        {AcDbPlotSettings::k1_30, 1.0 / 30}, {AcDbPlotSettings::k1_40, 0.025},
        {AcDbPlotSettings::k1_50, 0.02},     {AcDbPlotSettings::k1_100, 0.01},
        {AcDbPlotSettings::k2_1, 2},         {AcDbPlotSettings::k4_1, 4},
        {AcDbPlotSettings::k8_1, 8},         {AcDbPlotSettings::k10_1, 10},
        {AcDbPlotSettings::k100_1, 100},     {AcDbPlotSettings::k1000_1, 1000}};
    for (const Entry& e : kScales)
        if (e.type == type)
            return e.value;
    return 0;
}

} // namespace host::plot
