/*
 * Draws numbered range markers and a table grid as custom database entities, and gives the rest of
 * the program calls to make, change, redraw and erase the markers by id. Registration comes first:
 * Create_Marker refuses until the marker class is known to the host. A marker keeps its corners as
 * given and converts to world coordinates only while drawing or reporting its extents, so the
 * layout arithmetic runs in the marker's own axes. Drawing goes from the border to the number,
 * then to digits, bars and filled polygons, each step passing a centre and a scale down.
 */
#include "ranges/marker_entities.h"

#include "host/db/gi.h"
#include "host/db/open.h"
#include "host/ed/command_line.h"
#include "host/ed/views.h"
#include "shell/custom_classes.h"
#include "shell/db_toolkit.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

Adesk::UInt8 g_Marker_Erase_Notify = 1;

namespace {

constexpr const wchar_t* Application_Name = L"\"ZK_Soft_RudavUriz\"";

// Registers a marker class. A name that already belongs to another class object leaves this class
// unregistered and says so, instead of ending the host: the markers are then not made.
AcRxClass* Register_Marker_Class(AcRxClass* cached, const wchar_t* name, AcRxPseudoConstructor factory) {
    // A repeated call finds the class made earlier, equal to the cached one, and returns it
    // silently. With a foreign class under the name and nothing cached, the result is null, which
    // is what Marker_Class_Ready tests for.
    AcRxClass* registered = host::FindRxClass(name);
    if (registered != nullptr) {
        if (registered != cached)
            acutPrintf(CString(L"\n类 %s 已被其他程序注册，范围标记不可用。"), name);
        return cached;
    }
    AcRxClass* made =
        newAcRxClass(name, L"AcDbEntity", Custom_Class_Dwg_Version, Custom_Class_Maintenance_Version,
                     Custom_Class_Proxy_Flags, factory, name, Application_Name);
    return made != nullptr ? made : cached;
}

// The kinds of bar of a seven-segment digit: offset of the centre and size, in a 100 x 200 cell.
struct Bar {
    double dx, dy, w, h;
};
// The position in this table is the bar kind used by Digit_Bars, so the order must not change.
// With y upwards: 0 is the middle bar, 1 and 2 the lower and upper left, 3 and 4 the upper and
// lower right, 5 the bottom, 6 the top, and 7, 8 and 9 the full-height bars at left, centre and
// right.
constexpr Bar Bars[] = {
    {0, 0, 80, 10},   {-35, -42.5, 10, 95}, {-35, 42.5, 10, 95}, {35, 42.5, 10, 95}, {35, -42.5, 10, 95},
    {0, -85, 80, 10}, {0, 85, 80, 10},      {-35, 0, 10, 180},   {0, 0, 10, 180},    {35, 0, 10, 180},
};

const std::vector<int>& Digit_Bars(int digit) {
    // Indexed by the digit itself. A full-height bar replaces two half bars where both would be
    // lit: 4 is upper left, middle and full right, and 1 is the centre bar alone.
    static const std::vector<int> bars[] = {
        {7, 9, 6, 5},    {8},    {6, 3, 0, 1, 5}, {6, 0, 5, 9},    {2, 0, 9}, {6, 2, 0, 4, 5},
        {7, 6, 0, 4, 5}, {6, 9}, {7, 9, 6, 0, 5}, {9, 6, 2, 0, 5},
    };
    // A value outside 0 to 9 is drawn as a zero instead of reading past the table.
    return digit >= 0 && digit <= 9 ? bars[digit] : bars[0];
}

// Takes world coordinates and converts nothing, unlike Draw_Polygon, so a caller with UCS points
// must convert them first.
void Draw_Two_Point_Line(AcGiWorldDraw* wd, const AcGePoint3d& from, const AcGePoint3d& to) {
    const AcGePoint3d points[2] = {from, to};
    wd->geometry().polyline(2, points);
}

} // namespace

// Registration with the plug-in's custom class values, by hand rather than through the shared
// macro, so that a name clash leaves the markers unavailable instead of ending the host.
AcRxClass* Temp_PlotRec::gpDesc = nullptr;
AcRxClass* Temp_PlotRec::desc() {
    return gpDesc;
}
AcRxClass* Temp_PlotRec::isA() const {
    return Temp_PlotRec::desc();
}
AcRxObject* Temp_PlotRec::pseudoConstructor() {
    return new Temp_PlotRec();
}
void Temp_PlotRec::rxInit() {
    // Passing the present descriptor in and storing the result back lets this run more than once
    // without losing the class.
    gpDesc = Register_Marker_Class(gpDesc, L"Temp_PlotRec", &Temp_PlotRec::pseudoConstructor);
}
void Temp_PlotRec::rxInit(AppNameChangeFuncPtr) {
    rxInit();
}

