// Changing the view: a drawing's viewport set to a window, and zooms of the current view.

#include "shell/viewport_zoom.h"

#include "host/db/database.h"
#include "host/db/entities/viewport.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/view_tables.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/views.h"

#include <algorithm>

namespace {

bool Read_Var(const wchar_t* name, resbuf& value) {
    return acedGetVar(name, &value) == RTNORM;
}

// Gives 0.0 for a stored zero as well as for a variable that cannot be read or does not hold a
// real.
double Real_Var(const wchar_t* name) {
    resbuf value{};
    return Read_Var(name, value) && value.restype == RTREAL ? value.resval.rreal : 0.0;
}

short Int_Var(const wchar_t* name) {
    resbuf value{};
    return Read_Var(name, value) && value.restype == RTSHORT ? value.resval.rint : 0;
}

// A two-dimensional value gets z 0.0, and a variable that cannot be read or is not a point gives
// the origin.
AcGePoint3d Point_Var(const wchar_t* name) {
    resbuf value{};
    if (!Read_Var(name, value) || (value.restype != RTPOINT && value.restype != RT3DPOINT))
        return AcGePoint3d();
    return AcGePoint3d(value.resval.rpoint[0], value.resval.rpoint[1],
                       value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0);
}

// Width divided by height of the current viewport in pixels; 0 when unknown.
double Screen_Aspect() {
    const AcGePoint3d screen = Point_Var(L"screensize");
    return screen.x > 0.0 && screen.y > 0.0 ? screen.x / screen.y : 0.0;
}

// The codes are those of acedTrans: 0 is the world system, 1 the current UCS and 2 the display
// system of the current viewport. A displacement is turned as a direction, without the shift
// between the origins.
AcGePoint3d Convert(const AcGePoint3d& point, short from, short to, bool displacement) {
    resbuf from_rb{};
    from_rb.restype = RTSHORT;
    from_rb.resval.rint = from;
    resbuf to_rb{};
    to_rb.restype = RTSHORT;
    to_rb.resval.rint = to;
    ads_point in = {point.x, point.y, point.z};
    // Starting from the input means that a call that writes nothing gives the point back
    // unconverted.
    ads_point out = {point.x, point.y, point.z};
    acedTrans(in, &from_rb, &to_rb, displacement ? 1 : 0, out);
    return AcGePoint3d(out[0], out[1], out[2]);
}

} // namespace

void Set_View_To_Window(AcDbDatabase* db, double width, double height, double centre_x, double centre_y,
                        bool paper_space) {
    if (db == nullptr)
        return;
    const double aspect = Screen_Aspect();
    // Only the side that is too short grows, so the whole window stays visible. With an aspect of
    // 2, a window of 100 by 100 becomes 200 by 100, and one of 300 by 100 becomes 300 by 150. An
    // unknown aspect leaves the window as given.
    if (aspect > 0.0) {
        if (width < aspect * height)
            width = aspect * height;
        else
            height = width / aspect;
    }
    if (paper_space) {
        AcDbObjectIdArray viewports;
        if (db->getViewportArray(viewports, true) != Acad::eOk || viewports.isEmpty())
            return;
        // The list was asked for with the paper-space viewport included, and its first entry is
        // the one that is changed.
        AcDbObjectPointer<AcDbViewport> viewport(viewports[0], AcDb::kForWrite);
        if (viewport.openStatus() != Acad::eOk)
            return;
        // The viewport and the view inside it get the same height and centre, so one view unit
        // equals one paper unit and the coordinates agree.
        viewport->setHeight(height);
        viewport->setWidth(width);
        viewport->setCenterPoint(AcGePoint3d(centre_x, centre_y, 0.0));
        viewport->setViewHeight(height);
        viewport->setViewCenter(AcGePoint2d(centre_x, centre_y));
        return;
    }
    AcDbViewportTable* table = nullptr;
    if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbViewportTableRecord* record = nullptr;
    const Acad::ErrorStatus found = table->getAt(L"*ACTIVE", record, AcDb::kForWrite);
    // Closed before the result is tested, so that a failed lookup does not leave the table open.
    // The record stays open on its own.
    table->close();
    if (found != Acad::eOk)
        return;
    record->setViewDirection(AcGeVector3d::kZAxis);
    record->setCenterPoint(AcGePoint2d(centre_x, centre_y));
    record->setWidth(width);
    record->setHeight(height);
    // The record has to be closed before the viewports on the screen are rebuilt from the table,
    // which is done just for the working database.
    record->close();
    if (db == acdbHostApplicationServices()->workingDatabase())
        acedVportTableRecords2Vports();
}

