#pragma once
// The current UCS and the current view of each document, the coordinate systems they define, and the
// platform calls over them (acedTrans, acedGetCurrentUCS/acedSetCurrentUCS, acedSetCurrentView).
//
// The UCS lives in the drawing (UCSORG, UCSXDIR, UCSYDIR of the database). The view is kept per
// document: target and direction in world coordinates, centre and size in the display coordinate
// system (DCS), twist. DCS: origin at the target, z along the view direction, x the plane's x axis
// of the direction turned clockwise by the twist. VIEWCTR, VIEWSIZE, VIEWDIR, TARGET, VIEWTWIST,
// UCSXDIR, UCSYDIR and WORLDUCS read these values, so they always agree. Each paper layout has a view
// of its own paper space besides the model view.

#include "host/db/object_id.h"
#include "host/db/resbuf.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"

#include <map>

class AcDbViewTableRecord;
class AcDbDatabase;

namespace host {

class EditorHost;

struct ViewState {
    AcGePoint2d center{210.0, 148.5}; // DCS
    double height = 297.0;
    double width = 528.0;
    AcGePoint3d target;
    AcGeVector3d direction{0.0, 0.0, 1.0};
    double twist = 0.0;
    double lensLength = 50.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    bool perspective = false;
};

class Views {
public:
    explicit Views(EditorHost& host) : m_host(host) {}

    // The current viewport's view of the current document (a default one while no document is
    // open): the paper-space view of the current layout while its paper space is active (TILEMODE 0,
    // CVPORT 1), else the model view.
    ViewState& Current();
    // The model view, and the paper-space view of the current layout (null while the model is the
    // current layout).
    ViewState& Model();
    ViewState* Paper();
    void Forget(const void* document);

    // UCS to world, from the working drawing (identity without one).
    AcGeMatrix3d UcsToWorld() const;
    AcGeMatrix3d DcsToWorld() const;
    // Sets the UCS of the working drawing; with UCSFOLLOW 1 the view becomes its plan view.
    bool SetUcs(const AcGeMatrix3d& ucsToWorld);
    // The world top view, twist 0, same centre and size.
    void SetTopView();
    // The part of the drawing the view shows, as a rectangle in DCS (x and y of the box).
    AcDbExtents VisibleDcsBox();
    // Makes the height/width ratio the screen's (SCREENSIZE) for a record given with both.
    void FitToScreen(ViewState& view) const;

private:
    void BindSysVars();
    friend class EditorHost;

    ViewState& ViewOf(AcDbObjectId layout);

    EditorHost& m_host;
    // Keyed by document and, for paper-space views, by layout (null for the model view).
    std::map<std::pair<const void*, AcDbObjectId>, ViewState> m_views;
};

} // namespace host

// Converts a point (or a displacement when disp is non-zero) between coordinate systems given as
// RTSHORT resbufs: 0 world, 1 current UCS, 2 display. RTNORM, or RTERROR for another code.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);
// UCS to world of the working drawing.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat);
// eInvalidInput unless the matrix has orthonormal, right-handed axes.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat);
// Makes the record the current view (centre in DCS, width, height, target, direction, twist, lens,
// clipping); eInvalidInput for a null record or a size that is not positive.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, void* pVP);
// Applies the working drawing's "*ACTIVE" viewport record to the current view.
Acad::ErrorStatus acedVportTableRecords2Vports();
