/*
 * Stores, files and draws signature loops, and adds to them a person and an authorisation that
 * decide whether a placed signature draws in full. Loop sizes and vertices travel as a pair: the
 * sizes cut the vertex array into consecutive runs, so each routine that walks them advances a
 * running start index by the absolute size. Geometry_Fits guards that pairing when loops are set,
 * written and read. A signature read from a drawing is checked at once, and again at draw time
 * when the library generation has moved on. Drawing builds temporary hatches and polylines that
 * never enter the drawing's database.
 */
#include "signs/sign_entities.h"

#include "host/db/dwg_filer.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/polyline.h"
#include "host/ed/command_line.h"
#include "host/ge/extents.h"
#include "shell/bplot_config.h"
#include "shell/custom_classes.h"
#include "shell/db_toolkit.h"
#include "shell/token_file.h"
#include "shell/watch_flags.h"
#include "signs/sign_code_hash.h"
#include "signs/sign_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

QUORLIN_DEFINE_ENTITY_CLASS(Sign_Base)
QUORLIN_DEFINE_ENTITY_CLASS(ZK_Sign_Class)
QUORLIN_DEFINE_ENTITY_CLASS(Temp_Sign)

namespace {

// Loop counts, sizes and vertex counts are filed as signed 16-bit integers, and this is the
// largest value they hold.
constexpr int Max_Filed_Count = 32767;

// The loops of the entity as hatch loops in the XY plane.
bool Append_Hatch_Loops(AcDbHatch& hatch, const AcArray<int>& sizes, const AcGePoint3dArray& vertices) {
    int first = 0;
    bool any = false;
    for (int k = 0; k < sizes.length(); ++k) {
        const int count = std::abs(sizes[k]);
        AcGePoint2dArray points;
        AcGeDoubleArray bulges;
        for (int j = first; j < first + count && j < vertices.length(); ++j) {
            points.append(AcGePoint2d(vertices[j].x, vertices[j].y));
            bulges.append(0.0);
        }
        // Advanced even when appendLoop refuses the loop, otherwise the loops after it would start
        // at the wrong vertex.
        first += count;
        const Adesk::Int32 type = sizes[k] >= 1 ? AcDbHatch::kExternal : AcDbHatch::kSelfIntersecting;
        if (hatch.appendLoop(type, points, bulges) == Acad::eOk)
            any = true;
    }
    return any;
}

// Null when the pattern cannot be set, so callers must test the result before use.
std::unique_ptr<AcDbHatch> New_Hatch(const ACHAR* pattern) {
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(AcGeVector3d(0.0, 0.0, 1.0));
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    if (hatch->setPattern(AcDbHatch::kPreDefined, pattern) != Acad::eOk)
        return nullptr;
    return hatch;
}

// The distance between two lines of the hatch's first pattern family, across them (0 without one).
double Pattern_Spacing(const AcDbHatch& hatch) {
    double angle = 0.0;
    double base_x = 0.0;
    double base_y = 0.0;
    double offset_x = 0.0;
    double offset_y = 0.0;
    AcGeDoubleArray dashes;
    if (hatch.getPatternDefinitionAt(0, angle, base_x, base_y, offset_x, offset_y, dashes) != Acad::eOk)
        return 0.0;
    // The offset between neighbouring lines is projected onto the lines' normal (-sin, cos), which
    // drops any shift along the lines. For 45 degrees and an offset of (-2.245, 2.245) this gives
    // 2.245 * 0.7071 * 2, about 3.175.
    return std::abs(offset_y * std::cos(angle) - offset_x * std::sin(angle));
}

// A thin two-point or loop polyline drawn into the context in the colour.
void Draw_Thin_Polyline(AcGiWorldDraw* wd, const AcGePoint2dArray& points, double width, int colour) {
    AcDbPolyline polyline;
    for (int i = 0; i < points.length(); ++i) {
        polyline.addVertexAt(static_cast<unsigned int>(i), points[i], 0.0, width, width);
    }
    // A negative colour leaves the polyline with its default colour.
    if (colour >= 0)
        polyline.setColorIndex(static_cast<Adesk::UInt16>(colour));
    wd->geometry().draw(&polyline);
}

} // namespace