void Zoom_To_Include_Extents(AcDbExtents& extents) {
    // VIEWCTR is in the current UCS, so the extents are compared, and must be given, in that
    // system too.
    const AcGePoint3d centre = Point_Var(L"VIEWCTR");
    const double height = Real_Var(L"VIEWSIZE");
    const double width = Screen_Aspect() * height;
    const AcGePoint3d view_min(centre.x - width / 2.0, centre.y - height / 2.0, 0.0);
    const AcGePoint3d view_max(centre.x + width / 2.0, centre.y + height / 2.0, 0.0);
    const AcGePoint3d low = extents.minPoint();
    const AcGePoint3d high = extents.maxPoint();
    // Extents that just touch the view's edge count as inside, and then they are not grown either.
    if (low.x >= view_min.x && low.y >= view_min.y && high.x <= view_max.x && high.y <= view_max.y)
        return;
    // One margin serves all four sides: extents of 400 by 200 get 200 / 40 = 5 and become 410 by
    // 210. Extents with no width or no height get no margin.
    const double margin = std::min(high.x - low.x, high.y - low.y) / 40.0;
    const AcGePoint3d grown_min(low.x - margin, low.y - margin, low.z);
    const AcGePoint3d grown_max(high.x + margin, high.y + margin, high.z);
    extents = AcDbExtents(grown_min, grown_max);
    // The union keeps all of the old view visible: with the view from x 0 to 100 and grown extents
    // from 80 to 205, the window runs from 0 to 205.
    Zoom_To_Window(AcGePoint3d(std::min(view_min.x, grown_min.x), std::min(view_min.y, grown_min.y), 0.0),
                   AcGePoint3d(std::max(view_max.x, grown_max.x), std::max(view_max.y, grown_max.y), 0.0));
}

// Builds a complete view record, because the whole record is applied at the end. The settings of
// the current view are copied in first, then the centre and size are overwritten with those of the
// window.
void Zoom_To_Window(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
    AcDbViewTableRecord view;
    const short mode = Int_Var(L"VIEWMODE");
    // VIEWMODE is a bit mask: 1 is perspective, 2 front clipping, 4 back clipping. Bit 16 means
    // that the front clip is not at the eye, hence the reversed test. A mode of 18 gives front
    // clipping away from the eye.
    view.setPerspectiveEnabled((mode & 1) != 0);
    view.setFrontClipEnabled((mode & 2) != 0);
    view.setBackClipEnabled((mode & 4) != 0);
    view.setFrontClipAtEye((mode & 16) == 0);
    const AcGePoint3d current_centre = Convert(Point_Var(L"VIEWCTR"), 1, 2, false);
    view.setCenterPoint(AcGePoint2d(current_centre.x, current_centre.y));
    view.setLensLength(Real_Var(L"LENSLENGTH"));
    view.setTarget(Convert(Point_Var(L"TARGET"), 1, 0, false));
    // Converted as a displacement, since the origin of the UCS must not be added to a direction.
    // The target above is a position and needs the full conversion.
    view.setViewDirection(Convert(Point_Var(L"VIEWDIR"), 1, 0, true).asVector());
    const double height = Real_Var(L"VIEWSIZE");
    view.setHeight(height);
    view.setWidth(Screen_Aspect() * height);
    view.setViewTwist(Real_Var(L"VIEWTWIST"));
    // TILEMODE 0 with CVPORT 1 means that paper space itself is current, not a model viewport on
    // the layout. That view gets clip distances of 0.
    if (Int_Var(L"TILEMODE") == 0 && Int_Var(L"CVPORT") == 1) {
        view.setIsPaperspaceView(true);
        view.setFrontClipDistance(0.0);
        view.setBackClipDistance(0.0);
    } else {
        view.setIsPaperspaceView(false);
        view.setFrontClipDistance(Real_Var(L"FRONTZ"));
        view.setBackClipDistance(Real_Var(L"BACKZ"));
    }
    // The record wants its centre in display coordinates, so the middle of the window is
    // converted. The sides are taken as they are, which fits a view that shows the UCS in plan.
    const AcGePoint3d middle((minimum.x + maximum.x) / 2.0, (minimum.y + maximum.y) / 2.0, 0.0);
    const AcGePoint3d centre = Convert(middle, 1, 2, false);
    view.setCenterPoint(AcGePoint2d(centre.x, centre.y));
    view.setWidth(maximum.x - minimum.x);
    view.setHeight(maximum.y - minimum.y);
    acedSetCurrentView(&view, nullptr);
    if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase())
        db->updateExt();
}
