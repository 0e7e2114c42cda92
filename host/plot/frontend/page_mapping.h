#pragma once
// Where a plot window lands on the page: the window, turned by the plot rotation, either fitted
// into the printable rectangle or drawn at a given scale, centred in the printable rectangle or
// placed at an offset from its lower-left corner.

#include "host/plot/backends/page.h"

namespace host::plot {

struct PlotWindow {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

struct PrintableArea {
    double llx = 0, lly = 0, urx = 0, ury = 0; // page millimetres
};

struct PlacementRequest {
    PlotWindow window;
    PrintableArea printable;
    int quarterTurns = 0; // counter-clockwise turns of the drawing on the page, 0..3
    double mmPerUnit = 0; // the scale; 0 or less fits the window into the printable area
    bool centered = true; // else the window's turned lower-left corner goes to the offset
    double offsetX = 0;   // millimetres from the printable area's lower-left corner
    double offsetY = 0;
};

// Maps plot coordinates (the window's plane) to page millimetres.
class PageMapping {
public:
    PageMapping() = default;
    // Empty optional-like result: valid() is false for an empty window or printable area.
    static PageMapping Place(const PlacementRequest& request);

    bool valid() const { return mValid; }
    double mmPerUnit() const { return mScale; }
    int quarterTurns() const { return mTurns; }
    PagePoint map(double x, double y) const;
    // The page angle of a direction given by its angle in plot coordinates.
    double mapAngle(double angle) const;

private:
    bool mValid = false;
    double mScale = 1;
    int mTurns = 0;
    double mCenterX = 0, mCenterY = 0; // the window's centre
    PagePoint mTarget;                 // where that centre lands
};

} // namespace host::plot
