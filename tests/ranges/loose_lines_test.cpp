// Loose-line rectangles found from segments directly: shared sides, tolerances, tiny lines.

#include "ranges/loose_lines.h"
#include "tests/ranges/ranges_test_host.h"

namespace {

using LooseLinesTest = RangesTest;

// Checks how loose lines become frame rectangles: Make_Loose_Line sorts segments into horizontal
// and vertical lists, Find_Frames_In_Lines joins them into ranges, and Classify_Loose_Lines first
// drops segments that frames already found hold. The helper Find runs the first two steps on plain
// coordinates like these. The lists hold heap objects, which the tests free with
// Delete_Array_Elements.
struct Segment {
    double x1, y1, x2, y2;
};

// Draws a real line for each segment so that it has an entity id, then searches. The segments are
// deleted before returning while the caller goes on to read the ranges, so a range must not depend
// on the segment objects. The caller owns what is added to found.
void Find(const std::vector<Segment>& segments, Range_List& found) {
    Segment_List horizontal;
    Segment_List vertical;
    for (const Segment& s : segments) {
        const AcDbObjectId id = RangesTest::Add_Line(s.x1, s.y1, s.x2, s.y2);
        Make_Loose_Line(id, AcGePoint3d(s.x1, s.y1, 0), AcGePoint3d(s.x2, s.y2, 0), horizontal, vertical);
    }
    Find_Frames_In_Lines(horizontal, vertical, AcDbObjectId::kNull, AcDbObjectId::kNull, found);
    Delete_Array_Elements(horizontal);
    Delete_Array_Elements(vertical);
}

TEST_F(LooseLinesTest, CornersWithinTheToleranceCloseARectangle) {
    New_Drawing();
    Range_List found;
    // The bottom line ends 0.2 above the corner and the left line starts 0.2 to its right. Both
    // misses are under 0.5, and the slight slope does not stop the lines from counting as
    // horizontal and vertical.
    Find({{0, 0, 1000, 0.2}, {1000, 0, 1000, 500}, {1000, 500, 0, 500}, {0.2, 500, 0, 0}}, found);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0]->Kind, kRange_Loose_Lines);
    Delete_Array_Elements(found);
    Range_List gap;
    // Only the top line is short: it stops at X 1 while the left line stands at X 0.
    Find({{0, 0, 1000, 0}, {1000, 0, 1000, 500}, {1000, 500, 1, 500}, {0, 500, 0, 0}}, gap);
    EXPECT_EQ(gap.GetSize(), 0) << "a gap of 1 is beyond the tolerance 0.5";
}

// A line may serve as a side of more than one rectangle: the single bottom line closes both the
// 1000 by 500 and the 1000 by 300 one.
TEST_F(LooseLinesTest, TwoRectanglesSharingTheirBottomLine) {
    New_Drawing();
    Range_List found;
    Find({{0, 0, 1000, 0},
          {0, 0, 0, 500},
          {1000, 0, 1000, 500},
          {0, 500, 1000, 500},
          {0, 0, 0, 300},
          {1000, 0, 1000, 300},
          {0, 300, 1000, 300}},
         found);
    ASSERT_EQ(found.GetSize(), 2);
    // The search itself keeps nested rectangles; this separate step removes the lower one, which
    // lies inside the other.
    Remove_Tiny_And_Nested_Ranges(found);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_NEAR(found[0]->Height, 500, 1e-9);
    Delete_Array_Elements(found);
}

TEST_F(LooseLinesTest, SegmentsAreHorizontalOrVerticalOrDropped) {
    Segment_List horizontal;
    Segment_List vertical;
    // Drawn from right to left with a rise of 0.001 over 10, which still passes as horizontal; the
    // ends are swapped so that Start_X is 0.
    Make_Loose_Line(AcDbObjectId::kNull, AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0.001, 0), horizontal,
                    vertical);
    Make_Loose_Line(AcDbObjectId::kNull, AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0), horizontal, vertical);
    // A diagonal goes into neither list, which is why each one ends with a single segment.
    Make_Loose_Line(AcDbObjectId::kNull, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), horizontal, vertical);
    ASSERT_EQ(horizontal.GetSize(), 1);
    ASSERT_EQ(vertical.GetSize(), 1);
    EXPECT_EQ(horizontal[0]->Start_X, 0.0) << "the left end starts a horizontal segment";
    EXPECT_EQ(vertical[0]->Start_Y, 0.0) << "the lower end starts a vertical segment";
    Delete_Array_Elements(horizontal);
    Delete_Array_Elements(vertical);
}