bool Sign_Base::Geometry_Fits(const AcArray<int>& sizes, const AcGePoint3dArray& vertices) {
    if (sizes.length() > Max_Filed_Count || vertices.length() > Max_Filed_Count)
        return false;
    // Summed in 64 bits, with the widening done before std::abs, so that neither the smallest int
    // nor a long run of large sizes can overflow. Sizes {4, -5} need exactly 9 vertices; no loops
    // with no vertices also fit.
    long long total = 0;
    for (int k = 0; k < sizes.length(); ++k) {
        // The sign of a size tells an outer loop from a hole, and zero would be neither.
        if (sizes[k] == 0)
            return false;
        total += std::abs(static_cast<long long>(sizes[k]));
    }
    return total == vertices.length();
}

bool Sign_Base::Set_Geometry(const AcArray<int>& sizes, const AcGePoint3dArray& vertices) {
    // Tested before the entity is touched, so refused loops leave the old geometry in place.
    if (!Geometry_Fits(sizes, vertices)) {
        acutPrintf(L"\n签名的环数或顶点数超过 32767 (或环与顶点数不符)，不能放置该签名。\n");
        return false;
    }
    assertWriteEnabled();
    m_sizes = sizes;
    m_vertices = vertices;
    return true;
}

Acad::ErrorStatus Sign_Base::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    if (const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk)
        return status;
    // Must come before the first count is written: it guarantees that the Int16 casts below lose
    // nothing. A single size cannot exceed the limit either, because the absolute sizes add up to
    // the vertex count.
    if (!Geometry_Fits(m_sizes, m_vertices))
        return Acad::eOutOfRange;
    filer->writeItem(static_cast<Adesk::Int16>(m_sizes.length()));
    for (int k = 0; k < m_sizes.length(); ++k)
        filer->writeItem(static_cast<Adesk::Int16>(m_sizes[k]));
    filer->writeItem(static_cast<Adesk::Int16>(m_vertices.length()));
    for (int j = 0; j < m_vertices.length(); ++j)
        filer->writeItem(m_vertices[j]);
    return filer->filerStatus();
}

Acad::ErrorStatus Sign_Base::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer); status != Acad::eOk)
        return status;
    // The old loops go first and the new ones are collected in locals, so a read that fails
    // halfway leaves the entity with no loops instead of sizes without their vertices.
    m_sizes.removeAll();
    m_vertices.removeAll();
    Adesk::Int16 loops = 0;
    // A negative count can arrive while the filer itself reports success; eInvalidInput is then
    // returned so that the caller does not take the read for a good one.
    if (filer->readItem(&loops) != Acad::eOk || loops < 0)
        return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eInvalidInput;
    AcArray<int> sizes;
    for (int k = 0; k < loops; ++k) {
        Adesk::Int16 size = 0;
        if (filer->readItem(&size) != Acad::eOk)
            return filer->filerStatus();
        sizes.append(size);
    }
    Adesk::Int16 count = 0;
    if (filer->readItem(&count) != Acad::eOk || count < 0)
        return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eInvalidInput;
    AcGePoint3dArray vertices;
    for (int j = 0; j < count; ++j) {
        AcGePoint3d point;
        if (filer->readItem(&point) != Acad::eOk)
            return filer->filerStatus();
        vertices.append(point);
    }
    // The filed sizes and vertex count are independent numbers. Without this test a mismatch, such
    // as sizes adding up to 9 with 8 vertices, would reach the drawing code.
    if (!Geometry_Fits(sizes, vertices))
        return Acad::eInvalidInput;
    m_sizes = sizes;
    m_vertices = vertices;
    return filer->filerStatus();
}

void Sign_Base::Draw_Solid_Fill(AcGiWorldDraw* wd, int colour) const {
    std::unique_ptr<AcDbHatch> hatch = New_Hatch(L"SOLID");
    if (!hatch)
        return;
    if (colour >= 0)
        hatch->setColorIndex(static_cast<Adesk::UInt16>(colour));
    if (!Append_Hatch_Loops(*hatch, m_sizes, m_vertices))
        return;
    // The hatch has to be evaluated after its loops are appended, since that computes the fill
    // that is drawn.
    hatch->evaluateHatch();
    wd->geometry().draw(hatch.get());
}

