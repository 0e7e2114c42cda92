#pragma once
// The signature entities. Sign_Base holds closed loops (vertex counts, negative for holes, and the
// vertices one loop after another) and draws them filled. ZK_Sign_Class is a placed signature: it
// adds the person, the authorisation written into it and the result of its last check, and draws
// only when authorised (filled solid or with a line hatch); unauthorised it shows every third edge
// of its loops on screen and nothing while a plot runs. Temp_Sign is the signature being dragged.
//
// Filing (also the DXF groups of the host): Sign_Base: Int16 loop count, one Int16 size per loop,
// Int16 vertex count, the vertices; ZK_Sign_Class then: Int32 format version, Int32 person number,
// the escaped name, the hash of the authorisation code (empty when none was written), Int32 start
// and end dates, Bool code-ok, Bool period-ok. The code itself is never filed.

#include "host/base/acarray.h"
#include "host/base/cstring.h"
#include "host/db/entity.h"
#include "host/ge/point_arrays.h"

#include <string>

class Sign_Base : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Sign_Base);
    Sign_Base() = default;
    AcRxObject* clone() const override { return new Sign_Base(*this); }

    const AcArray<int>& Sizes() const { return m_sizes; }
    const AcGePoint3dArray& Vertices() const { return m_vertices; }
    // True when the loops fit the filing: at most 32767 loops and 32767 vertices, no empty loop,
    // the sizes adding up to the vertex count.
    static bool Geometry_Fits(const AcArray<int>& sizes, const AcGePoint3dArray& vertices);
    // Replaces the loops; refuses (false, with a message on the command line) loops that do not fit.
    bool Set_Geometry(const AcArray<int>& sizes, const AcGePoint3dArray& vertices);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    Sign_Base(const Sign_Base&) = default;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    void subList() const override {}
    // A solid hatch of the loops drawn into the context, in the colour given (-1: the hatch's own).
    void Draw_Solid_Fill(AcGiWorldDraw* wd, int colour) const;
    // Every third edge of each loop.
    void Draw_Dashed_Outline(AcGiWorldDraw* wd) const;
    // Outlines and ANSI31 pattern lines as thin polylines in the colour.
    void Draw_Line_Hatch(AcGiWorldDraw* wd, int colour) const;

    AcArray<int> m_sizes;
    AcGePoint3dArray m_vertices;
};

class ZK_Sign_Class : public Sign_Base {
public:
    ACRX_DECLARE_MEMBERS(ZK_Sign_Class);
    ZK_Sign_Class();
    // A new placed signature of the person with the loops (which must fit, see Geometry_Fits).
    ZK_Sign_Class(int person_number, const CString& name, const AcArray<int>& sizes,
                  const AcGePoint3dArray& vertices);
    AcRxObject* clone() const override { return new ZK_Sign_Class(*this); }

    int Person_Number() const { return m_person_number; }
    const CString& Name() const { return m_name; }
    int Start_Date() const { return m_start_date; }
    int End_Date() const { return m_end_date; }
    bool Code_Ok() const { return m_code_ok; }
    bool Period_Ok() const { return m_period_ok; }
    int Generation() const { return m_generation; }
    // True when an authorisation code was written into the signature.
    bool Has_Code() const { return !m_code_hash.empty(); }
    // Writes an authorisation: the code (0 or less: none) and the period, yyyymmdd each. The code
    // is kept only as its hash.
    void Set_Authorisation(int code, int start_date, int end_date);

    // Compares the signature with the library loaded now; updates the flags and the generation.
    // True when the signature may be drawn.
    bool Check_Authorisation();
    // Calendar days of validity left, counting today (1 on the end day); 0 when the code did not
    // pass, today is outside the period or a date is not a calendar date.
    int Days_Left() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    ZK_Sign_Class(const ZK_Sign_Class&) = default;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    int m_person_number = 0;
    CString m_name = CString(L"A");
    std::string m_code_hash;
    int m_start_date = -1;
    int m_end_date = -1;
    bool m_code_ok = true;
    bool m_period_ok = true;
    int m_generation = 0;
};

// The preview of a signature being dragged into a box (signs/sign_insertion.cpp draws it): the
// loops fitted between the first corner and the cursor's corner. Never added to a drawing.
class Temp_Sign : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_Sign);
    Temp_Sign() = default;
    AcRxObject* clone() const override { return new Temp_Sign(*this); }

    // The first corner in UCS coordinates, the cursor's corner in world coordinates.
    AcGePoint3d First_Corner;
    AcGePoint3d Second_Corner;
    AcGePoint3dArray Vertices;
    AcArray<int> Sizes;
    // The box of the vertices.
    double Width = 1.0;
    double Height = 1.0;
    AcGePoint3d Centre;

protected:
    Temp_Sign(const Temp_Sign&) = default;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
};
