/*
 * Holds a grid of text cells as a flat row-major array beside lists of row heights and column
 * widths, and places it in space by a position, a direction and a normal. Setters check their
 * input before assertWriteEnabled, so a refused call changes nothing. Layout goes through at(),
 * which turns distances across and down the table into points; extents and exploding both build on
 * it. Drawing explodes the table into temporary lines and texts and draws those.
 */
#include "host/db/entities/table.h"

#include "host/db/entities/drawn_parts.h"
#include "host/db/entities/line.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"
#include "host/db/work_budget.h"

#include <cmath>
#include <memory>
#include <numeric>

ACRX_HOST_DEFINE_MEMBERS(AcDbTable, AcDbEntity, L"ACAD_TABLE")

Acad::ErrorStatus AcDbTable::setSize(Adesk::UInt32 rows, Adesk::UInt32 columns) {
    // Each factor is capped on its own: rows x 0 columns would pass a cap on the product alone.
    if (rows > kMaxCells || columns > kMaxCells || static_cast<size_t>(rows) * columns > kMaxCells)
        return Acad::eExcessiveItemCount;
    assertWriteEnabled();
    std::vector<CString> cells(static_cast<size_t>(rows) * columns);
    // Copies the overlap of the old and new grids, so shrinking drops text and growing adds empty
    // cells. The two strides differ: going from 3 to 5 columns moves row 1, column 2 from index 5
    // to index 7. This must run while numColumns() still gives the old stride.
    for (Adesk::UInt32 r = 0; r < std::min(rows, numRows()); ++r)
        for (Adesk::UInt32 c = 0; c < std::min(columns, numColumns()); ++c)
            cells[static_cast<size_t>(r) * columns + c] = mCells[static_cast<size_t>(r) * numColumns() + c];
    mCells = std::move(cells);
    // Rows that remain keep their height; added ones get 1.0, which meets the positive-size rule
    // of setRowHeight.
    mRowHeights.resize(rows, 1.0);
    mColumnWidths.resize(columns, 1.0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setPosition(const AcGePoint3d& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setDirection(const AcGeVector3d& direction) {
    if (direction.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Kept at unit length because at() multiplies it by distances.
    mDirection = direction.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    return Acad::eOk;
}

// Gives 0.0 for a row out of range, a value setRowHeight never accepts.
double AcDbTable::rowHeight(Adesk::UInt32 row) const {
    return row < numRows() ? mRowHeights[row] : 0.0;
}

Acad::ErrorStatus AcDbTable::setRowHeight(Adesk::UInt32 row, double height) {
    if (row >= numRows())
        return Acad::eInvalidIndex;
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    if (!(height > 0.0 && std::isfinite(height)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRowHeights[row] = height;
    return Acad::eOk;
}

double AcDbTable::columnWidth(Adesk::UInt32 column) const {
    return column < numColumns() ? mColumnWidths[column] : 0.0;
}

Acad::ErrorStatus AcDbTable::setColumnWidth(Adesk::UInt32 column, double width) {
    if (column >= numColumns())
        return Acad::eInvalidIndex;
    if (!(width > 0.0 && std::isfinite(width)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mColumnWidths[column] = width;
    return Acad::eOk;
}

double AcDbTable::width() const {
    return std::accumulate(mColumnWidths.begin(), mColumnWidths.end(), 0.0);
}

double AcDbTable::height() const {
    return std::accumulate(mRowHeights.begin(), mRowHeights.end(), 0.0);
}

// A cell out of range reads as an empty string, just like a cell without text.
CString AcDbTable::textString(Adesk::UInt32 row, Adesk::UInt32 column) const {
    if (row >= numRows() || column >= numColumns())
        return CString();
    return mCells[static_cast<size_t>(row) * numColumns() + column];
}

Acad::ErrorStatus AcDbTable::setTextString(Adesk::UInt32 row, Adesk::UInt32 column, const ACHAR* text) {
    if (row >= numRows() || column >= numColumns())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    // A null pointer clears the cell.
    mCells[static_cast<size_t>(row) * numColumns() + column] = text != nullptr ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setTextHeight(double height) {
    if (!(height > 0.0 && std::isfinite(height)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextHeight = height;
    return Acad::eOk;
}

// Unit vector along which rows advance: direction (1,0,0) with normal (0,0,1) gives (0,-1,0).
AcGeVector3d AcDbTable::down() const {
    return mDirection.crossProduct(mNormal).normal();
}

// Here y grows downwards from the position: with that same orientation and the position at the
// origin, at(3, 2) is (3,-2,0).
AcGePoint3d AcDbTable::at(double x, double y) const {
    return mPosition + mDirection * x + down() * y;
}

Acad::ErrorStatus AcDbTable::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        return Acad::eCannotScaleNonUniformly;
    // The rows keep running the way the transformed "down" vector points.
    const AcGeVector3d direction = (xform * mDirection).normal();
    // Must be taken before mDirection and mNormal change, since down() is computed from both.
    const AcGeVector3d newDown = (xform * down()).normal();
    assertWriteEnabled();
    mPosition.transformBy(xform);
    mDirection = direction;
    // Rebuilt from the two turned axes so that down() gives newDown again. Mirroring x turns
    // direction (1,0,0) into (-1,0,0) and leaves down at (0,-1,0); the normal becomes (0,0,-1).
    // Keeping (0,0,1) would make the rows run upwards.
    mNormal = newDown.crossProduct(direction).normal();
    for (double& h : mRowHeights)
        h *= scale;
    for (double& w : mColumnWidths)
        w *= scale;
    mTextHeight *= scale;
    return Acad::eOk;
}

// The four corners bound the flat grid; text running past its column is not counted. A table with
// rows but no columns has no cells and so no extents.
Acad::ErrorStatus AcDbTable::subGetGeomExtents(AcDbExtents& extents) const {
    if (mCells.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (double x : {0.0, width()})
        for (double y : {0.0, height()})
            extents.addPoint(at(x, y));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::subExplode(AcDbVoidPtrArray& entitySet) const {
    const double w = width(), h = height();
    // All or none: each piece made and each cell looked at counts in the work budget open on the
    // thread, and one that ends meanwhile leaves nothing made.
    AcDbVoidPtrArray pieces;
    auto addLine = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
        auto* line = new AcDbLine(a, b);
        line->setPropertiesFrom(this);
        pieces.append(line);
    };
    // Pays for all grid lines up front: 2 rows and 3 columns need 3 horizontal and 4 vertical
    // lines, 2 + 3 + 2 = 7.
    if (!host::SpendCurrentWork(host::kCopyWork * (numRows() + numColumns() + 2)))
        return Acad::eUserBreak;
    double y = 0.0;
    addLine(at(0.0, 0.0), at(w, 0.0));
    for (double rh : mRowHeights) {
        y += rh;
        addLine(at(0.0, y), at(w, y));
    }
    double x = 0.0;
    addLine(at(0.0, 0.0), at(0.0, h));
    for (double cw : mColumnWidths) {
        x += cw;
        addLine(at(x, 0.0), at(x, h));
    }
    const double rotation = host::ent::AngleInPlane(mNormal, mDirection);
    // The line pass left y at the full table height, so it starts again from the top row.
    y = 0.0;
    for (Adesk::UInt32 r = 0; r < numRows(); ++r) {
        x = 0.0;
        for (Adesk::UInt32 c = 0; c < numColumns(); ++c) {
            const CString& cell = mCells[static_cast<size_t>(r) * numColumns() + c];
            if (!host::SpendCurrentWork(cell.IsEmpty() ? host::kVisitWork : host::kCopyWork)) {
                // The pieces are raw pointers not yet handed to the caller, so they are taken back
                // here; entitySet is still untouched.
                host::ent::TakePieces(pieces);
                return Acad::eUserBreak;
            }
            if (!cell.IsEmpty()) {
                auto* text = new AcDbText(at(x, y + mRowHeights[r] / 2.0), cell.GetString(),
                                          AcDbObjectId::kNull, mTextHeight, rotation);
                text->setNormal(mNormal);
                text->setHorizontalMode(AcDb::kTextLeft);
                text->setVerticalMode(AcDb::kTextVertMid);
                // The text starts half a text height inside the cell, but at most a quarter of the
                // column width: height 0.2 gives 0.1 in a column 1.0 wide and 0.05 in one 0.2
                // wide.
                text->setAlignmentPoint(
                    at(x + std::min(mTextHeight * 0.5, mColumnWidths[c] / 4.0), y + mRowHeights[r] / 2.0));
                text->setPropertiesFrom(this);
                pieces.append(text);
            }
            x += mColumnWidths[c];
        }
        y += mRowHeights[r];
    }
    // The caller receives the pieces only once all of them exist, and owns them from then on.
    entitySet.append(pieces);
    return Acad::eOk;
}

Adesk::Boolean AcDbTable::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    AcDbVoidPtrArray made;
    if (explode(made) != Acad::eOk)
        return false;
    // The pieces live only for this call, so ownership passes through TakePieces instead of
    // staying with the raw array.
    return host::ent::DrawPieces(host::ent::TakePieces(made), wd);
}

void AcDbTable::subList() const {
    host::ent::ListPoint("位置:", mPosition);
    host::ent::ListValue("行数:", numRows());
    host::ent::ListValue("列数:", numColumns());
}
