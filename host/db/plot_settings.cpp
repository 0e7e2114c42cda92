// AcDbPlotSettings: the stored page setup of a layout.
#include "host/db/layout.h"

namespace host {

namespace {
// Ties one bit of the flags number to its bool through a pointer to member, so that flags() and
// setFlags() work from the same table and cannot drift apart.
struct FlagBit {
    int bit;
    bool PlotSettingsData::*field;
};
// These nine entries are the whole mapping. 256 has no entry, so setFlags() ignores it and flags()
// does not return it; plotTransparency is not carried by the number either. A field added here is
// handled in both directions.
constexpr FlagBit kFlagBits[] = {
    {1, &PlotSettingsData::plotViewportBorders}, {2, &PlotSettingsData::showPlotStyles},
    {4, &PlotSettingsData::plotCentered},        {8, &PlotSettingsData::plotHidden},
    {16, &PlotSettingsData::useStandardScale},   {32, &PlotSettingsData::plotPlotStyles},
    {64, &PlotSettingsData::scaleLineweights},   {128, &PlotSettingsData::printLineweights},
    {512, &PlotSettingsData::drawViewportsFirst}};
} // namespace

// With only plotCentered and printLineweights set, the result is 4 | 128 = 132.
int PlotSettingsData::flags() const {
    int flags = 0;
    for (const FlagBit& f : kFlagBits)
        if (this->*f.field)
            flags |= f.bit;
    return flags;
}

// Writes each field of the table, so a clear bit turns its field off: 132 sets plotCentered and
// printLineweights and makes the other seven false.
void PlotSettingsData::setFlags(int flags) {
    for (const FlagBit& f : kFlagBits)
        this->*f.field = (flags & f.bit) != 0;
}

} // namespace host

namespace {
// Hands out a pointer into the stored string, not a copy. The caller must not free it, and it
// holds only until that string changes or its owner goes away; text needed longer has to be
// copied.
Acad::ErrorStatus Answer(const ACHAR*& out, const std::wstring& value) {
    out = value.c_str();
    return Acad::eOk;
}
} // namespace

Acad::ErrorStatus AcDbPlotSettings::getPlotSettingsName(const ACHAR*& name) const {
    return Answer(name, mPlot.pageSetupName);
}

