// Range markers: their registration, their drawing in each state, their digits, and that a saved
// drawing keeps none of them.

#include "host/db/rx.h"
#include "host/ed/draw_recorder.h"
#include "tests/ranges/ranges_test_host.h"

#include <cmath>

namespace {

using MarkerTest = RangesTest;
using host::DrawnPrimitive;

// Checks the marker entities through what they draw, how their classes are registered and what
// remains of them in a saved drawing. Draw plays a marker into a recording world-draw and returns
// the primitives in drawing order, which the tests index, so a change in that order breaks them.
// Count and Size_Of reduce the primitives to numbers that can be worked out by hand. The class
// registration is shared by the whole process, so a test that disturbs it has to put it back.
std::vector<DrawnPrimitive> Draw(Temp_PlotRec& marker) {
    host::RecordingWorldDraw recorder;
    marker.worldDraw(&recorder);
    return recorder.Primitives();
}

int Count(const std::vector<DrawnPrimitive>& drawn, DrawnPrimitive::Kind kind) {
    int count = 0;
    for (const DrawnPrimitive& primitive : drawn)
        count += primitive.kind == kind ? 1 : 0;
    return count;
}

// Width and height of a drawn polygon's box.
std::pair<double, double> Size_Of(const DrawnPrimitive& primitive) {
    // The limits start far outside any drawing so that the first point replaces them. A primitive
    // without points would give a size of -2e300, which no expected value matches.
    double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
    for (const AcGePoint3d& point : primitive.points) {
        min_x = std::min(min_x, point.x);
        max_x = std::max(max_x, point.x);
        min_y = std::min(min_y, point.y);
        max_y = std::max(max_y, point.y);
    }
    return {max_x - min_x, max_y - min_y};
}

TEST_F(MarkerTest, ClassesAreRegisteredWithTheirNamesVersionsAndProxyFlags) {
    for (const wchar_t* name : {L"Temp_PlotRec", L"Temp_PlotRec2"}) {
        const AcRxClass* cls = host::FindRxClass(name);
        // Fatal, since the lines below dereference the class.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(std::wstring(cls->dxfName()), name);
        EXPECT_EQ(std::wstring(cls->myParent()->name()), L"AcDbEntity");
        EXPECT_EQ(std::wstring(cls->appName()), L"\"ZK_Soft_RudavUriz\"");
        EXPECT_EQ(cls->proxyFlags(), 3071);
        int maintenance = 0;
        // dwgVersion returns the release and writes the maintenance number through its argument,
        // so it has to run before the next check.
        EXPECT_EQ(cls->dwgVersion(maintenance), 33);
        EXPECT_EQ(maintenance, 427);
    }
    EXPECT_TRUE(Marker_Class_Ready());
}

// Another class holding the name makes rxInit give up without stopping the host.
// Marker_Class_Ready then reports false, and Create_Marker returns a null id instead of building
// an entity of an unregistered class.
TEST_F(MarkerTest, AClashingRegistrationLeavesTheHostRunningAndMakesNoMarkers) {
    AcRxClass* ours = Temp_PlotRec::desc();
    // The real class must leave the registry first, or the other one could not take its name.
    deleteAcRxClass(ours);
    AcRxClass* other = newAcRxClass(L"Temp_PlotRec", L"AcDbEntity");
    ASSERT_NE(other, nullptr);
    Temp_PlotRec::rxInit();
    EXPECT_FALSE(Marker_Class_Ready());
    New_Drawing();
    EXPECT_TRUE(Create_Marker(1, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), AcDbObjectId::kNull).isNull());
    // The order matters: while the other class holds the name, rxInit would meet the same clash
    // again. Without this restoring, later tests in the process could make no markers.
    deleteAcRxClass(other);
    Temp_PlotRec::rxInit();
    EXPECT_TRUE(Marker_Class_Ready());
    EXPECT_EQ(host::FindRxClass(L"Temp_PlotRec"), Temp_PlotRec::desc());
}

TEST_F(MarkerTest, FactoryMarkerIsNumberOneOnAHundredSquare) {
    // The object made by the class factory belongs to the unique_ptr; cast only gives a typed view
    // of it, or null for another class.
    std::unique_ptr<AcRxObject> made(Temp_PlotRec::desc()->create());
    auto* marker = Temp_PlotRec::cast(made.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Number(), 1);
    EXPECT_EQ(marker->State(), kMarker_Normal);
    EXPECT_EQ(marker->Second_Corner().x, 100.0);
    std::unique_ptr<AcRxObject> grid(Temp_PlotRec2::desc()->create());
    auto* table = Temp_PlotRec2::cast(grid.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Rows, 10);
    EXPECT_EQ(table->Row_Height, 1000.0);
}

