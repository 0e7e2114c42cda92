#pragma once
// AcDbTable (minimal): a grid of cells holding texts. The position is the table's upper left corner;
// rows run down and columns right along the direction, in the plane of the normal.

#include "host/base/cstring.h"
#include "host/db/entity.h"

#include <vector>

class AcDbTable : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbTable);
    // At most this many cells.
    static constexpr size_t kMaxCells = 1000000;

    AcDbTable() = default;
    AcRxObject* clone() const override { return new AcDbTable(*this); }

    Adesk::UInt32 numRows() const { return static_cast<Adesk::UInt32>(mRowHeights.size()); }
    Adesk::UInt32 numColumns() const { return static_cast<Adesk::UInt32>(mColumnWidths.size()); }
    // Keeps the texts of cells that remain; new rows and columns get height and width 1.
    // eExcessiveItemCount beyond kMaxCells rows, columns or cells.
    Acad::ErrorStatus setSize(Adesk::UInt32 rows, Adesk::UInt32 columns);
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d direction() const { return mDirection; }
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    // 0 for an index out of range.
    double rowHeight(Adesk::UInt32 row) const;
    Acad::ErrorStatus setRowHeight(Adesk::UInt32 row, double height);
    double columnWidth(Adesk::UInt32 column) const;
    Acad::ErrorStatus setColumnWidth(Adesk::UInt32 column, double width);
    double width() const;
    double height() const;
    // Empty for a cell out of range.
    CString textString(Adesk::UInt32 row, Adesk::UInt32 column) const;
    Acad::ErrorStatus setTextString(Adesk::UInt32 row, Adesk::UInt32 column, const ACHAR* text);
    double textHeight() const { return mTextHeight; }
    Acad::ErrorStatus setTextHeight(double height);

protected:
    AcDbTable(const AcDbTable&) = default;
    // Non-uniform scalings are refused.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // The grid lines as AcDbLine and the cell texts as AcDbText (left, middle of the cell).
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    // The point at distance x right and y down from the position.
    AcGePoint3d at(double x, double y) const;
    AcGeVector3d down() const;

    AcGePoint3d mPosition;
    AcGeVector3d mDirection = AcGeVector3d::kXAxis;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mTextHeight = 0.18;
    std::vector<double> mRowHeights;
    std::vector<double> mColumnWidths;
    std::vector<CString> mCells; // row by row
};
