#pragma once

#include "host/base/cstring.h"
#include "host/db/object.h"

#include <string>
#include <vector>

namespace host {
// Every stored field of a page setup, as the DXF groups of PLOTSETTINGS and LAYOUT carry them
// (group codes noted). The validator and the drawing reader and writer use it whole.
struct PlotSettingsData {
    std::wstring pageSetupName;              // 1
    std::wstring plotCfgName = L"None";      // 2: the device ("Z_PDF.pc3", a printer, "None")
    std::wstring canonicalMediaName;         // 4
    std::wstring plotViewName;               // 6
    std::wstring currentStyleSheet;          // 7: "monochrome.ctb"
    double marginLeft = 0, marginBottom = 0; // 40, 41: unprintable margins in mm
    double marginRight = 0, marginTop = 0;   // 42, 43
    double paperWidth = 0, paperHeight = 0;  // 44, 45: the medium in mm as offered (unrotated)
    double originX = 0, originY = 0;         // 46, 47: plot offset in mm
    double windowMinX = 0, windowMinY = 0;   // 48, 49
    double windowMaxX = 0, windowMaxY = 0;   // 140, 141
    double customNumerator = 1;              // 142: paper units of the custom scale
    double customDenominator = 1;            // 143: drawing units of the custom scale
    int paperUnits = 1;                      // 72: 0 inches, 1 millimetres, 2 pixels
    int rotation = 0;                        // 73: 0..3 quarter turns
    int plotType = 5;                        // 74: 0 display .. 4 window, 5 layout
    int stdScaleType = 0;                    // 75
    int shadePlot = 0;                       // 76
    double stdScale = 1;                     // 147: paper units per drawing unit of the standard scale
    // Group 70 flags.
    bool plotViewportBorders = false; // 1
    bool showPlotStyles = false;      // 2
    bool plotCentered = false;        // 4
    bool plotHidden = false;          // 8
    bool useStandardScale = false;    // 16
    bool plotPlotStyles = true;       // 32
    bool scaleLineweights = false;    // 64
    bool printLineweights = true;     // 128
    bool drawViewportsFirst = false;  // 512
    bool plotTransparency = false;    // no standard group; see the DXF notes of the plot engine

    int flags() const;
    void setFlags(int flags);
    bool operator==(const PlotSettingsData&) const = default;
};
} // namespace host

// The plot settings a layout carries: device, medium, style table, area, scale, offset and
// rotation. Devices, media and style tables are set through AcDbPlotSettingsValidator, which
// checks them; the flags below are set directly.
class AcDbPlotSettings : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbPlotSettings);
    enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
    // A fixed type: any int converts to it, so the validator's range check of a value from outside
    // the four rotations is well defined and kept.
    enum PlotRotation : int { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
    enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
    enum ShadePlotType { kAsDisplayed = 0, kWireframe = 1, kHidden = 2, kRendered = 3 };
    enum StdScaleType {
        kScaleToFit = 0,
        k1_1 = 16,
        k1_2 = 17,
        k1_4 = 18,
        k1_5 = 19,
        k1_8 = 20,
        k1_10 = 21,
        k1_16 = 22,
        k1_20 = 23,
        k1_30 = 24,
        k1_40 = 25,
        k1_50 = 26,
        k1_100 = 27,
        k2_1 = 28,
        k4_1 = 29,
        k8_1 = 30,
        k10_1 = 31,
        k100_1 = 32,
        k1000_1 = 33,
        k1and1_2in_1ft = 34
    };

    AcDbPlotSettings() = default;
    explicit AcDbPlotSettings(bool modelType) : mModelType(modelType) {}
    AcRxObject* clone() const override { return new AcDbPlotSettings(*this); }
    // Takes every page-setup field of another AcDbPlotSettings (a layout too) as it stands, the
    // device and medium unchecked: a page setup recorded from a layout goes back whole even when
    // its device is not on this machine. A copy that changes nothing leaves the object unmodified.
    // eWrongObjectType for anything else.
    Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

    bool modelType() const { return mModelType; }
    void setModelType(bool modelType);

    Acad::ErrorStatus getPlotSettingsName(const ACHAR*& name) const;
    Acad::ErrorStatus setPlotSettingsName(const ACHAR* name);
    Acad::ErrorStatus getPlotCfgName(const ACHAR*& name) const;
    Acad::ErrorStatus getCanonicalMediaName(const ACHAR*& name) const;
    Acad::ErrorStatus getCurrentStyleSheet(const ACHAR*& name) const;
    Acad::ErrorStatus getPlotViewName(const ACHAR*& name) const;
    // The medium's size in millimetres as the device offers it (not turned by the rotation).
    Acad::ErrorStatus getPlotPaperSize(double& width, double& height) const;
    // The unprintable margins in millimetres.
    Acad::ErrorStatus getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
    Acad::ErrorStatus getPlotOrigin(double& x, double& y) const;
    Acad::ErrorStatus getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
    // Paper units (numerator) per drawing units (denominator).
    Acad::ErrorStatus getCustomPrintScale(double& numerator, double& denominator) const;
    PlotPaperUnits plotPaperUnits() const;
    PlotRotation plotRotation() const;
    PlotType plotType() const;
    bool plotCentered() const { return mPlot.plotCentered; }
    bool useStandardScale() const { return mPlot.useStandardScale; }
    Acad::ErrorStatus getStdScaleType(StdScaleType& type) const;
    StdScaleType stdScaleType() const { return static_cast<StdScaleType>(mPlot.stdScaleType); }
    // Paper units per drawing unit of the standard scale (fit answers the value last stored).
    Acad::ErrorStatus getStdScale(double& scale) const;

    bool printLineweights() const { return mPlot.printLineweights; }
    void setPrintLineweights(bool value);
    bool plotPlotStyles() const { return mPlot.plotPlotStyles; }
    void setPlotPlotStyles(bool value);
    bool plotTransparency() const { return mPlot.plotTransparency; }
    void setPlotTransparency(bool value);
    bool showPlotStyles() const { return mPlot.showPlotStyles; }
    void setShowPlotStyles(bool value);
    bool scaleLineweights() const { return mPlot.scaleLineweights; }
    void setScaleLineweights(bool value);
    bool drawViewportsFirst() const { return mPlot.drawViewportsFirst; }
    void setDrawViewportsFirst(bool value);
    bool plotHidden() const { return mPlot.plotHidden; }
    void setPlotHidden(bool value);
    bool plotViewportBorders() const { return mPlot.plotViewportBorders; }
    void setPlotViewportBorders(bool value);
    ShadePlotType shadePlot() const { return static_cast<ShadePlotType>(mPlot.shadePlot); }
    Acad::ErrorStatus setShadePlot(ShadePlotType type);

    // Host hooks for the validator and the drawing reader and writer: every field at once.
    const host::PlotSettingsData& plotSettingsData() const { return mPlot; }
    void setPlotSettingsData(const host::PlotSettingsData& data);

private:
    bool mModelType = false;
    host::PlotSettingsData mPlot;
};

