// Selection by window, crossing, fence, prompt and "all", with type filters, on the texts fixture.

#include "host/ed/selection_filter.h"
#include "shell/selection.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <set>
#include <string>

namespace {

using SelectionTest = ToolkitTest;

// "LINE@VISIBLE"-style names of the entities, to compare selections without caring for order.
std::multiset<std::string> Names(const AcDbObjectIdArray& ids) {
    // A multiset keeps duplicates, so an entity selected twice, or two lines on one layer, shows
    // up as two equal names and a doubled or missing one fails the comparison.
    std::multiset<std::string> names;
    for (const AcDbObjectId& id : ids) {
        // The smart pointer closes the entity at the end of each pass, so the tests can go on
        // using the same ids.
        AcDbEntityPointer entity(id, AcDb::kForRead);
        names.insert(host::EntityDxfName(*entity).ToUtf8() + "@" + entity->layer().ToUtf8());
    }
    return names;
}

AcGePoint3d P(double x, double y) {
    return AcGePoint3d(x, y, 0.0);
}

TEST_F(SelectionTest, WindowAndCrossingSeeOnlyDisplayedEntitiesOfTheFilteredTypes) {
    Open_Fixture("toolkit_texts.dxf");
    struct Case {
        const char* name;
        bool crossing;
        const char* types; // null: no filter
        AcGePoint3d first, second;
        std::multiset<std::string> expected;
    };
    // The filtered rows repeat the box of the row above them. The first window holds a line and a
    // text, and "Text,MText" leaves just the text. The crossing box reaches x = 85 instead of 70
    // and takes in the circle as well, which "circle" in lower case must still match.
    const Case cases[] = {
        {"window", false, nullptr, P(10, 10), P(70, 50), {"LINE@VISIBLE", "TEXT@VISIBLE"}},
        {"window of texts", false, "Text,MText", P(10, 10), P(70, 50), {"TEXT@VISIBLE"}},
        {"crossing", true, nullptr, P(10, 10), P(85, 50), {"LINE@VISIBLE", "TEXT@VISIBLE", "CIRCLE@VISIBLE"}},
        {"crossing of circles", true, "circle", P(10, 10), P(85, 50), {"CIRCLE@VISIBLE"}},
        {"hidden layers only", false, nullptr, P(10, 55), P(70, 95), {}},
        {"locked layer", false, "LINE", P(10, 95), P(70, 115), {"LINE@LOCKED_LAYER", "LINE@LOCKED_LAYER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbObjectIdArray ids;
        bool found = false;
        // Filtered and unfiltered selection are separate functions, so a null filter has to be
        // sorted out before a CString is built from it.
        if (c.types == nullptr)
            found = c.crossing ? Toolkit_Selection::Select_By_Crossing(ids, c.first, c.second)
                               : Toolkit_Selection::Select_By_Window(ids, c.first, c.second);
        else
            found =
                c.crossing
                    ? Toolkit_Selection::Select_By_Crossing_Of_Type(CString(c.types), ids, c.first, c.second)
                    : Toolkit_Selection::Select_By_Window_Of_Type(CString(c.types), ids, c.first, c.second);
        // The answer must agree with the list: for "hidden layers only" the expected set is empty,
        // so the call has to return false and leave ids empty.
        EXPECT_EQ(found, !c.expected.empty());
        EXPECT_EQ(Names(ids), c.expected);
    }
}

TEST_F(SelectionTest, AFenceSkipsHiddenLayersAndAddsNothingTwice) {
    Open_Fixture("toolkit_texts.dxf");
    // The fence is the vertical line x = 40 from y = 10 to y = 120. It cuts one line on VISIBLE
    // and two on LOCKED_LAYER; a locked layer does not keep its entities out of a selection, as a
    // hidden one does.
    AcGePoint3dArray fence;
    fence.append(P(40, 10));
    fence.append(P(40, 120));
    AcDbObjectIdArray ids;
    EXPECT_TRUE(Toolkit_Selection::Select_By_Fence_Of_Type(CString("LINE"), ids, fence));
    EXPECT_EQ(Names(ids),
              (std::multiset<std::string>{"LINE@VISIBLE", "LINE@LOCKED_LAYER", "LINE@LOCKED_LAYER"}));
    // The second run starts with the three lines already in ids. It still answers true because the
    // fence hits them, but the length stays 3: results are added to the list without repeating an
    // id.
    EXPECT_TRUE(Toolkit_Selection::Select_By_Fence_Of_Type(CString("LINE"), ids, fence));
    EXPECT_EQ(ids.length(), 3);
    // A fence without points selects nothing and has to answer false.
    EXPECT_FALSE(Toolkit_Selection::Select_By_Fence(ids, AcGePoint3dArray()));
}

TEST_F(SelectionTest, EnterSelectsTheWholeDrawingOfTheTypeWhenAsked) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbObjectIdArray ids;
    // A bare Enter is the reply to the prompt. The first flag of the call decides what it means:
    // true takes the whole drawing, false selects nothing.
    Answer("\n");
    EXPECT_TRUE(
        Toolkit_Selection::Select_Entities_Of_Type(CString("选择文字："), CString("TEXT"), ids, true, false));
    // "All" takes texts on every layer, switched-off and frozen ones included.
    EXPECT_EQ(Names(ids), (std::multiset<std::string>{"TEXT@VISIBLE", "TEXT@VISIBLE", "TEXT@OFF_LAYER",
                                                      "TEXT@FROZEN_LAYER"}));
    // ids still holds the four texts of the call before, so the empty list below also shows that a
    // prompted selection clears old contents even when it answers false.
    Answer("\n");
    EXPECT_FALSE(Toolkit_Selection::Select_Entities(CString("选择对象："), ids, false, false));
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(SelectionTest, APromptedWindowWithAFilterKeepsTheMatchingEntities) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbObjectIdArray ids;
    // The reply is the window keyword, its two corners and an empty line that ends the selection.
    // The box is the one that holds a line and a text in the window test, so the filter has to
    // drop the line.
    Answer("W\n10,10\n70,50\n\n");
    EXPECT_TRUE(Toolkit_Selection::Select_Entities_Of_Type(CString("选择文字："), CString("Text,MText"), ids,
                                                           true, false));
    EXPECT_EQ(Names(ids), (std::multiset<std::string>{"TEXT@VISIBLE"}));
}

TEST_F(SelectionTest, ASinglePickEndsTheSelection) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbObjectIdArray ids;
    // The point 40,20 hits the line. With the last flag true the selection is over after that
    // pick, so 100,10 must add nothing.
    Answer("40,20\n100,10\n\n");
    EXPECT_TRUE(Toolkit_Selection::Select_Entities(CString("选择对象："), ids, false, true));
    EXPECT_EQ(Names(ids), (std::multiset<std::string>{"LINE@VISIBLE"}));
}

TEST_F(SelectionTest, SelectOrAllTellsAPickFromTheWholeDrawing) {
    Open_Fixture("toolkit_texts.dxf");
    AcDbObjectIdArray ids;
    Answer("W\n10,10\n70,50\n\n");
    // The result is 1 for entities picked by the user and 2 when Enter takes the whole drawing.
    EXPECT_EQ(Toolkit_Selection::Select_Or_All(CString("选择："), ids), 1);
    EXPECT_EQ(ids.length(), 2);
    Answer("\n");
    EXPECT_EQ(Toolkit_Selection::Select_Or_All(CString("选择："), ids), 2);
    // Equality with the model space count shows that the two entities of the first selection are
    // not counted again.
    EXPECT_EQ(ids.length(), Model_Ids().length());
}

TEST_F(SelectionTest, SetsAndIdListsConvertBothWays) {
    Open_Fixture("toolkit_texts.dxf");
    const AcDbObjectIdArray all = Model_Ids();
    ads_name set = {0, 0};
    Toolkit_Selection::Ids_To_Selection(all, set);
    AcDbObjectIdArray back;
    // One id is placed in the list beforehand to show that Selection_To_Ids appends: the old entry
    // stays at index 0, and all[i] lands at i + 1, even though all[0] is then present twice.
    back.append(all[0]);
    Toolkit_Selection::Selection_To_Ids(set, back);
    ASSERT_EQ(back.length(), all.length() + 1);
    for (int i = 0; i < all.length(); ++i)
        EXPECT_EQ(back[i + 1], all[i]);
    Adesk::Int32 length = 0;
    // Selection_To_Ids also frees the set, so asking for its length afterwards must fail. A caller
    // cannot use the set again after converting it.
    EXPECT_NE(acedSSLength(set, &length), RTNORM);
}

TEST_F(SelectionTest, PointsComeBackInWorldCoordinates) {
    New_Drawing();
    AcGeMatrix3d ucs;
    // The UCS keeps the world axes and just moves the origin to x = 100, so a typed 1,2 is the
    // world point 101,2.
    ucs.setCoordSystem(AcGePoint3d(100, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                       AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    AcGePoint3d first, second;
    Answer("1,2\n3,4\n");
    ASSERT_TRUE(Toolkit_Selection::Get_Two_Points(CString("第一点："), first, CString("第二点："), second));
    EXPECT_TRUE(first.isEqualTo(AcGePoint3d(101, 2, 0)));
    EXPECT_TRUE(second.isEqualTo(AcGePoint3d(103, 4, 0)));
    // Text that is not a point makes the call fail, and the caller's variable has to keep its old
    // value.
    AcGePoint3d untouched(7, 7, 7);
    Answer("abc\n");
    EXPECT_FALSE(Toolkit_Selection::Get_Point(CString("点："), untouched));
    EXPECT_TRUE(untouched.isEqualTo(AcGePoint3d(7, 7, 7)));
}

} // namespace
