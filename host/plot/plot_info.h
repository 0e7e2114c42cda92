#pragma once
// AcPlPlotInfo: what one plot or preview draws (a layout, and the settings to use instead of the
// layout's own), and AcPlPlotInfoValidator, which checks it against the plot devices and matches
// the medium.

#include "host/base/status.h"
#include "host/db/layout.h"

#include <memory>

class AcPlPlotInfo {
public:
    AcPlPlotInfo() = default;
    AcPlPlotInfo(const AcPlPlotInfo&) = delete;
    AcPlPlotInfo& operator=(const AcPlPlotInfo&) = delete;

    void setLayout(const AcDbObjectId& layoutId);
    AcDbObjectId layout() const { return mLayout; }
    // A copy of the settings is kept; null goes back to the layout's own. Either change drops
    // the validated settings.
    void setOverrideSettings(const AcDbPlotSettings* settings);
    const AcDbPlotSettings* overrideSettings() const { return mOverride.get(); }
    // The settings the validator accepted, with the medium it matched; null until validated.
    const AcDbPlotSettings* validatedSettings() const { return mValidated.get(); }
    bool isValidated() const { return mValidated != nullptr; }

private:
    friend class AcPlPlotInfoValidator;
    AcDbObjectId mLayout;
    std::unique_ptr<AcDbPlotSettings> mOverride;
    std::unique_ptr<AcDbPlotSettings> mValidated;
};

class AcPlPlotInfoValidator {
public:
    // What happens when the device does not offer the medium the settings name: refused, or the
    // device's medium closest in size is taken (every enabled policy matches the same way here).
    enum MatchingPolicy {
        kMatchDisabled = 1,
        kMatchEnabled = 2,
        kMatchEnabledCustom = 3,
        kMatchEnabledTmpCustom = 4
    };

    void setMediaMatchingPolicy(MatchingPolicy policy) { mPolicy = policy; }
    MatchingPolicy matchingPolicy() const { return mPolicy; }

    // eInvalidInput for a layout that cannot be opened, the device "None" or one that is not
    // found, or a medium the device does not offer while matching is disabled; the info is then
    // left unvalidated.
    Acad::ErrorStatus validate(AcPlPlotInfo& info);

private:
    MatchingPolicy mPolicy = kMatchDisabled;
};
