#pragma once
// Ordering boxes as a person reads them: rows from the top or the bottom, or columns from the left
// or the right, each read in one of two directions. A row (or column) is grown from its most
// extreme box by every box lying more than a quarter inside it, so frames that stand a little
// higher or lower still read as one row.

#include "host/base/acarray.h"
#include "host/ge/point_arrays.h"

// One selection step of the reading orders.
enum Band_Selection {
    kBand_Top_Row = 0,
    kBand_Bottom_Row = 1,
    kBand_Right_Column = 2,
    kBand_Left_Column = 3
};

// The position of the box that comes first in the reading order 1..8 (1 rows from the top, left
// to right; 2 right to left; 3, 4 rows from the bottom; 5, 6 columns from the left or right,
// bottom to top; 7, 8 top to bottom). 0 for another order or no boxes; -1 when a step keeps no box
// (only for coordinates that do not compare).
int Order_By_Reading_Direction(AcGePoint3dArray first_corners, AcGePoint3dArray second_corners, int order);
// Keeps the candidates lying inside the band grown from the extreme one; returns the count kept.
int Select_Band(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                const AcArray<int>& indices, int selection, AcGePoint3dArray& kept_first,
                AcGePoint3dArray& kept_second, AcArray<int>& kept_indices);
// The position of the candidate with the extreme edge of the selection; the first on a tie; 0 for
// fewer than two.
int Extreme_Item(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                 int selection);
// The full reading order of the boxes: positions, first to last. An order outside 1..8 keeps the
// given order.
AcArray<int> Reading_Order_Of(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                              int order);
