// Remembered papers and scales: the records' layout, merging with the current batch, the point
// tolerance, escaped names, damaged records, and the values after a DXF save and reload.

#include "host/db/dictionary.h"
#include "host/db/xrecord.h"
#include "ranges/frame_recognition.h"
#include "ranges/remembered_papers.h"
#include "shell/bplot_config.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/ranges/ranges_ui_fake.h"

#include <cstring>

namespace {

using RememberedPapersTest = RangesTest;

// The record's chain as integers, reals and texts in order (as text for comparison).
struct Item {
    // The group code decides which of the other members is filled; the rest stay zero or empty.
    int code;
    double real;
    int integer;
    std::string text;
};

// Walks from the named objects dictionary to the dictionary called name, then to the record stored
// in it under that same name. A missing step gives an empty list, so a test that goes on to index
// the result should check its size first.
std::vector<Item> Record_Items(const wchar_t* name) {
    std::vector<Item> items;
    AcDbDictionary* named = nullptr;
    if (RangesTest::Db()->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return items;
    AcDbObjectId dictionary_id;
    const bool found = named->getAt(name, dictionary_id) == Acad::eOk;
    // Closed before the result is looked at, so the early return below does not leave the
    // dictionary open.
    named->close();
    if (!found)
        return items;
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
    AcDbObjectId record_id;
    if (dictionary->getAt(name, record_id) != Acad::eOk)
        return items;
    AcDbObjectPointer<AcDbXrecord> record(record_id, AcDb::kForRead);
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        Item item{rb->restype, 0, 0, {}};
        // The value sits in a union, and only the member that belongs to the group code may be
        // read.
        if (rb->restype == 90)
            item.integer = rb->resval.rlong;
        else if (rb->restype == 40)
            item.real = rb->resval.rreal;
        else if (rb->restype == 1)
            item.text = CString(rb->resval.rstring).ToUtf8();
        items.push_back(item);
    }
    // rbChain hands the caller a chain of its own that has to be released. The texts were copied
    // into the items before, so nothing points into it afterwards.
    acutRelRb(chain);
    return items;
}

// Draws a real rectangle and builds a range with the same corners. One object goes into both lists
// of the set, so a change made through the returned pointer shows in both.
Plot_Drawing1* Kept(Plot_Range_Set& set, double x1, double y1, double x2, double y2, const wchar_t* paper,
                    double scale, int copies) {
    auto* range = new Plot_Drawing1;
    range->Source_Ids[0] = RangesTest::Add_Rectangle(x1, y1, x2, y2);
    range->Set_Extents(AcDbObjectId::kNull, AcDbExtents(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), 1.0);
    range->Paper_Name = paper;
    range->Plot_Scale = scale;
    range->Copies = copies;
    set.All_Ranges.Add(range);
    set.Kept_Ranges.Add(range);
    return range;
}

TEST_F(RememberedPapersTest, WritingAnEmptyStoreGivesOneEntryPerKeptRange) {
    New_Drawing();
    Plot_Range_Set set;
    Kept(set, 0, 0, 420, 297, L"ZK_A3", 1.0, 2);
    Kept(set, 500, 0, 920, 297, L"ZK_A3", 1.0, 1);
    Kept(set, 1000, 0, 1594, 420, L"ZK_A2", 1.0, 3);
    Frame_Paper_Store store;
    // A drawing without the record reads as false, and the same store can still be given a set and
    // write.
    EXPECT_FALSE(store.Read_Papers());
    store.Set = &set;
    store.Write_Papers();
    const std::vector<Item> items = Record_Items(Paper_Record_Name);
    // Two leading integers, the first being the number of entries, then six items per range: four
    // corner reals, the copies and the paper name. The first entry therefore has its copies at
    // item 6 and its paper at item 7.
    ASSERT_EQ(items.size(), 2u + 3u * 6u);
    EXPECT_EQ(items[0].integer, 3);
    EXPECT_EQ(items[1].integer, 20260512);
    EXPECT_EQ(items[2].code, 40);
    EXPECT_EQ(items[6].code, 90);
    EXPECT_EQ(items[6].integer, 2);
    EXPECT_EQ(items[7].text, "ZK_A3");

    store.Write_Scales();
    const std::vector<Item> scales = Record_Items(Scale_Record_Name);
    ASSERT_EQ(scales.size(), 2u + 3u * 6u);
    // The scale record has the same shape, but its fifth item per entry is the plot scale as a
    // real instead of the copies as an integer.
    EXPECT_EQ(scales[6].code, 40);
    EXPECT_EQ(scales[6].real, 1.0);

    Frame_Paper_Store again;
    ASSERT_TRUE(again.Read_Papers());
    EXPECT_EQ(again.Copies[2], 3);
    EXPECT_EQ(again.Paper_Names[2].ToUtf8(), "ZK_A2");
    // Find_Entry gives the zero-based position in the arrays that were read, here the second frame
    // written.
    EXPECT_EQ(again.Find_Entry(*set.Kept_Ranges[1]), 1);
}

TEST_F(RememberedPapersTest, FramesOutsideTheBatchAreKeptAfterTheBatchsOwn) {
    New_Drawing();
    // Five frames stand at x 0, 1000, 2000, 3000 and 4000, with the scales 10 to 14, so a scale
    // tells which frame an entry came from.
    Plot_Range_Set old_batch;
    for (int i = 0; i < 5; ++i)
        Kept(old_batch, i * 1000, 0, i * 1000 + 420, 297, L"ZK_A3", 10.0 + i, 1);
    Frame_Paper_Store store;
    store.Set = &old_batch;
    store.Write_Scales();

    Plot_Range_Set batch;
    Kept(batch, 1000, 0, 1420, 297, L"ZK_A4", 50.0, 1);
    Kept(batch, 3000, 0, 3420, 297, L"ZK_A2", 60.0, 1);
    Kept(batch, 9000, 0, 9420, 297, L"ZK_A1", 70.0, 1);
    Frame_Paper_Store next;
    next.Set = &batch;
    // The new batch takes up the frames at 1000 and 3000 again and adds one at 9000. After this
    // read the store holds the five old entries, and the lookups below give 1 for the frame at
    // 1000 and -1 for the unknown one.
    ASSERT_TRUE(next.Read_Scales());
    EXPECT_EQ(next.Scales.length(), 5);
    EXPECT_EQ(next.Find_Entry(*batch.Kept_Ranges[0]), 1);
    EXPECT_EQ(next.Find_Entry(*batch.Kept_Ranges[2]), -1);
    next.Write_Scales();

    Frame_Paper_Store result;
    ASSERT_TRUE(result.Read_Scales());
    // Three entries of the batch and the three old frames it does not contain; the other two old
    // entries are replaced, not doubled.
    ASSERT_EQ(result.Scales.length(), 3 + 3);
    // The batch comes first in its own order. The old entries for 0, 2000 and 4000 follow in
    // theirs, while the scales 11 and 13 give way to 50 and 60.
    const double expected[] = {50, 60, 70, 10, 12, 14};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(result.Scales[i], expected[i]) << i;
    EXPECT_EQ(result.Paper_Names[0].ToUtf8(), "ZK_A4");
}

TEST_F(RememberedPapersTest, CornersMatchWithinThePointTolerance) {
    New_Drawing();
    Plot_Range_Set set;
    Plot_Drawing1* range = Kept(set, 0, 0, 420, 297, L"ZK_A3", 1.0, 1);
    Frame_Paper_Store store;
    // The first entry is off by 1e-12 in one coordinate of each corner and still counts as the
    // same frame. The second has an exact maximum corner but a minimum that is 0.001 off, which is
    // too far.
    store.Minimum_Corners.append(AcGePoint2d(1e-12, 0));
    store.Maximum_Corners.append(AcGePoint2d(420, 297 - 1e-12));
    store.Minimum_Corners.append(AcGePoint2d(0.001, 0));
    store.Maximum_Corners.append(AcGePoint2d(420, 297));
    EXPECT_EQ(store.Find_Entry(*range), 0);
    // An entry is the same index in parallel arrays, so both corners have to go together. What is
    // left is the entry that is off by 0.001, and it must not match.
    store.Minimum_Corners.removeAt(0);
    store.Maximum_Corners.removeAt(0);
    EXPECT_EQ(store.Find_Entry(*range), -1);
}

TEST_F(RememberedPapersTest, NamesWithBlanksAndUnusableEntries) {
    New_Drawing();
    Plot_Range_Set set;
    Kept(set, 0, 0, 420, 297, L"My paper 1", 5.0, 1);
    Kept(set, 500, 0, 920, 297, L"", -1.0, 1);
    Frame_Paper_Store store;
    store.Set = &set;
    store.Write_Papers();
    store.Write_Scales();
    // The name of the first entry is item 2 + 5 = 7, that of the second 2 + 6 + 5 = 13. A blank is
    // stored as *?* and an empty name as <><, and reading turns them back.
    EXPECT_EQ(Record_Items(Paper_Record_Name)[7].text, "My*?*paper*?*1");
    EXPECT_EQ(Record_Items(Paper_Record_Name)[13].text, "<><");
    Frame_Paper_Store papers;
    ASSERT_TRUE(papers.Read_Papers());
    // Both entries were written, as item 13 above shows; it is the reading that leaves out the one
    // without a usable value.
    ASSERT_EQ(papers.Paper_Names.GetSize(), 1) << "an empty paper name is skipped";
    EXPECT_EQ(papers.Paper_Names[0].ToUtf8(), "My paper 1");
    Frame_Paper_Store scales;
    ASSERT_TRUE(scales.Read_Scales());
    EXPECT_EQ(scales.Scales.length(), 1) << "a scale of 0 or less is skipped";
}

TEST_F(RememberedPapersTest, ADamagedRecordReadsWhatItHolds) {
    New_Drawing();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(Db()->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* dictionary = new AcDbDictionary;
    AcDbObjectId dictionary_id;
    // The dictionary is entered under the same name as the record put into it below, which is the
    // path the store follows when reading.
    ASSERT_EQ(named->setAt(Scale_Record_Name, dictionary, dictionary_id), Acad::eOk);
    named->close();
    // A count far beyond the entries held, and a last entry cut short.
    resbuf* head = acutBuildList(90, 2000000000, 90, 20260512, 40, 0.0, 40, 0.0, 40, 420.0, 40, 297.0, 40,
                                 100.0, 1, L"ZK_A3", 40, 1.0, 0);
    auto* record = new AcDbXrecord;
    // The record takes a copy of the chain, so the chain built here is still ours to release.
    record->setFromRbChain(*head);
    acutRelRb(head);
    AcDbObjectId record_id;
    ASSERT_EQ(dictionary->setAt(Scale_Record_Name, record, record_id), Acad::eOk);
    // Both objects are closed before the store reads, because an object open for write cannot be
    // opened for read.
    record->close();
    dictionary->close();

    Frame_Paper_Store store;
    // Damage does not make the read fail. The one whole entry is taken with its scale of 100, and
    // the lone real after it is dropped; the reader stops at the end of the data, whatever the
    // count says.
    ASSERT_TRUE(store.Read_Scales());
    EXPECT_EQ(store.Scales.length(), 1);
    EXPECT_EQ(store.Scales[0], 100.0);
    Frame_Paper_Store papers;
    // Papers and scales are separate records, so a scale record alone does not make the papers
    // readable.
    EXPECT_FALSE(papers.Read_Papers());
}

TEST_F(RememberedPapersTest, RememberedValuesMatchTheirFramesAfterSaveAndReload) {
    Fake_Range_Ui ui;
    // The setting is global and shared with other tests, so its value is kept here and put back at
    // the end.
    const int saved_blank = g_BPlot_Config.Frame_Exclude_Blank;
    g_BPlot_Config.Frame_Exclude_Blank = 0;
    New_Drawing();
    // Corners that no short decimal writes exactly.
    const double x = 1234.5678901234567;
    const double y = -9876.54321098765;
    Add_Rectangle(x, y, x + 420.1 / 3.0, y + 297.3 / 7.0);
    Add_Rectangle(x + 1000.0 / 3.0, y, x + 1000.0 / 3.0 + 594.0 / 9.0, y + 0.1);
    Plot_Range_Set set;
    // Find_Ranges takes its choice and its command line answer from what is queued, so both are
    // supplied before the call, and once more for the reloaded drawing.
    ui.Choices.push_back(0);
    Answer("\n");
    ASSERT_TRUE(set.Find_Ranges());
    // The second frame is about 66 by 0.1 beside one of 140 by 42. A limit of 0 percent lets both
    // through the filter that fills Kept_Ranges.
    m_options.Filter_Percent = 0;
    set.Filter_Small_Ranges();
    ASSERT_EQ(set.Kept_Ranges.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        Plot_Drawing1& range = *set.Kept_Ranges[i];
        // The frames are told apart by their left edge, so the test does not depend on the order
        // in which they are found. The edges are about 333 apart, which makes the small tolerance
        // harmless.
        const bool first = std::abs(range.Min_X - x) < 1e-6;
        // Neither scale has a short decimal form; 0.1 + 0.2, for one, is not the same double as
        // 0.3. A writer that rounds would be caught by the comparison of bytes below.
        range.Plot_Scale = first ? 1.0 / 3.0 : 0.1 + 0.2;
        range.Paper_Name = first ? L"ZK_A4" : L"ZK_1000x650";
        range.Copies = first ? 1 : 4;
    }
    Frame_Paper_Store store;
    store.Set = &set;
    store.Write_Scales();
    store.Write_Papers();
    const std::string path = (m_dir / "remembered.dxf").string();
    ASSERT_EQ(Db()->saveAs(CString(path.c_str())), Acad::eOk);

    // From here on the ranges are found anew in the reloaded drawing, so an entry meets its frame
    // only through corners that both went through the file.
    Open_Fixture_Path(path);
    Plot_Range_Set again;
    ui.Choices.push_back(0);
    Answer("\n");
    ASSERT_TRUE(again.Find_Ranges());
    ASSERT_EQ(again.All_Ranges.GetSize(), 2);
    Frame_Paper_Store scales;
    Frame_Paper_Store papers;
    ASSERT_TRUE(scales.Read_Scales());
    ASSERT_TRUE(papers.Read_Papers());
    for (INT_PTR i = 0; i < 2; ++i) {
        const Plot_Drawing1& range = *again.All_Ranges[i];
        const int entry = scales.Find_Entry(range);
        ASSERT_GE(entry, 0);
        // Compares the bytes, because EXPECT_DOUBLE_EQ would let values pass that differ in their
        // last bits.
        EXPECT_EQ(std::memcmp(&scales.Minimum_Corners[entry].x, &range.Min_X, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&scales.Maximum_Corners[entry].y, &range.Max_Y, sizeof(double)), 0);
        const bool first = std::abs(range.Min_X - x) < 1e-6;
        const double scale = first ? 1.0 / 3.0 : 0.1 + 0.2;
        EXPECT_EQ(std::memcmp(&scales.Scales[entry], &scale, sizeof(double)), 0);
        // Each store is searched for itself, so an index found in the scale record is not used on
        // the paper record.
        EXPECT_EQ(papers.Paper_Names[papers.Find_Entry(range)].ToUtf8(), first ? "ZK_A4" : "ZK_1000x650");
        EXPECT_EQ(papers.Copies[papers.Find_Entry(range)], first ? 1 : 4);
    }
    g_BPlot_Config.Frame_Exclude_Blank = saved_blank;
}

} // namespace