AcRxClass* Temp_PlotRec2::gpDesc = nullptr;
AcRxClass* Temp_PlotRec2::desc() {
    return gpDesc;
}
AcRxClass* Temp_PlotRec2::isA() const {
    return Temp_PlotRec2::desc();
}
AcRxObject* Temp_PlotRec2::pseudoConstructor() {
    return new Temp_PlotRec2();
}
void Temp_PlotRec2::rxInit() {
    gpDesc = Register_Marker_Class(gpDesc, L"Temp_PlotRec2", &Temp_PlotRec2::pseudoConstructor);
}
void Temp_PlotRec2::rxInit(AppNameChangeFuncPtr) {
    rxInit();
}

bool Marker_Class_Ready() {
    return Temp_PlotRec::desc() != nullptr && Temp_PlotRec::desc()->isRegistered();
}

// Only x and y of the corners are kept; the marker lies at height zero of its coordinate system.
// The corners may come in either order, since drawing sorts them.
Temp_PlotRec::Temp_PlotRec(int number, const AcGePoint3d& first, const AcGePoint3d& second, int state,
                           bool in_ucs, const AcGeMatrix3d& world_to_ucs)
    : m_number(number), m_x1(first.x), m_y1(first.y), m_x2(second.x), m_y2(second.y), m_state(state),
      m_in_ucs(in_ucs), m_transform(world_to_ucs) {}

// Markers file nothing of their own: a saved drawing keeps none of them.
Acad::ErrorStatus Temp_PlotRec::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    return AcDbEntity::dwgInFields(filer);
}

Acad::ErrorStatus Temp_PlotRec::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    return AcDbEntity::dwgOutFields(filer);
}

Acad::ErrorStatus Temp_PlotRec::subErase(bool erasing) {
    return AcDbEntity::subErase(erasing);
}

void Temp_PlotRec::Set_Number_And_State(int number, int state) {
    const bool number_changes = number >= 0 && number != m_number;
    const bool state_changes = state >= 0 && state != m_state;
    // Leaving before the write assertion keeps an unchanged marker from being recorded as
    // modified.
    if (!number_changes && !state_changes)
        return;
    // Must come before the members change, because it records the state for undo as well as
    // marking the entity modified.
    assertWriteEnabled();
    if (number_changes)
        m_number = number;
    if (state_changes)
        m_state = state;
}

void Temp_PlotRec::Point_To_World(AcGePoint3d& point) const {
    if (!m_in_ucs)
        return;
    // Code 1 is the current UCS and code 0 the world system. The zero passed as the fourth
    // argument makes this a point and not a displacement, so the UCS origin counts too. If the
    // conversion fails, the point keeps its old value.
    resbuf from{};
    from.restype = RTSHORT;
    from.resval.rint = 1;
    resbuf to{};
    to.restype = RTSHORT;
    to.resval.rint = 0;
    ads_point in = {point.x, point.y, point.z};
    ads_point out = {0.0, 0.0, 0.0};
    if (acedTrans(in, &from, &to, 0, out) == RTNORM)
        point.set(out[0], out[1], out[2]);
}

Acad::ErrorStatus Temp_PlotRec::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    // All four corners are needed because the UCS may be rotated. For a square from 0,0 to 10,10
    // turned by 45 degrees, those two corners both land at x = 0 and would give a box without
    // width; the other two widen it to about -7.07 and 7.07.
    for (AcGePoint3d corner : {AcGePoint3d(m_x1, m_y1, 0), AcGePoint3d(m_x2, m_y1, 0),
                               AcGePoint3d(m_x2, m_y2, 0), AcGePoint3d(m_x1, m_y2, 0)}) {
        Point_To_World(corner);
        extents.addPoint(corner);
    }
    return Acad::eOk;
}

void Temp_PlotRec::Points_To_World(AcGePoint3dArray& points) const {
    for (int i = 0; i < points.length(); ++i)
        Point_To_World(points[i]);
}

// The array is taken by value, so the conversion works on a copy. Points must arrive unconverted,
// or the UCS would be applied twice.
void Temp_PlotRec::Draw_Polygon(AcGiWorldDraw* wd, AcGePoint3dArray points) const {
    Points_To_World(points);
    wd->geometry().polygon(static_cast<Adesk::UInt32>(points.length()), points.asArrayPtr());
}