// A layout: a named tab with its block table record (the model space or a paper space).
class AcDbLayout : public AcDbPlotSettings {
public:
    ACRX_DECLARE_MEMBERS(AcDbLayout);
    AcDbLayout() = default;
    AcRxObject* clone() const override { return new AcDbLayout(*this); }

    Acad::ErrorStatus getLayoutName(const ACHAR*& name) const;
    Acad::ErrorStatus getLayoutName(CString& name) const;
    // Renames the layout and its entry in the layout dictionary; eDuplicateKey when the name is taken.
    Acad::ErrorStatus setLayoutName(const ACHAR* name);
    const std::wstring& layoutNameText() const { return mName; }
    // Model is 0; paper layouts count from 1.
    int getTabOrder() const { return mTabOrder; }
    void setTabOrder(int order);
    bool getTabSelected() const { return mTabSelected; }
    void setTabSelected(bool selected);
    AcDbObjectId getBlockTableRecordId() const { return mBlock; }
    Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId blockId);
    // Links this layout and the block both ways (the block's layout id is set too).
    Acad::ErrorStatus addToLayoutDict(AcDbDatabase* db, AcDbObjectId blockId);
    // The viewport entities of the layout's block, its overall viewport (host::OverallViewport)
    // first when it has one, then the others in drawing order.
    AcDbObjectIdArray getViewportArray() const;

private:
    std::wstring mName;
    AcDbObjectId mBlock;
    int mTabOrder = 0;
    bool mTabSelected = false;
};

// Makes layouts current, finds, creates, renames and deletes them. Calls without a database act
// on the working database. The current paper layout's block is named "*Paper_Space", the others
// "*Paper_Space0", "*Paper_Space1" ... in tab order; switching renames them and sets CTAB and TILEMODE.
class AcDbLayoutManager {
public:
    Acad::ErrorStatus setCurrentLayout(const ACHAR* name, AcDbDatabase* db = nullptr);
    Acad::ErrorStatus setCurrentLayoutId(AcDbObjectId layoutId);
    // The current layout's name ("Model" when TILEMODE is 1 and allowModel; with allowModel false
    // the current paper layout's name).
    Acad::ErrorStatus getActiveLayoutName(CString& name, bool allowModel, const AcDbDatabase* db = nullptr);
    AcDbObjectId getActiveLayoutBTRId(const AcDbDatabase* db = nullptr);
    AcDbObjectId getActiveLayoutId(bool allowModel = true, const AcDbDatabase* db = nullptr);
    AcDbObjectId findLayoutNamed(const ACHAR* name, const AcDbDatabase* db = nullptr);
    bool layoutExists(const ACHAR* name, const AcDbDatabase* db = nullptr) {
        return !findLayoutNamed(name, db).isNull();
    }
    // A new paper layout with a new paper-space block, tab order after the last one.
    Acad::ErrorStatus createLayout(const ACHAR* name, AcDbObjectId& layoutId, AcDbObjectId& blockId,
                                   AcDbDatabase* db = nullptr);
    // eDuplicateKey for a name in use, eInvalidInput for "Model" or an empty name.
    Acad::ErrorStatus renameLayout(const ACHAR* oldName, const ACHAR* newName, AcDbDatabase* db = nullptr);
    // Not the model layout nor the last paper layout (eInvalidInput); switches away when current.
    Acad::ErrorStatus deleteLayout(const ACHAR* name, AcDbDatabase* db = nullptr);
    int countLayouts(AcDbDatabase* db = nullptr);
};

AcDbLayoutManager* acdbLayoutManager();

namespace host {
// The layout's own viewport, its overall view of the paper: the viewport numbered 1; when none of
// its viewports carries a number (made in this session, or read without one), the first of them.
// Null when it has none: a layout written without it, whose viewports all float on the paper.
AcDbObjectId OverallViewport(const AcDbLayout& layout);
// The layouts of the layout dictionary in tab order (equal orders keep dictionary order).
std::vector<AcDbObjectId> LayoutsInTabOrder(AcDbDatabase& db);
} // namespace host