TEST_F(LooseLinesTest, ATinyLineGivesNoSegment) {
    New_Drawing();
    // The line is a real entity of length 1e-6, and the frame list stays empty, so its length is
    // the only reason left for dropping it.
    const AcDbObjectId tiny = Add_Line(5, 5, 5 + 1e-6, 5);
    Candidate_List candidates;
    auto* candidate = new Temp_Id;
    candidate->Entity = tiny;
    candidates.Add(candidate);
    Range_List frames;
    Segment_List horizontal;
    Segment_List vertical;
    Classify_Loose_Lines(frames, candidates, horizontal, vertical);
    EXPECT_EQ(horizontal.GetSize() + vertical.GetSize(), 0);
    Delete_Array_Elements(candidates);
}

// Each segment inside a frame's inner box is dropped and gives content to the first frame in list
// order holding it; one touching a frame's margin stays.
TEST_F(LooseLinesTest, SegmentsInsideFoundFramesAreDroppedAndTheFirstHolderGetsContent) {
    struct Case {
        bool overlapping_first;
        bool first_content;
        bool second_content;
    };
    // Frame left covers X 0 to 1000 and overlapping 500 to 1500. The segment from 600 to 900 lies
    // in both, the one from 100 to 900 only in left. With left first it takes both and overlapping
    // gets nothing; with overlapping first it takes the shared one and left still gets the other.
    for (const Case& c : {Case{false, true, false}, Case{true, true, true}}) {
        New_Drawing();
        const auto frame = [](double x1, double x2) {
            auto* range = new Plot_Drawing1;
            range->Source_Ids[0] = Add_Rectangle(x1, 0, x2, 1000);
            // Set_Extents receives the same corners as the drawn rectangle, so the range and its
            // source entity agree.
            range->Set_Extents(AcDbObjectId::kNull,
                               AcDbExtents(AcGePoint3d(x1, 0, 0), AcGePoint3d(x2, 1000, 0)), 1.0);
            return range;
        };
        Plot_Drawing1* left = frame(0, 1000);
        Plot_Drawing1* overlapping = frame(500, 1500);
        Plot_Drawing1* empty = frame(3000, 4000);
        Range_List frames;
        frames.Add(c.overlapping_first ? overlapping : left);
        frames.Add(c.overlapping_first ? left : overlapping);
        frames.Add(empty);
        Candidate_List candidates;
        for (const Segment& s : std::vector<Segment>{
                 {600, 500, 900, 500}, {100, 100, 900, 100}, {5, 500, 900, 500}, {2000, 0, 2000, 300}}) {
            auto* candidate = new Temp_Id;
            candidate->Entity = Add_Line(s.x1, s.y1, s.x2, s.y2);
            candidates.Add(candidate);
        }
        Segment_List horizontal;
        Segment_List vertical;
        Classify_Loose_Lines(frames, candidates, horizontal, vertical);
        // The segment from 5 to 900 has one end inside, but 5 is within the margin along the left
        // edge, and both ends must be in the inner box for a segment to be dropped.
        ASSERT_EQ(horizontal.GetSize(), 1) << "the segment touching the frame's margin stays";
        EXPECT_EQ(horizontal[0]->Start_X, 5.0);
        ASSERT_EQ(vertical.GetSize(), 1);
        // The line at X 2000 lies between the frames, so no frame takes it.
        EXPECT_EQ(vertical[0]->Start_X, 2000.0);
        EXPECT_EQ(frames[0]->Has_Content, c.first_content);
        EXPECT_EQ(frames[1]->Has_Content, c.second_content)
            << "a frame holding only segments an earlier frame holds gets no content";
        EXPECT_FALSE(empty->Has_Content);
        Delete_Array_Elements(horizontal);
        Delete_Array_Elements(vertical);
        Delete_Array_Elements(candidates);
        Delete_Array_Elements(frames);
    }
}

} // namespace
