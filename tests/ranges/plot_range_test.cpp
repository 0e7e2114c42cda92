// The range model: defaults, extents and markers, the small-range filter, removal and the set's
// destruction without erase notices.

#include "host/db/database_reactor.h"
#include "tests/ranges/ranges_test_host.h"

namespace {

using PlotRangeTest = RangesTest;

// Builds a flat box at height 0. The lower left corner goes first, because AcDbExtents takes its
// minimum point before its maximum.
AcDbExtents Box(double x1, double y1, double x2, double y2) {
    return AcDbExtents(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

// A range of the given size at the origin with a marker in model space.
Plot_Drawing1* Range_Of(double width, double height) {
    // Passing a real layer is what makes Set_Extents create a marker; a null layer id makes none.
    const AcDbObjectId layer = g_Db_Toolkit.Get_Layer(CString(L"Temp_PlotLayer"));
    // The caller owns the result and either adds it to a set or deletes it.
    auto* range = new Plot_Drawing1;
    range->Source_Ids[0] = RangesTest::Add_Rectangle(0, 0, width, height);
    EXPECT_TRUE(range->Set_Extents(layer, Box(0, 0, width, height), 1.0));
    return range;
}

// Gives -1 when the marker cannot be opened, so a missing marker shows up as a failed comparison.
// The pointer object closes the marker again on return.
int Marker_State_Of(const Plot_Drawing1& range) {
    AcDbObjectPointer<Temp_PlotRec> marker(range.Marker, AcDb::kForRead);
    return marker.openStatus() == Acad::eOk ? marker->State() : -1;
}

// These are the values seen before Set_Extents has run: a size of 1 x 1 and no marker.
TEST_F(PlotRangeTest, NewRangeHasItsDefaults) {
    Plot_Drawing1 range;
    EXPECT_EQ(range.Paper_Name.ToUtf8(), "ZK_A1");
    EXPECT_EQ(range.Plot_Scale, 100.0);
    EXPECT_EQ(range.Copies, 1);
    EXPECT_EQ(range.Output_Name.ToUtf8(), "1.PDF");
    EXPECT_EQ(range.Width, 1.0);
    EXPECT_EQ(range.Height, 1.0);
    EXPECT_EQ(range.Nesting_Tolerance, -1.0);
    EXPECT_EQ(range.Block_Scale, 1.0);
    EXPECT_TRUE(range.Marker.isNull());
}

TEST_F(PlotRangeTest, ExtentsSetTheBoxAndMakeTheMarker) {
    New_Drawing();
    const AcDbObjectId layer = g_Db_Toolkit.Get_Layer(CString(L"Temp_PlotLayer"));
    Plot_Drawing1 range;
    // Two refusals come first, one for a missing source entity and one for a box without width.
    // Neither may leave a marker in the drawing.
    EXPECT_FALSE(range.Set_Extents(layer, Box(0, 0, 420, 297), 1.0)) << "no source entity";
    range.Source_Ids[0] = Add_Rectangle(0, 0, 420, 297);
    EXPECT_FALSE(range.Set_Extents(layer, Box(0, 0, 0, 500), 1.0));
    EXPECT_TRUE(Markers().empty());
    // Both sides are 500, and only a height greater than the width counts as portrait.
    ASSERT_TRUE(range.Set_Extents(layer, Box(10, 20, 510, 520), 2.5));
    EXPECT_FALSE(range.Portrait) << "a square is not portrait";
    EXPECT_EQ(range.Width, 500.0);
    EXPECT_EQ(range.Block_Scale, 2.5);
    ASSERT_EQ(Markers().size(), 1u);
    AcDbObjectPointer<Temp_PlotRec> marker(range.Marker, AcDb::kForRead);
    ASSERT_EQ(marker.openStatus(), Acad::eOk);
    EXPECT_EQ(marker->Number(), 0);
    EXPECT_EQ(marker->layerId(), layer);
    EXPECT_EQ(marker->Second_Corner(), AcGePoint3d(510, 520, 0));
    // Closed before the range is used further, because an object that is open for reading cannot
    // be opened for writing.
    marker.close();

    // The inner box lies 10 inside each edge of this 500 x 500 box: 10 + 10 = 20 on the left and
    // 520 - 10 = 510 at the top.
    range.Inner_Box();
    EXPECT_DOUBLE_EQ(range.Inner_Min_X, 20.0);
    EXPECT_DOUBLE_EQ(range.Inner_Max_Y, 510.0);
    // Moves the outer edge far away, so a second computation would show. The inner edge staying at
    // 500 proves that the first result is kept, and a changed box does not refresh it.
    range.Max_X = 1e9;
    range.Inner_Box();
    EXPECT_DOUBLE_EQ(range.Inner_Max_X, 500.0) << "computed once";

    Plot_Drawing1 tall;
    // Shares the first range's rectangle of 420 x 297, although the box set below is 297 x 420.
    tall.Source_Ids[0] = range.Source_Ids[0];
    ASSERT_TRUE(tall.Set_Extents(AcDbObjectId::kNull, Box(0, 0, 297, 420), 1.0));
    EXPECT_TRUE(tall.Portrait);
    EXPECT_TRUE(tall.Marker.isNull());
    // Recomputing takes the size from the source entity and not from the box given before, so the
    // width changes from 297 to 420.
    EXPECT_TRUE(tall.Recompute_Extents(AcDbObjectId::kNull));
    EXPECT_EQ(tall.Width, 420.0);
}

TEST_F(PlotRangeTest, MarkerStateChangesOnlyWhatIsAsked) {
    New_Drawing();
    std::unique_ptr<Plot_Drawing1> range(Range_Of(100, 50));
    // An argument of -1 means leave that value alone, so this call changes nothing and the next
    // one sets the number only.
    range->Set_Marker_State(-1, -1);
    range->Set_Marker_State(3, -1);
    // Declared after the range and therefore destroyed first, so the marker is closed by the time
    // the range erases it.
    AcDbObjectPointer<Temp_PlotRec> marker(range->Marker, AcDb::kForRead);
    ASSERT_EQ(marker.openStatus(), Acad::eOk);
    EXPECT_EQ(marker->Number(), 3);
    EXPECT_EQ(marker->State(), kMarker_Normal);
}

// The expected counts follow from areas. At 10 percent the reference height 84.1 is cut to 84, and
// the limit is 1189 x 84 = 99876. The second range meets it exactly, the third falls short with
// 83.9, and 297 x 210 = 62370 is dropped too, although it is taller than 84.
TEST_F(PlotRangeTest, SmallRangeFilterUsesTheTruncatedReferenceHeight) {
    New_Drawing();
    Plot_Range_Set set;
    set.All_Ranges.Add(Range_Of(1189, 841));
    set.All_Ranges.Add(Range_Of(1189, 84));
    set.All_Ranges.Add(Range_Of(1189, 83.9));
    set.All_Ranges.Add(Range_Of(297, 210));
    set.Reference_Width = 1189;
    set.Reference_Height = 841;

    m_options.Filter_Percent = 0.0;
    EXPECT_EQ(set.Filter_Small_Ranges(), 4);
    m_options.Filter_Percent = 10.0;
    ASSERT_EQ(set.Filter_Small_Ranges(), 2);
    EXPECT_EQ(set.Kept_Ranges[1], set.All_Ranges[1]);
    // A range that is filtered out stays in All_Ranges and only has its marker hidden, so a later,
    // lower percentage can bring it back.
    EXPECT_EQ(Marker_State_Of(*set.All_Ranges[2]), kMarker_Hidden);
    EXPECT_EQ(Marker_State_Of(*set.All_Ranges[1]), kMarker_Normal);
    m_options.Filter_Percent = 100.0;
    ASSERT_EQ(set.Filter_Small_Ranges(), 1);
    EXPECT_EQ(set.Kept_Ranges[0], set.All_Ranges[0]);
    m_options.Filter_Percent = 1e300;
    EXPECT_EQ(set.Filter_Small_Ranges(), 1) << "a percentage out of range counts as 100";
    // Returning to 0 must also turn the hidden markers back to normal, not just refill the kept
    // list.
    m_options.Filter_Percent = 0.0;
    EXPECT_EQ(set.Filter_Small_Ranges(), 4);
    EXPECT_EQ(Marker_State_Of(*set.All_Ranges[2]), kMarker_Normal);
}

// Counts the erase notices a batch dialog would hear.
class Erase_Listener : public AcDbDatabaseReactor {
public:
    // The reactor is also called when an erase is undone, with erased false, and for entities of
    // other kinds. Both are left out, as is any erase made while the notify flag is not 1.
    void objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) override {
        if (erased && Temp_PlotRec::cast(object) != nullptr && g_Marker_Erase_Notify == 1)
            ++Notices;
    }
    int Notices = 0;
};

TEST_F(PlotRangeTest, RemovingAndDestroyingErasesMarkersWithoutNotices) {
    New_Drawing();
    Erase_Listener listener;
    // The listener is a local object, so it has to be removed from the database before the test
    // returns.
    Db()->addReactor(&listener);
    {
        Plot_Range_Set set;
        // The destructor of the set clears this global again, which is checked after the inner
        // block. Otherwise it would point to a dead object.
        g_Plot_Range_Set = &set;
        for (int i = 0; i < 3; ++i)
            set.All_Ranges.Add(Range_Of(100 + i, 50));
        set.Filter_Small_Ranges();
        set.Remove_Range(set.All_Ranges[1]);
        EXPECT_EQ(set.All_Ranges.GetSize(), 2);
        EXPECT_EQ(set.Kept_Ranges.GetSize(), 2) << "a removed range leaves the kept list too";
        EXPECT_EQ(Markers().size(), 2u);
        // An entity that is not a marker, to show that it enters neither the marker list nor the
        // count of notices.
        Add_Rectangle(0, 0, 1, 1);
        Paper_List& papers = set.Papers;
        // Gives the set papers of its own, so its destruction runs with both ranges and papers in
        // it.
        Add_Standard_Papers(papers);
    }
    EXPECT_TRUE(Markers().empty());
    // Three markers were erased, one by Remove_Range and two by the destructor, all without a
    // notice. The flag must be back at 1 afterwards, or the erase below would go unheard.
    EXPECT_EQ(listener.Notices, 0);
    EXPECT_EQ(g_Plot_Range_Set, nullptr);
    EXPECT_EQ(g_Marker_Erase_Notify, 1);

    // A marker the user erased is reported.
    AcDbObjectId marker = Create_Marker(1, AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0), AcDbObjectId::kNull);
    Toolkit_Spaces_Entities::Erase_Entity(marker);
    EXPECT_EQ(listener.Notices, 1);
    Db()->removeReactor(&listener);
}

// The row is the position in Kept_Ranges, and it counts only if it is below the given row count:
// position 2 fits into 3 rows but not into 2. A null id, a marker that belongs to no range and a
// negative count all give -1.
TEST_F(PlotRangeTest, AnErasedMarkerMapsToItsRowOnlyInsideTheRowCount) {
    New_Drawing();
    Plot_Range_Set set;
    for (int i = 0; i < 3; ++i)
        set.All_Ranges.Add(Range_Of(100 + i, 50));
    set.Filter_Small_Ranges();
    EXPECT_EQ(Marker_Row(set, set.Kept_Ranges[2]->Marker, 3), 2);
    EXPECT_EQ(Marker_Row(set, set.Kept_Ranges[2]->Marker, 2), -1) << "a row beyond the list is never dropped";
    EXPECT_EQ(Marker_Row(set, AcDbObjectId::kNull, 3), -1);
    const AcDbObjectId stranger =
        Create_Marker(1, AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0), AcDbObjectId::kNull);
    EXPECT_EQ(Marker_Row(set, stranger, 3), -1);
    EXPECT_EQ(Marker_Row(set, set.Kept_Ranges[0]->Marker, -1), -1);
}

// The range still holds the id of a marker that is already erased. Its destructor has to accept
// that and must not bring the marker back.
TEST_F(PlotRangeTest, ARangeWhoseMarkerTheUserErasedIsDeletedCleanly) {
    New_Drawing();
    auto* range = Range_Of(10, 10);
    Toolkit_Spaces_Entities::Erase_Entity(range->Marker);
    delete range;
    EXPECT_TRUE(Markers().empty());
}

} // namespace