// The corners are laid out before conversion, so the box turns with the UCS. The first point is
// repeated to close the outline.
void Temp_PlotRec::Draw_Box(AcGiWorldDraw* wd, const AcGePoint3d& centre, double width, double height) const {
    AcGePoint3dArray points;
    points.append(AcGePoint3d(centre.x - width / 2, centre.y - height / 2, 0));
    points.append(AcGePoint3d(centre.x - width / 2, centre.y + height / 2, 0));
    points.append(AcGePoint3d(centre.x + width / 2, centre.y + height / 2, 0));
    points.append(AcGePoint3d(centre.x + width / 2, centre.y - height / 2, 0));
    points.append(AcGePoint3d(centre.x - width / 2, centre.y - height / 2, 0));
    Draw_Polygon(wd, points);
}

// The kind is not range-checked; it has to be an index of Bars, as the values from Digit_Bars are.
// At scale 2 the top bar is centred 170 above the cell centre and measures 160 x 20.
void Temp_PlotRec::Draw_Segment(AcGiWorldDraw* wd, const AcGePoint3d& centre, double scale, int kind) const {
    const Bar& bar = Bars[kind];
    Draw_Box(wd, AcGePoint3d(centre.x + bar.dx * scale, centre.y + bar.dy * scale, 0), bar.w * scale,
             bar.h * scale);
}

void Temp_PlotRec::Draw_Digit(AcGiWorldDraw* wd, const AcGePoint3d& centre, double scale, int digit) const {
    for (int kind : Digit_Bars(digit))
        Draw_Segment(wd, centre, scale, kind);
}

void Temp_PlotRec::Draw_Number(AcGiWorldDraw* wd, const AcGePoint3d& centre, double width, double height,
                               int number) const {
    const std::vector<int> digits = Number_Digits(number);
    const int count = static_cast<int>(digits.size());
    const double scale = Digit_Scale(width, height, count);
    for (int i = 0; i < count; ++i) {
        // Centres the row of 100-wide cells: half the row to the left, then half a cell back to
        // the first cell's centre. Three digits at scale 1 around 0 stand at -100, 0 and 100.
        const double x = centre.x - count * 50.0 * scale + 50.0 * scale + 100.0 * i * scale;
        Draw_Digit(wd, AcGePoint3d(x, centre.y, 0), scale, digits[static_cast<std::size_t>(i)]);
    }
}

Adesk::Boolean Temp_PlotRec::subWorldDraw(AcGiWorldDraw* wd) {
    if (m_state == kMarker_Hidden)
        return Adesk::kTrue;
    const double l = std::min(m_x1, m_x2);
    const double b = std::min(m_y1, m_y2);
    const double w = std::fabs(m_x2 - m_x1);
    const double h = std::fabs(m_y2 - m_y1);
    // The border thickness follows the shorter side. A 750 x 1500 range gets a border of 10 with a
    // number, and about 1.67 without one, where a diagonal cross is drawn instead.
    const double t = m_number < 1 ? std::min(w, h) / 450.0 : std::min(w, h) / 75.0;
    if (m_state == kMarker_Normal)
        wd->subEntityTraits().setColor(1);
    else if (m_state == kMarker_Highlighted)
        wd->subEntityTraits().setColor(6);
    // Traits apply to geometry drawn after them, so colour and fill are set before the first
    // polygon.
    wd->subEntityTraits().setFillType(kAcGiFillAlways);

    // The border is made of two polygons, as a ring with a hole is not one simple outline. This
    // one runs round the left, top and right bands, open at the bottom.
    AcGePoint3dArray outline;
    for (const auto& [x, y] : {std::pair{l, b},
                               {l + t, b},
                               {l + t, b + h - t},
                               {l + w - t, b + h - t},
                               {l + w - t, b},
                               {l + w, b},
                               {l + w, b + h},
                               {l, b + h},
                               {l, b}})
        outline.append(AcGePoint3d(x, y, 0));
    Draw_Polygon(wd, outline);
    // Closes the gap between the two side bands without overlapping them.
    AcGePoint3dArray bottom;
    for (const auto& [x, y] :
         {std::pair{l + t, b}, {l + w - t, b}, {l + w - t, b + t}, {l + t, b + t}, {l + t, b}})
        bottom.append(AcGePoint3d(x, y, 0));
    Draw_Polygon(wd, bottom);

    if (m_number >= 1) {
        // The number gets nine tenths of the space inside the border. For the 750 x 1500 range
        // that is 657 x 1332, so the two digits of 12 are limited by width to a scale of 3.285.
        Draw_Number(wd, AcGePoint3d(l + w / 2, b + h / 2, 0), 0.9 * (w - 2 * t), 0.9 * (h - 2 * t), m_number);
    } else {
        AcGePoint3d corners[4] = {AcGePoint3d(l, b, 0), AcGePoint3d(l + w, b + h, 0),
                                  AcGePoint3d(l, b + h, 0), AcGePoint3d(l + w, b, 0)};
        // The cross bypasses Draw_Polygon, so its corners are converted here. They are ordered in
        // pairs, one diagonal after the other.
        for (AcGePoint3d& corner : corners)
            Point_To_World(corner);
        Draw_Two_Point_Line(wd, corners[0], corners[1]);
        Draw_Two_Point_Line(wd, corners[2], corners[3]);
    }
    return Adesk::kTrue;
}