void Sign_Base::Draw_Dashed_Outline(AcGiWorldDraw* wd) const {
    int first = 0;
    for (int k = 0; k < m_sizes.length(); ++k) {
        const int count = std::abs(m_sizes[k]);
        // A loop of 10 vertices has 9 edges, of which those starting at its vertices 0, 3 and 6
        // are drawn. Stopping at count - 1 keeps an edge from joining the last vertex of this loop
        // to the first of the next.
        for (int j = first; j < first + count - 1 && j + 1 < m_vertices.length(); j += 3) {
            const AcGePoint3d edge[2] = {m_vertices[j], m_vertices[j + 1]};
            wd->geometry().polyline(2, edge, nullptr, -1);
        }
        first += count;
    }
}

void Sign_Base::Draw_Line_Hatch(AcGiWorldDraw* wd, int colour) const {
    double width = 0.0;
    double height = 0.0;
    AcGePoint3d centre;
    Db_Toolkit::Point_Array_Box(m_vertices, width, height, centre);
    const double smaller = std::min(width, height);
    // A thousandth of the smaller side, capped at 0.0001: a side of 0.05 gives 0.00005, and from
    // 0.1 upwards the cap applies.
    const double line_width = std::min(smaller / 1000.0, 0.0001);

    int first = 0;
    for (int k = 0; k < m_sizes.length(); ++k) {
        const int count = std::abs(m_sizes[k]);
        AcGePoint2dArray points;
        for (int j = first; j < first + count && j < m_vertices.length(); ++j)
            points.append(AcGePoint2d(m_vertices[j].x, m_vertices[j].y));
        first += count;
        // Outlines are drawn before the hatch is attempted, so they still appear when the pattern
        // is unavailable or its scale is refused.
        Draw_Thin_Polyline(wd, points, line_width, colour);
    }

    // The lines lie a two-hundredth of the smaller side apart, as the metric ANSI31 (3.175 apart)
    // scaled by m / 200 / 3.175 places them, whichever pattern file the drawing's MEASUREMENT
    // chose: a draw sets no variable of the drawing, so drawing a signature changes nothing.
    std::unique_ptr<AcDbHatch> hatch = New_Hatch(L"ANSI31");
    const double spacing = hatch ? Pattern_Spacing(*hatch) : 0.0;
    if (hatch && smaller > 0.0 && spacing > 0.0 &&
        hatch->setPatternScale(smaller / 200.0 / spacing) == Acad::eOk &&
        Append_Hatch_Loops(*hatch, m_sizes, m_vertices)) {
        hatch->evaluateHatch();
        for (int i = 0; i < hatch->numHatchLines(); ++i) {
            AcGePoint2d start;
            AcGePoint2d end;
            if (hatch->getHatchLineDataAt(i, start, end) != Acad::eOk)
                continue;
            AcGePoint2dArray line;
            line.append(start);
            line.append(end);
            Draw_Thin_Polyline(wd, line, line_width, colour);
        }
    }
}

Adesk::Boolean Sign_Base::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd != nullptr && g_Show_Signatures != 0 && !m_sizes.isEmpty())
        Draw_Solid_Fill(wd, -1);
    return true;
}

Acad::ErrorStatus Sign_Base::subTransformBy(const AcGeMatrix3d& xform) {
    assertWriteEnabled();
    for (int j = 0; j < m_vertices.length(); ++j)
        m_vertices[j].transformBy(xform);
    return Acad::eOk;
}

// Without vertices the extents stay as they were passed in, and the result is still eOk.
Acad::ErrorStatus Sign_Base::subGetGeomExtents(AcDbExtents& extents) const {
    for (int j = 0; j < m_vertices.length(); ++j)
        extents.addPoint(m_vertices[j]);
    return Acad::eOk;
}

// Both flags start true and the generation starts at the current one, so drawing alone does not
// check a new signature. Whoever creates one calls Check_Authorisation before adding it, as
// Insert_Signature does.
ZK_Sign_Class::ZK_Sign_Class() : m_generation(g_Sign_Library_Generation) {}

ZK_Sign_Class::ZK_Sign_Class(int person_number, const CString& name, const AcArray<int>& sizes,
                             const AcGePoint3dArray& vertices)
    : m_person_number(person_number), m_name(name), m_generation(g_Sign_Library_Generation) {
    // The result is not passed on: loops that do not fit leave the entity empty, and an empty
    // entity draws nothing. Callers therefore test Geometry_Fits beforehand.
    Set_Geometry(sizes, vertices);
}