TEST_F(MarkerTest, NumberZeroDrawsAThinBorderAndACross) {
    Temp_PlotRec marker(0, AcGePoint3d(0, 0, 0), AcGePoint3d(900, 450, 0), kMarker_Normal, false,
                        AcGeMatrix3d());
    const auto drawn = Draw(marker);
    // Number 0 has no digits: two polygons for the border come first, then two polylines for the
    // cross.
    ASSERT_EQ(Count(drawn, DrawnPrimitive::Kind::Polygon), 2);
    ASSERT_EQ(Count(drawn, DrawnPrimitive::Kind::Polyline), 2);
    // The bottom band is T = 450 / 450 = 1 high.
    EXPECT_NEAR(Size_Of(drawn[1]).second, 1.0, 1e-9);
    EXPECT_EQ(drawn[0].colorIndex, 1);
    // The first line of the cross runs from corner to corner of the full marker, not of the area
    // inside the border.
    EXPECT_EQ(drawn[2].points.front(), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(drawn[2].points.back(), AcGePoint3d(900, 450, 0));
}

struct Digits_Case {
    int number;
    std::vector<int> digits;
};

// Zeros inside or at the end of a number are digits like the others, so 1005 gives 1, 0, 0, 5, and
// the number of places is not capped at five.
TEST_F(MarkerTest, NumbersKeepTheirInnerZerosAndEveryPlace) {
    const Digits_Case cases[] = {{7, {7}},
                                 {10, {1, 0}},
                                 {100, {1, 0, 0}},
                                 {1005, {1, 0, 0, 5}},
                                 {99999, {9, 9, 9, 9, 9}},
                                 {123456, {1, 2, 3, 4, 5, 6}}};
    for (const Digits_Case& row : cases)
        EXPECT_EQ(Number_Digits(row.number), row.digits) << row.number;
    // With no digits to fit the scale is 0, so a count of 0 is a valid input.
    EXPECT_EQ(Digit_Scale(1000, 1000, 0), 0.0);
    EXPECT_DOUBLE_EQ(Digit_Scale(1000, 1000, 2), 5.0);
}

// The marker is ten times as wide as it is high, so the height limits the digit. The border is 750
// / 75 = 10 thick, which leaves 730, and the scale is 0.9 * 730 / 200 = 3.285.
TEST_F(MarkerTest, DigitsAreDrawnCentredAndSizedByTheFlatSide) {
    // Number 7: the border (2 polygons) and the bars 6 and 9.
    Temp_PlotRec seven(7, AcGePoint3d(0, 0, 0), AcGePoint3d(7500, 750, 0), kMarker_Normal, false,
                       AcGeMatrix3d());
    const auto drawn = Draw(seven);
    ASSERT_EQ(Count(drawn, DrawnPrimitive::Kind::Polygon), 4);
    const double t = 750.0 / 75.0;
    const double scale = 0.9 * (750.0 - 2 * t) / 200.0;
    EXPECT_NEAR(Size_Of(drawn[2]).first, 80 * scale, 1e-9);   // top bar
    EXPECT_NEAR(Size_Of(drawn[3]).second, 180 * scale, 1e-9); // full right bar
    // Points 0 and 2 are opposite corners, so their mean is the middle of the bar: 35 units right
    // of the marker's centre, at 3750 + 35 * 3.285 = 3864.975.
    EXPECT_NEAR((drawn[3].points[0].x + drawn[3].points[2].x) / 2, 3750 + 35 * scale, 1e-9);

    // A six-digit number draws six digits: 1 (one bar), 2 (five), 3 (four), 4 (three), 5 (five), 6 (five).
    Temp_PlotRec big(123456, AcGePoint3d(0, 0, 0), AcGePoint3d(1000, 1000, 0), kMarker_Normal, false,
                     AcGeMatrix3d());
    // The leading 2 is the border and the other terms are the bars of each digit, 25 polygons in
    // total.
    EXPECT_EQ(Count(Draw(big), DrawnPrimitive::Kind::Polygon), 2 + 1 + 5 + 4 + 3 + 5 + 5);
}

// Points are compared exactly and in order, so the corners have to be sorted before anything is
// computed from them; mirrored output of the same size would fail.
TEST_F(MarkerTest, CornersInEitherOrderDrawTheSameMarker) {
    Temp_PlotRec forward(12, AcGePoint3d(10, 20, 0), AcGePoint3d(310, 220, 0), kMarker_Normal, false,
                         AcGeMatrix3d());
    Temp_PlotRec backward(12, AcGePoint3d(310, 220, 0), AcGePoint3d(10, 20, 0), kMarker_Normal, false,
                          AcGeMatrix3d());
    const auto a = Draw(forward);
    const auto b = Draw(backward);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].points, b[i].points);
}