Acad::ErrorStatus Temp_PlotRec2::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    return AcDbEntity::dwgInFields(filer);
}

Acad::ErrorStatus Temp_PlotRec2::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    return AcDbEntity::dwgOutFields(filer);
}

Acad::ErrorStatus Temp_PlotRec2::subErase(bool erasing) {
    return AcDbEntity::subErase(erasing);
}

// Origin is used as a world point, and rows run downwards from it. N rows need N + 1 horizontal
// lines: 10 rows of 1000 reach from Origin.y to Origin.y - 10000. Without columns, only the single
// vertical line at Origin.x has any length.
Adesk::Boolean Temp_PlotRec2::subWorldDraw(AcGiWorldDraw* wd) {
    double total = 0.0;
    for (int j = 0; j < Column_Widths.length(); ++j)
        total += Column_Widths[j];
    for (int i = 0; i <= Rows; ++i) {
        const double y = Origin.y - i * Row_Height;
        Draw_Two_Point_Line(wd, AcGePoint3d(Origin.x, y, Origin.z),
                            AcGePoint3d(Origin.x + total, y, Origin.z));
    }
    double x = Origin.x;
    for (int j = 0; j <= Column_Widths.length(); ++j) {
        // The width of the column just passed is added before its right edge is drawn; the first
        // pass draws the left edge.
        if (j > 0)
            x += Column_Widths[j - 1];
        Draw_Two_Point_Line(wd, AcGePoint3d(x, Origin.y, Origin.z),
                            AcGePoint3d(x, Origin.y - Rows * Row_Height, Origin.z));
    }
    return Adesk::kTrue;
}

std::vector<int> Number_Digits(int number) {
    // Widened before negation, since the magnitude of the smallest int does not fit in an int.
    long long value = number;
    if (value < 0)
        value = -value;
    std::vector<int> digits;
    do {
        // Digits come off the low end and go in at the front: 305 yields 5, then 0, then 3, stored
        // as 3, 0, 5. The loop runs at least once, which gives 0 its digit.
        digits.insert(digits.begin(), static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

double Digit_Scale(double width, double height, int count) {
    if (count <= 0)
        return 0.0;
    // The tighter of the two limits wins, so the digits keep their proportions and never exceed
    // the area.
    return std::min(height / 200.0, width / (count * 100.0));
}

AcDbObjectId Create_Marker(int number, const AcGePoint3d& first, const AcGePoint3d& second,
                           AcDbObjectId layer, AcDbObjectId space) {
    if (!Marker_Class_Ready())
        return AcDbObjectId::kNull;
    auto marker = std::make_unique<Temp_PlotRec>(number, first, second, kMarker_Normal,
                                                 g_Ucs_Transform.Active, g_Ucs_Transform.World_To_Ucs);
    const AcDbObjectId id =
        Toolkit_Spaces_Entities::Append_Entity(marker, static_cast<Adesk::UInt32>(-1), true, layer, space);
    // Undo recording is set by id, so this has to follow a successful append.
    if (!id.isNull())
        g_Db_Toolkit.Set_Undo_Recording(id, false);
    return id;
}

void Set_Marker_Number_And_State(AcDbObjectId marker, int number, int state) {
    AcDbObject* object = nullptr;
    if (marker.isNull() || acdbOpenObject(object, marker, AcDb::kForWrite) != Acad::eOk)
        return;
    if (Temp_PlotRec* rec = Temp_PlotRec::cast(object))
        rec->Set_Number_And_State(number, state);
    // Reached for an object of another class too, since everything opened here must be closed
    // again.
    object->close();
}

void Redraw_Marker_Entity(AcDbObjectId marker) {
    AcDbEntity* entity = nullptr;
    if (marker.isNull() || acdbOpenAcDbEntity(entity, marker, AcDb::kForWrite) != Acad::eOk)
        return;
    // Needs the write access obtained above, so it comes before the downgrade to read; drawing
    // then follows with the change already recorded.
    entity->recordGraphicsModified(true);
    entity->downgradeOpen();
    entity->draw();
    entity->close();
}

void Erase_Marker(AcDbObjectId& marker) {
    if (marker.isNull())
        return;
    {
        // The inner block ends the quiet period right after the erase, before the id is cleared.
        // The id is cleared whatever the erase returned.
        Marker_Erase_Quiet quiet;
        Toolkit_Spaces_Entities::Erase_Entity_Unlocked(marker);
    }
    marker.setNull();
}