// Code and period are written together because the hash covers the person number and both dates; a
// new date needs a new hash. The flags keep their old values until Check_Authorisation runs.
void ZK_Sign_Class::Set_Authorisation(int code, int start_date, int end_date) {
    assertWriteEnabled();
    m_start_date = start_date;
    m_end_date = end_date;
    // A failed hash also gives an empty string, so Has_Code then reports no code.
    m_code_hash = code > 0 ? Hash_Sign_Code(m_person_number, code, start_date, end_date) : std::string();
}

// The order of the items is the file format and must stay in step with dwgInFields.
Acad::ErrorStatus ZK_Sign_Class::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const Acad::ErrorStatus status = Sign_Base::dwgOutFields(filer); status != Acad::eOk)
        return status;
    filer->writeItem(static_cast<Adesk::Int32>(g_Format_Version));
    filer->writeItem(static_cast<Adesk::Int32>(m_person_number));
    filer->writeString(Escape_Token(m_name));
    filer->writeString(CString(m_code_hash.c_str()));
    filer->writeItem(static_cast<Adesk::Int32>(m_start_date));
    filer->writeItem(static_cast<Adesk::Int32>(m_end_date));
    filer->writeItem(m_code_ok);
    filer->writeItem(m_period_ok);
    return filer->filerStatus();
}

Acad::ErrorStatus ZK_Sign_Class::dwgInFields(AcDbDwgFiler* filer) {
    if (const Acad::ErrorStatus status = Sign_Base::dwgInFields(filer); status != Acad::eOk)
        return status;
    // Everything is read into locals and the filer status is tested once after the last item, so a
    // failed read changes none of the person's fields, although the base class has already
    // replaced the loops.
    Adesk::Int32 version = 0;
    Adesk::Int32 person = 0;
    CString name;
    CString hash;
    Adesk::Int32 start = 0;
    Adesk::Int32 end = 0;
    bool code_ok = false;
    bool period_ok = false;
    filer->readItem(&version);
    filer->readItem(&person);
    filer->readString(name);
    filer->readString(hash);
    filer->readItem(&start);
    filer->readItem(&end);
    filer->readItem(&code_ok);
    filer->readItem(&period_ok);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    Unescape_Token(name);
    m_person_number = person;
    m_name = name;
    m_code_hash = hash.ToUtf8();
    m_start_date = start;
    m_end_date = end;
    m_code_ok = code_ok;
    m_period_ok = period_ok;
    // The filed flags record an earlier check; this one replaces them with the result against the
    // library loaded now.
    Check_Authorisation();
    return filer->filerStatus();
}

Adesk::Boolean ZK_Sign_Class::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr || g_Show_Signatures == 0 || m_sizes.isEmpty())
        return true;
    // Has to precede the test of the flags, which would otherwise reflect the previous library.
    // Comparing generations limits the check to the first draw after a library change.
    if (m_generation != g_Sign_Library_Generation)
        Check_Authorisation();
    if (!m_code_ok || !m_period_ok) {
        if (g_Plot_Running == 0)
            Draw_Dashed_Outline(wd);
        return true;
    }
    // The entity's colour is handed over explicitly because the hatch and polylines are separate
    // temporary objects.
    if (g_BPlot_Config.Signature_Solid_Fill != 0)
        Draw_Solid_Fill(wd, colorIndex());
    else
        Draw_Line_Hatch(wd, colorIndex());
    return true;
}

// Prints the flags as the last check left them; listing does not run a new check.
void ZK_Sign_Class::subList() const {
    acutPrintf(L"\n签名：\n");
    acutPrintf(L"人员编号 %d\n", m_person_number);
    acutPrintf(L"人员姓名 %s\n", m_name);
    acutPrintf(L"授权开始期限 %d\n", m_start_date);
    acutPrintf(L"授权终止期限 %d\n", m_end_date);
    acutPrintf(L"是否通过授权码认证 %d\n", m_code_ok ? 1 : 0);
    acutPrintf(L"是否通过有效期限认证 %d\n", m_period_ok ? 1 : 0);
}
