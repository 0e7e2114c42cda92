#pragma once
// The marker entities: Temp_PlotRec marks one found range or sheet with a filled border and its
// number in seven-segment digits, coloured by its display state; Temp_PlotRec2 is the table grid
// dragged while the drawing catalogue is placed. Neither files any data, so a saved drawing never
// holds them.

#include "host/base/adesk.h"
#include "host/db/entity.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include <vector>

class AcGiWorldDraw;

// Display states of a range marker.
enum Marker_State { kMarker_Normal = 0, kMarker_Highlighted = 1, kMarker_Hidden = 2 };

class Temp_PlotRec : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_PlotRec);
    Temp_PlotRec() = default;
    Temp_PlotRec(int number, const AcGePoint3d& first, const AcGePoint3d& second, int state, bool in_ucs,
                 const AcGeMatrix3d& world_to_ucs);
    ~Temp_PlotRec() override = default;
    AcRxObject* clone() const override { return new Temp_PlotRec(*this); }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    int Number() const { return m_number; }
    int State() const { return m_state; }
    AcGePoint3d First_Corner() const { return AcGePoint3d(m_x1, m_y1, 0.0); }
    AcGePoint3d Second_Corner() const { return AcGePoint3d(m_x2, m_y2, 0.0); }
    bool In_Ucs() const { return m_in_ucs; }
    // Setters mark the entity modified; a negative value leaves that value as it is.
    void Set_Number_And_State(int number, int state);

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    Acad::ErrorStatus subErase(bool erasing) override;
    // The range's box in world coordinates, so that the user can select the marker in the drawing.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    // UCS to world through the host's conversion, only while the in-UCS flag is set.
    void Point_To_World(AcGePoint3d& point) const;
    void Points_To_World(AcGePoint3dArray& points) const;
    void Draw_Polygon(AcGiWorldDraw* wd, AcGePoint3dArray points) const;
    void Draw_Box(AcGiWorldDraw* wd, const AcGePoint3d& centre, double width, double height) const;
    void Draw_Segment(AcGiWorldDraw* wd, const AcGePoint3d& centre, double scale, int kind) const;
    void Draw_Digit(AcGiWorldDraw* wd, const AcGePoint3d& centre, double scale, int digit) const;
    void Draw_Number(AcGiWorldDraw* wd, const AcGePoint3d& centre, double width, double height,
                     int number) const;

    int m_number = 1;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 100.0;
    double m_y2 = 100.0;
    int m_state = kMarker_Normal;
    bool m_in_ucs = false;
    AcGeMatrix3d m_transform;
};

class Temp_PlotRec2 : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_PlotRec2);
    Temp_PlotRec2() = default;
    ~Temp_PlotRec2() override = default;
    AcRxObject* clone() const override { return new Temp_PlotRec2(*this); }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    AcGePoint3d Origin;
    int Rows = 10;
    double Row_Height = 1000.0;
    AcGeDoubleArray Column_Widths;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    Acad::ErrorStatus subErase(bool erasing) override;
};

// While 1, the database reactor reports markers the user erased to the open batch dialog. Code
// that erases markers itself switches it off around the erase.
extern Adesk::UInt8 g_Marker_Erase_Notify;

// Switches the erase notice off for its lifetime and back on at its end.
class Marker_Erase_Quiet {
public:
    Marker_Erase_Quiet() { g_Marker_Erase_Notify = 0; }
    ~Marker_Erase_Quiet() { g_Marker_Erase_Notify = 1; }
    Marker_Erase_Quiet(const Marker_Erase_Quiet&) = delete;
    Marker_Erase_Quiet& operator=(const Marker_Erase_Quiet&) = delete;
};

// True when the marker class is registered and markers can be made.
bool Marker_Class_Ready();

// The decimal digits of the number, most significant first; 0 gives one zero, a negative number
// gives the digits of its magnitude.
std::vector<int> Number_Digits(int number);
// The scale of a 100 x 200 digit cell that fits count digits into width x height; 0 for none.
double Digit_Scale(double width, double height, int count);

// A new range marker with the number, the two corners (UCS coordinates while g_Ucs_Transform is
// active), state 0 and the transform's flag and matrix, appended to the space (the current space
// when null) on the layer with its colour left as it is; undo recording is off for it. Null when
// the marker class is not registered or the append failed.
AcDbObjectId Create_Marker(int number, const AcGePoint3d& first, const AcGePoint3d& second,
                           AcDbObjectId layer, AcDbObjectId space = AcDbObjectId::kNull);
// Opens the marker for write and stores the number and the state where they are not negative and
// differ; a marker that cannot be opened, or is not a Temp_PlotRec, is left alone.
void Set_Marker_Number_And_State(AcDbObjectId marker, int number, int state);
// Marks the marker's graphics modified and draws it again.
void Redraw_Marker_Entity(AcDbObjectId marker);
// Erases the marker (on a locked layer too) without telling the batch dialog, and clears the id.
void Erase_Marker(AcDbObjectId& marker);