Acad::ErrorStatus AcDbPlotSettings::setPlotSettingsName(const ACHAR* name) {
    // Null is refused before anything is touched, since a wide string cannot be assigned from a
    // null pointer.
    if (name == nullptr)
        return Acad::eInvalidInput;
    // Comes before the assignment, here and in the other setters, so that write access is settled
    // while mPlot still holds its old value.
    assertWriteEnabled();
    mPlot.pageSetupName = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::getPlotCfgName(const ACHAR*& name) const {
    return Answer(name, mPlot.plotCfgName);
}

Acad::ErrorStatus AcDbPlotSettings::getCanonicalMediaName(const ACHAR*& name) const {
    return Answer(name, mPlot.canonicalMediaName);
}

Acad::ErrorStatus AcDbPlotSettings::getCurrentStyleSheet(const ACHAR*& name) const {
    return Answer(name, mPlot.currentStyleSheet);
}

Acad::ErrorStatus AcDbPlotSettings::getPlotViewName(const ACHAR*& name) const {
    return Answer(name, mPlot.plotViewName);
}

// Width and height go out as stored; the rotation that plotRotation() reports is not applied to
// them.
Acad::ErrorStatus AcDbPlotSettings::getPlotPaperSize(double& width, double& height) const {
    width = mPlot.paperWidth;
    height = mPlot.paperHeight;
    return Acad::eOk;
}

// The order is left, bottom, right, top. All four are doubles, so swapped arguments still compile.
Acad::ErrorStatus AcDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right,
                                                        double& top) const {
    left = mPlot.marginLeft;
    bottom = mPlot.marginBottom;
    right = mPlot.marginRight;
    top = mPlot.marginTop;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::getPlotOrigin(double& x, double& y) const {
    x = mPlot.originX;
    y = mPlot.originY;
    return Acad::eOk;
}

// Both minimums come before both maximums, as a lower corner and an upper corner.
Acad::ErrorStatus AcDbPlotSettings::getPlotWindowArea(double& xmin, double& ymin, double& xmax,
                                                      double& ymax) const {
    xmin = mPlot.windowMinX;
    ymin = mPlot.windowMinY;
    xmax = mPlot.windowMaxX;
    ymax = mPlot.windowMaxY;
    return Acad::eOk;
}

// The two parts go out undivided, so a caller that wants the ratio has to deal with a zero
// denominator itself.
Acad::ErrorStatus AcDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const {
    numerator = mPlot.customNumerator;
    denominator = mPlot.customDenominator;
    return Acad::eOk;
}

// The stored number becomes the enumerator of the same value, so what is kept in mPlot has to
// follow the enum's numbering; plotRotation() and plotType() rely on the same rule.
AcDbPlotSettings::PlotPaperUnits AcDbPlotSettings::plotPaperUnits() const {
    return static_cast<PlotPaperUnits>(mPlot.paperUnits);
}

AcDbPlotSettings::PlotRotation AcDbPlotSettings::plotRotation() const {
    return static_cast<PlotRotation>(mPlot.rotation);
}

AcDbPlotSettings::PlotType AcDbPlotSettings::plotType() const {
    return static_cast<PlotType>(mPlot.plotType);
}

Acad::ErrorStatus AcDbPlotSettings::getStdScaleType(StdScaleType& type) const {
    type = stdScaleType();
    return Acad::eOk;
}

// Gives the stored scale number, while getStdScaleType() gives the enumerator from stdScaleType().
Acad::ErrorStatus AcDbPlotSettings::getStdScale(double& scale) const {
    scale = mPlot.stdScale;
    return Acad::eOk;
}

void AcDbPlotSettings::setPrintLineweights(bool value) {
    assertWriteEnabled();
    mPlot.printLineweights = value;
}

void AcDbPlotSettings::setPlotPlotStyles(bool value) {
    assertWriteEnabled();
    mPlot.plotPlotStyles = value;
}

void AcDbPlotSettings::setPlotTransparency(bool value) {
    assertWriteEnabled();
    mPlot.plotTransparency = value;
}

void AcDbPlotSettings::setShowPlotStyles(bool value) {
    assertWriteEnabled();
    mPlot.showPlotStyles = value;
}

void AcDbPlotSettings::setScaleLineweights(bool value) {
    assertWriteEnabled();
    mPlot.scaleLineweights = value;
}

void AcDbPlotSettings::setDrawViewportsFirst(bool value) {
    assertWriteEnabled();
    mPlot.drawViewportsFirst = value;
}

void AcDbPlotSettings::setPlotHidden(bool value) {
    assertWriteEnabled();
    mPlot.plotHidden = value;
}

void AcDbPlotSettings::setPlotViewportBorders(bool value) {
    assertWriteEnabled();
    mPlot.plotViewportBorders = value;
}

Acad::ErrorStatus AcDbPlotSettings::setShadePlot(ShadePlotType type) {
    // Both ends of the range are allowed. A number cast from outside it is refused before
    // assertWriteEnabled, which leaves the object as it was.
    if (type < kAsDisplayed || type > kRendered)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPlot.shadePlot = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettings::copyFrom(const AcRxObject* other) {
    const AcDbPlotSettings* settings = AcDbPlotSettings::cast(other);
    if (settings == nullptr)
        return Acad::eWrongObjectType;
    // Equal settings return eOk without asking for write access, so copying a page setup onto an
    // identical one is no change.
    if (settings->mPlot != mPlot) {
        assertWriteEnabled();
        mPlot = settings->mPlot;
    }
    return Acad::eOk;
}

// Replaces all the settings in one step and, unlike copyFrom(), asks for write access even when
// the data is equal.
void AcDbPlotSettings::setPlotSettingsData(const host::PlotSettingsData& data) {
    assertWriteEnabled();
    mPlot = data;
}
