#pragma once
// Blocks of curves whose drawing costs much inside one entity, for the tests that their work is
// counted where it is done: a spline of degree one through 12,000 control points zigzagging over an
// A3 sheet (0, 0)-(420, 297), and a line 2,000,000 long 10 below the sheet in dashes of 0.006 and
// gaps as long. Arrays of them a thousandth apart from (0, 0) cover the sheet.

#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/entities/nurbs.h"
#include "host/db/entities/spline.h"
#include "host/db/linetype_table.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace quorlin::test {

// A line type of the dashes (positive), gaps (negative) and dots (0) given.
inline AcDbObjectId AddLinetype(AcDbDatabase& db, const wchar_t* name, const std::vector<double>& dashes) {
    AcDbLinetypeTable* table = nullptr;
    EXPECT_EQ(db.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLinetypeTableRecord();
    record->setName(name);
    record->setNumDashes(static_cast<int>(dashes.size()));
    double length = 0;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        record->setDashLengthAt(static_cast<int>(i), dashes[i]);
        length += std::abs(dashes[i]);
    }
    record->setPatternLength(length);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}

inline AcDbLine* LineIn(AcDbObjectId linetype, const AcGePoint3d& from, const AcGePoint3d& to) {
    auto* line = new AcDbLine(from, to);
    line->setLinetype(linetype);
    return line;
}

// The spline: each control point is an extreme of both x and y.
inline AcDbSpline* ZigzagSpline() {
    AcGePoint3dArray control;
    for (int k = 0; k < 12000; ++k)
        control.append(AcGePoint3d(10 + 400.0 * k / 11999 + k % 2, k % 2 == 0 ? 20 : 277, 0));
    AcGeDoubleArray knots;
    for (const double k : host::ent::ClampedKnots(12000, 1))
        knots.append(k);
    auto* spline = new AcDbSpline();
    EXPECT_EQ(spline->setNurbsData(1, false, false, false, control, knots, AcGeDoubleArray()), Acad::eOk);
    return spline;
}

// The block "ZIGZAG" holding the spline.
inline AcDbObjectId ZigzagBlock(AcDbDatabase& db) {
    const AcDbObjectId block = dxf_test::AddBlock(db, L"ZIGZAG");
    dxf_test::Append(block, ZigzagSpline());
    return block;
}

// The block "DASHES" holding the long line in the line type "FINE".
inline AcDbObjectId DashesBlock(AcDbDatabase& db) {
    const AcDbObjectId fine = AddLinetype(db, L"FINE", {0.006, -0.006});
    const AcDbObjectId block = dxf_test::AddBlock(db, L"DASHES");
    dxf_test::Append(block, LineIn(fine, AcGePoint3d(-1e6, -10, 0), AcGePoint3d(1e6, -10, 0)));
    return block;
}

} // namespace quorlin::test
