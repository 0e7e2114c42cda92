/*
 * Keeps one view per document and layout, and derives from it the display and user coordinate
 * systems. Current picks the paper or model view by CVPORT, and most of the other methods start
 * from it. The UCS is not kept here but read from the working database. BindSysVars makes the view
 * variables read this live state, and the aced functions at the end reach it through the current
 * host's Views.
 */
#include "host/ed/views.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/view_tables.h"
#include "host/ed/editor_host.h"

#include <cmath>
#include <numbers>

namespace host {

namespace {

AcDbDatabase* WorkingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

// The view target of a database read on the side (working, but no document's): its active model
// viewport's while its model is current, the origin in a paper layout or without that record.
AcGePoint3d SideDatabaseTarget(AcDbDatabase& db) {
    AcGePoint3d target(0.0, 0.0, 0.0);
    AcDbViewportTable* table = nullptr;
    if (!db.tilemode() || db.getViewportTable(table, AcDb::kForRead) != Acad::eOk)
        return target;
    AcDbViewportTableRecord* active = nullptr;
    if (table->getAt(L"*Active", active, AcDb::kForRead) == Acad::eOk) {
        target = active->target();
        active->close();
    }
    table->close();
    return target;
}

// fmod keeps the sign of its argument, so a negative remainder is moved up one turn: -pi/2 becomes
// 3*pi/2.
double NormalAngle(double angle) {
    angle = std::fmod(angle, 2.0 * std::numbers::pi);
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

AcGePoint3d Apply(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    return m * p;
}

} // namespace

// A view is created at its first use and fitted to the screen only then, so later calls keep the
// size the view was given.
ViewState& Views::ViewOf(AcDbObjectId layout) {
    const AcApDocument* doc = m_host.documents().curDocument();
    auto [it, inserted] = m_views.try_emplace({doc, layout});
    if (inserted)
        FitToScreen(it->second);
    return it->second;
}

// The model view is stored under the null layout id, which is why Paper must not pass a null id to
// ViewOf.
ViewState& Views::Model() {
    return ViewOf(AcDbObjectId::kNull);
}

ViewState* Views::Paper() {
    const AcDbDatabase* db = WorkingDatabase();
    if (db == nullptr || db->tilemode())
        return nullptr;
    const AcDbObjectId layout = acdbLayoutManager()->getActiveLayoutId(false, db);
    return layout.isNull() ? nullptr : &ViewOf(layout);
}

// CVPORT 1 asks for the paper view, but the model view still answers when Paper has none, for
// instance while tilemode is on. Callers therefore need no null check.
ViewState& Views::Current() {
    const std::optional<SysVarValue> cvport = m_host.sysVars().Get(CString("CVPORT"));
    ViewState* paper = cvport && std::get<int>(*cvport) == 1 ? Paper() : nullptr;
    return paper != nullptr ? *paper : Model();
}

// The key starts with the document's address, so this drops its model view and its layouts' views
// together. Otherwise a document later created at the same address would inherit them.
void Views::Forget(const void* document) {
    std::erase_if(m_views, [document](const auto& entry) { return entry.first.first == document; });
}

void Views::FitToScreen(ViewState& view) const {
    const std::optional<SysVarValue> screen = m_host.sysVars().Get(CString("SCREENSIZE"));
    const AcGePoint3d size = screen ? std::get<AcGePoint3d>(*screen) : AcGePoint3d(1600.0, 900.0, 0.0);
    // Height is kept and width follows the screen: a height of 9 on a 1600 by 900 screen gives a
    // width of 16. A screen without height leaves the width alone and avoids dividing by zero.
    if (size.y > 0.0)
        view.width = view.height * size.x / size.y;
}

AcGeMatrix3d Views::UcsToWorld() const {
    AcGeMatrix3d m;
    const AcDbDatabase* db = WorkingDatabase();
    if (db == nullptr)
        return m;
    const AcGeVector3d x = db->ucsxdir();
    const AcGeVector3d y = db->ucsydir();
    // The z axis is not stored but computed from x and y, which makes the system right-handed.
    m.setCoordSystem(db->ucsorg(), x, y, x.crossProduct(y));
    return m;
}

AcGeMatrix3d Views::DcsToWorld() const {
    // Current may create the view on first use and so is not const, hence the cast.
    const ViewState& view = const_cast<Views*>(this)->Current();
    const AcGeVector3d dir = view.direction.isZeroLength() ? AcGeVector3d(0.0, 0.0, 1.0) : view.direction;
    // Read from right to left: undo the twist about z, tilt the plane to face the view direction,
    // then move it to the target. The display origin therefore lands on the target.
    return AcGeMatrix3d::translation(view.target.asVector()) * AcGeMatrix3d::planeToWorld(dir) *
           AcGeMatrix3d::rotation(-view.twist, AcGeVector3d(0.0, 0.0, 1.0));
}

bool Views::SetUcs(const AcGeMatrix3d& ucsToWorld) {
    AcDbDatabase* db = WorkingDatabase();
    if (db == nullptr)
        return false;
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ucsToWorld.getCoordSystem(origin, x, y, z);
    // The axes must be unit length, perpendicular and right-handed, so a scaled or mirrored matrix
    // is refused. The database is set last, after the tests have passed, and a refusal also leaves
    // the view unturned.
    if (!x.isUnitLength() || !y.isUnitLength() || !x.isPerpendicularTo(y) ||
        !x.crossProduct(y).isEqualTo(z) || db->setUcs(origin, x, y) != Acad::eOk)
        return false;
    const std::optional<SysVarValue> follow = m_host.sysVars().Get(CString("UCSFOLLOW"));
    if (follow && std::get<int>(*follow) != 0) {
        ViewState& view = Current();
        view.direction = z;
        const AcGeVector3d planeX = AcGeMatrix3d::planeToWorld(z) * AcGeVector3d(1.0, 0.0, 0.0);
        // The twist makes the screen's x axis run along the UCS x axis. For a UCS turned 90
        // degrees about world z, the angle is pi/2 and the twist 3*pi/2; DcsToWorld rotates by its
        // negative, which is the same quarter turn.
        view.twist = NormalAngle(-planeX.angleTo(x, z));
    }
    return true;
}

void Views::SetTopView() {
    ViewState& view = Current();
    // The centre must be taken to the world before direction, twist and target change, because
    // DcsToWorld reads all three. With the plain top view set below, display x and y are world x
    // and y, so the same spot stays in the middle.
    const AcGePoint3d center = Apply(DcsToWorld(), AcGePoint3d(view.center.x, view.center.y, 0.0));
    view.direction.set(0.0, 0.0, 1.0);
    view.twist = 0.0;
    view.target.set(0.0, 0.0, 0.0);
    view.center.set(center.x, center.y);
}

AcDbExtents Views::VisibleDcsBox() {
    const ViewState& view = Current();
    AcDbExtents box;
    // The huge z range keeps depth from excluding anything. A view centred at (210, 148.5), 528
    // wide and 297 high, spans x from -54 to 474 and y from 0 to 297.
    box.addPoint(AcGePoint3d(view.center.x - view.width / 2.0, view.center.y - view.height / 2.0, -1e20));
    box.addPoint(AcGePoint3d(view.center.x + view.width / 2.0, view.center.y + view.height / 2.0, 1e20));
    return box;
}

// Each variable is bound without a setter, so the table refuses to set it, even through
// SetInternal. The functions run at each read and several capture this object, which must
// therefore outlive any reading of them.
void Views::BindSysVars() {
    SysVars& vars = m_host.sysVars();
    const auto toUcs = [this]() { return UcsToWorld().inverse(); };
    vars.Bind(CString("VIEWCTR"), [this, toUcs]() -> SysVarValue {
        const ViewState& view = Current();
        // The centre is kept in display coordinates, so it goes to the world first and from there
        // into the UCS.
        return toUcs() * (DcsToWorld() * AcGePoint3d(view.center.x, view.center.y, 0.0));
    });
    vars.Bind(CString("VIEWSIZE"), [this]() -> SysVarValue { return Current().height; });
    vars.Bind(CString("VIEWTWIST"), [this]() -> SysVarValue { return Current().twist; });
    vars.Bind(CString("LENSLENGTH"), [this]() -> SysVarValue { return Current().lensLength; });
    vars.Bind(CString("VIEWDIR"), [this, toUcs]() -> SysVarValue {
        // Transformed as a vector, so the UCS origin has no influence. It is handed over as a
        // point because SysVarValue has no vector type.
        const AcGeVector3d dir = toUcs() * Current().direction;
        return AcGePoint3d(dir.x, dir.y, dir.z);
    });
    // A plot of a database read on the side takes the target from that database, not from the
    // view of the drawing open in the editor.
    vars.Bind(CString("TARGET"), [this, toUcs]() -> SysVarValue {
        const AcApDocument* doc = m_host.documents().curDocument();
        AcDbDatabase* working = WorkingDatabase();
        if (working != nullptr && (doc == nullptr || doc->database() != working))
            return toUcs() * SideDatabaseTarget(*working);
        return toUcs() * Current().target;
    });
    vars.Bind(CString("UCSXDIR"), []() -> SysVarValue {
        const AcDbDatabase* db = WorkingDatabase();
        const AcGeVector3d x = db != nullptr ? db->ucsxdir() : AcGeVector3d(1.0, 0.0, 0.0);
        return AcGePoint3d(x.x, x.y, x.z);
    });
    vars.Bind(CString("UCSYDIR"), []() -> SysVarValue {
        const AcDbDatabase* db = WorkingDatabase();
        const AcGeVector3d y = db != nullptr ? db->ucsydir() : AcGeVector3d(0.0, 1.0, 0.0);
        return AcGePoint3d(y.x, y.y, y.z);
    });
    // The origin counts as well as the axes: a UCS that is moved but not turned gives 0.
    vars.Bind(CString("WORLDUCS"),
              [this]() -> SysVarValue { return UcsToWorld().isEqualTo(AcGeMatrix3d()) ? 1 : 0; });
}

} // namespace host

namespace {

host::Views* CurrentViews() {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr ? &current->views() : nullptr;
}

// The matrix from a coordinate system given by resbuf to the world; false for an unknown code.
bool ToWorld(host::Views& views, const resbuf* rb, AcGeMatrix3d& m) {
    if (rb == nullptr || (rb->restype != RTSHORT && rb->restype != RTLONG))
        return false;
    const int code = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
    // 0 is the world, 1 the UCS and 2 the display of the current view. Another code, such as 3,
    // makes acedTrans fail.
    switch (code) {
    case 0:
        m.setToIdentity();
        return true;
    case 1:
        m = views.UcsToWorld();
        return true;
    case 2:
        m = views.DcsToWorld();
        return true;
    default:
        return false;
    }
}

} // namespace

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
    host::Views* views = CurrentViews();
    AcGeMatrix3d fromWorld;
    AcGeMatrix3d toWorld;
    if (views == nullptr || pt == nullptr || result == nullptr || !ToWorld(*views, from, fromWorld) ||
        !ToWorld(*views, to, toWorld))
        return RTERROR;
    // Goes through the world: first out of the source system, then into the target one.
    const AcGeMatrix3d m = toWorld.inverse() * fromWorld;
    double out[3];
    // A displacement ignores the origins. From a UCS with world axes and origin (10, 0, 0), (1, 0,
    // 0) becomes (11, 0, 0) in the world as a point but stays (1, 0, 0) as a displacement.
    if (disp != 0) {
        const AcGeVector3d v = m * AcGeVector3d(pt[0], pt[1], pt[2]);
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
    } else {
        const AcGePoint3d p = m * AcGePoint3d(pt[0], pt[1], pt[2]);
        out[0] = p.x, out[1] = p.y, out[2] = p.z;
    }
    // Written only after the computation is finished, so pt and result may be the same array; on
    // RTERROR the result is left untouched.
    for (int i = 0; i < 3; ++i)
        result[i] = out[i];
    return RTNORM;
}

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat) {
    host::Views* views = CurrentViews();
    if (views == nullptr)
        return Acad::eNoDocument;
    mat = views->UcsToWorld();
    return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat) {
    host::Views* views = CurrentViews();
    if (views == nullptr)
        return Acad::eNoDocument;
    return views->SetUcs(mat) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, void*) {
    host::Views* views = CurrentViews();
    if (views == nullptr)
        return Acad::eNoDocument;
    // Tested before the view is touched, so a refused record changes nothing. The sizes are
    // divided by further down, and the direction is normalised, so none of them may be zero.
    if (pVwRec == nullptr || !(pVwRec->height() > 0.0) || !(pVwRec->width() > 0.0) ||
        pVwRec->viewDirection().isZeroLength())
        return Acad::eInvalidInput;
    // A paper-space view belongs to the paper space of the current layout, a model view to the
    // model viewport.
    host::ViewState* target = pVwRec->isPaperspaceView() ? views->Paper() : &views->Model();
    if (target == nullptr)
        return Acad::eNotInPaperspace;
    host::ViewState& view = *target;
    view.center = pVwRec->centerPoint();
    view.height = pVwRec->height();
    view.width = pVwRec->width();
    view.target = pVwRec->target();
    view.direction = pVwRec->viewDirection().normal();
    view.twist = pVwRec->viewTwist();
    view.lensLength = pVwRec->lensLength();
    view.frontClip = pVwRec->frontClipDistance();
    view.backClip = pVwRec->backClipDistance();
    view.perspective = pVwRec->perspectiveEnabled();
    // The screen keeps its shape: the larger of the two sizes decides.
    const double ratio = view.width / view.height;
    // FitToScreen overwrites the width, so it works on a copy that serves only to find the
    // screen's proportions.
    host::ViewState fitted = view;
    views->FitToScreen(fitted);
    const double screenRatio = fitted.width / fitted.height;
    // One size grows so that the whole requested area stays visible. On a 16:9 screen, a 400 by
    // 100 view becomes 400 by 225, and a 90 by 90 view becomes 160 by 90.
    if (ratio > screenRatio)
        view.height = view.width / screenRatio;
    else
        view.width = view.height * screenRatio;
    return Acad::eOk;
}

Acad::ErrorStatus acedVportTableRecords2Vports() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return Acad::eNoDatabase;
    AcDbViewportTable* table = nullptr;
    if (const Acad::ErrorStatus es = db->getViewportTable(table); es != Acad::eOk)
        return es;
    AcDbViewportTableRecord* record = nullptr;
    const Acad::ErrorStatus es = table->getAt(L"*ACTIVE", record, AcDb::kForRead);
    // The table is closed on success and failure alike; the record stays open on its own until its
    // values are copied.
    table->close();
    if (es != Acad::eOk)
        return es;
    AcDbViewTableRecord view;
    view.setCenterPoint(record->centerPoint());
    view.setHeight(record->height());
    view.setWidth(record->width());
    view.setTarget(record->target());
    view.setViewDirection(record->viewDirection());
    view.setViewTwist(record->viewTwist());
    view.setLensLength(record->lensLength());
    record->close();
    // Going through acedSetCurrentView gives the viewport's values the same checks and the same
    // fitting to the screen as a view set directly.
    return acedSetCurrentView(&view, nullptr);
}