TEST_F(MarkerTest, StatesColourOrHideTheMarker) {
    Temp_PlotRec marker(3, AcGePoint3d(0, 0, 0), AcGePoint3d(100, 100, 0), kMarker_Hidden, false,
                        AcGeMatrix3d());
    EXPECT_TRUE(Draw(marker).empty());
    // A number of -1 means keep the present one, which the last check confirms with 3.
    marker.Set_Number_And_State(-1, kMarker_Highlighted);
    const auto highlighted = Draw(marker);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(highlighted.empty());
    EXPECT_EQ(highlighted.front().colorIndex, 6);
    marker.Set_Number_And_State(-1, kMarker_Normal);
    EXPECT_EQ(Draw(marker).front().colorIndex, 1);
    EXPECT_EQ(marker.Number(), 3);
}

// Two rows need three horizontal lines and two columns three vertical ones, horizontals first. The
// grid grows right and down from the origin, so the last horizontal ends at X 5 + 7 = 12 and Y -2
// * 10 = -20.
TEST_F(MarkerTest, TableGridDrawsRowsAndColumns) {
    Temp_PlotRec2 grid;
    grid.Rows = 2;
    grid.Row_Height = 10;
    grid.Column_Widths.append(5);
    grid.Column_Widths.append(7);
    host::RecordingWorldDraw recorder;
    grid.worldDraw(&recorder);
    ASSERT_EQ(recorder.Primitives().size(), 3u + 3u);
    EXPECT_EQ(recorder.Primitives()[2].points[1], AcGePoint3d(12, -20, 0));
    EXPECT_EQ(recorder.Primitives()[5].points[0], AcGePoint3d(12, 0, 0));

    Temp_PlotRec2 empty;
    empty.Rows = 0;
    // The recorder keeps adding to its list, so without this the six lines of the first grid would
    // be counted again.
    recorder.Clear();
    empty.worldDraw(&recorder);
    // Without rows or columns the closing line in each direction remains, one horizontal and one
    // vertical.
    EXPECT_EQ(recorder.Primitives().size(), 2u);
}

TEST_F(MarkerTest, SavedDrawingKeepsNoMarker) {
    New_Drawing();
    const AcDbObjectId layer = g_Db_Toolkit.Get_Layer(CString(L"Temp_PlotLayer"));
    const AcDbObjectId marker = Create_Marker(4, AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0), layer);
    ASSERT_FALSE(marker.isNull());
    // The rectangle is the control: it has to survive the save, so a file that lost everything
    // would not pass.
    Add_Rectangle(0, 0, 420, 297);
    ASSERT_EQ(Markers().size(), 1u);
    const std::string path = (m_dir / "saved.dxf").string();
    ASSERT_EQ(Db()->saveAs(CString(path.c_str())), Acad::eOk);

    // The arguments ask for no default contents and no document, as a database that is about to be
    // filled by readDwgFile needs.
    AcDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(CString(path.c_str())), Acad::eOk);
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, reread.modelSpaceId());
    EXPECT_EQ(ids.length(), 1);
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        ASSERT_EQ(entity.openStatus(), Acad::eOk);
        EXPECT_EQ(Temp_PlotRec::cast(entity.object()), nullptr);
    }
}

// Erasing a null id does nothing, so callers need not test for a missing marker first.
TEST_F(MarkerTest, MarkersOfRangesAreErasedQuietly) {
    New_Drawing();
    AcDbObjectId none;
    Erase_Marker(none);
    AcDbObjectId marker = Create_Marker(1, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), AcDbObjectId::kNull);
    // Here -1 stands for the state, which stays normal while the number becomes 9.
    Set_Marker_Number_And_State(marker, 9, -1);
    {
        // The inner block closes the marker before Erase_Marker, which could not open it for
        // writing while it is still open for reading.
        AcDbObjectPointer<Temp_PlotRec> opened(marker, AcDb::kForRead);
        ASSERT_EQ(opened.openStatus(), Acad::eOk);
        EXPECT_EQ(opened->Number(), 9);
        EXPECT_EQ(opened->State(), kMarker_Normal);
    }
    Erase_Marker(marker);
    // Erase_Marker resets the caller's id, so no id of an erased entity stays in use.
    EXPECT_TRUE(marker.isNull());
    EXPECT_TRUE(Markers().empty());
    // The notify flag must read 1 after erasing, or later erasures would run under a changed
    // setting.
    EXPECT_EQ(g_Marker_Erase_Notify, 1);
}

} // namespace
