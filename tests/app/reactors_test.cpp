// The database reactor maps an erased range marker to the row of the open batch dialog through
// the range or sheet that owns it; the editor reactor's flags.

#include "app/reactors.h"
#include "host/ed/editor_host.h"
#include "plot/pdf_merge.h"
#include "ranges/frame_sheets.h"
#include "ranges/marker_entities.h"
#include "ranges/plot_range.h"
#include "shell/bplot_config.h"
#include "tests/ranges/ranges_test_host.h"
#include "ui/batch_windows.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot2.h"

#include <utility>
#include <vector>

namespace {

// A generic batch dialog that records the rows it is told to delete.
class Recording_Dialog1 : public Dlg_BPlot1 {
public:
    // Does not call the base class, so the listed ranges stay in place and their indices remain
    // valid through the test. The caller's further rows are counted and then emptied out of its
    // array.
    void Delete_Rows(int row, bool erase, AcArray<int>& rows) override {
        Calls.push_back({row, erase});
        Further_Rows += rows.length();
        rows.setLogicalLength(0);
    }
    std::vector<std::pair<int, bool>> Calls;
    int Further_Rows = 0;
};

// Registers one reactor on the drawing's database, so erasing a marker runs the real notification
// path. The tests point the global set and dialog pointers at their own local objects.
class ReactorsTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        New_Drawing();
        Db()->addReactor(&m_reactor);
    }
    void TearDown() override {
        // The test's local sets and dialogs are already destroyed at this point. The reactor goes
        // first and the dangling globals are cleared next, before the base class takes the drawing
        // down.
        Db()->removeReactor(&m_reactor);
        g_Plot_Range_Set = nullptr;
        g_Frame_Sheet_Set = nullptr;
        g_Dlg_BPlot1 = nullptr;
        g_Dlg_BPlot2 = nullptr;
        g_Marker_Erase_Notify = 1;
        RangesTest::TearDown();
    }

    // Two calls with the same number give two separate entities at the same place, which is how
    // the tests get a marker whose number matches a row that is not its own.
    static AcDbObjectId Marker(int number) {
        return Create_Marker(number, AcGePoint3d(number * 100.0, 0, 0),
                             AcGePoint3d(number * 100.0 + 50, 50, 0), AcDbObjectId::kNull);
    }
    static void Set_Erased(AcDbObjectId id, bool erased) {
        // The last argument lets an already erased entity be opened; without it the erase could
        // not be undone through this helper.
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
        ASSERT_EQ(entity.openStatus(), Acad::eOk);
        EXPECT_EQ(entity->erase(erased), Acad::eOk);
    }

    MyDbReactor m_reactor;
};

TEST_F(ReactorsTest, AnErasedMarkerDropsTheRowOfItsRangeAndNothingElse) {
    // Ranges 1..3 are listed; a fourth, filtered out as too small, still carries the stale number 2
    // from before the filter.
    Recording_Dialog1 dialog;
    Plot_Range_Set& set = dialog.Range_Set;
    for (int i = 1; i <= 4; ++i) {
        auto* range = new Plot_Drawing1;
        // The fourth range gets number 2, the same as the second. Looking up rows by number alone
        // would therefore hit row 1.
        range->Marker = Marker(i == 4 ? 2 : i);
        set.All_Ranges.Add(range);
        if (i < 4)
            set.Kept_Ranges.Add(range);
    }
    Set_Marker_Number_And_State(set.All_Ranges[3]->Marker, -1, kMarker_Hidden);
    g_Plot_Range_Set = &set;
    g_Dlg_BPlot1 = &dialog;

    // Rows count from zero: index 2 in the kept list is the marker numbered 3 and must be reported
    // as row 2.
    Set_Erased(set.Kept_Ranges[2]->Marker, true);
    ASSERT_EQ(dialog.Calls.size(), 1u);
    EXPECT_EQ(dialog.Calls[0], std::make_pair(2, false)) << "row 3 of the list, markers left alone";
    EXPECT_EQ(dialog.Further_Rows, 0);

    Set_Erased(set.All_Ranges[3]->Marker, true);
    EXPECT_EQ(dialog.Calls.size(), 1u) << "the filtered-out marker's stale number 2 deletes no row";

    Set_Erased(set.Kept_Ranges[2]->Marker, false);
    EXPECT_EQ(dialog.Calls.size(), 1u) << "undoing the erase puts no row back and deletes none";

    {
        // The guard ends with this block. If it lived on, the checks below would pass whatever the
        // lookup did.
        Marker_Erase_Quiet quiet;
        Set_Erased(set.Kept_Ranges[0]->Marker, true);
    }
    EXPECT_EQ(dialog.Calls.size(), 1u) << "the plug-in's own erasing is not reported";

    const AcDbObjectId stranger = Marker(1);
    Set_Erased(stranger, true);
    EXPECT_EQ(dialog.Calls.size(), 1u) << "a marker of no listed range, though numbered 1";

    // The second range's marker has not been erased so far, so the closed dialog is the only
    // reason left for no call.
    g_Dlg_BPlot1 = nullptr;
    Set_Erased(set.Kept_Ranges[1]->Marker, true);
    EXPECT_EQ(dialog.Calls.size(), 1u) << "no open dialog";
}

TEST_F(ReactorsTest, AnErasedSheetMarkerNamesTheFrameTypeDialogsRow) {
    Dlg_BPlot2 dialog;
    Frame_Sheet_Set& sheets = dialog.Sheet_Set;
    for (int i = 1; i <= 2; ++i) {
        auto* sheet = new Plot_Drawing2;
        sheet->Marker = Marker(i);
        sheets.Sheets.Add(sheet);
    }
    g_Frame_Sheet_Set = &sheets;
    g_Dlg_BPlot2 = &dialog;
    // Asks the lookup directly instead of erasing, so the dialog and row it finds can be read
    // without a recording dialog.
    const Erased_Marker_Row second = Find_Erased_Marker_Row(sheets.Sheets[1]->Marker);
    // Both sides are compared as the hooks base, because a base's address can differ from that of
    // the whole object.
    EXPECT_EQ(second.Dialog, static_cast<Batch_Dialog_Hooks*>(&dialog));
    EXPECT_EQ(second.Row, 1);
    EXPECT_EQ(Find_Erased_Marker_Row(sheets.Sheets[0]->Marker).Row, 0);
    EXPECT_EQ(Find_Erased_Marker_Row(AcDbObjectId::kNull).Dialog, nullptr);
    const AcDbObjectId stranger = Marker(2);
    EXPECT_EQ(Find_Erased_Marker_Row(stranger).Row, -1) << "numbered 2, but no sheet's marker";
}

TEST_F(ReactorsTest, AMarkerErasedInTheFirstOfTwoDrawingsReachesTheDialogOnce) {
    // The fixture's reactor would report the erase as well, and a count of one would then say
    // nothing about the reactor set.
    Db()->removeReactor(&m_reactor);
    Doc_Reactor_Set reactors;
    // Must be set before the second drawing is made, since the new document is expected to get its
    // reactor from this set.
    g_Doc_Reactors = &reactors;
    AcApDocument* first = m_host->documents().curDocument();
    reactors.Attach_Db_Reactor(first);
    Recording_Dialog1 dialog;
    Plot_Range_Set& set = dialog.Range_Set;
    auto* range = new Plot_Drawing1;
    range->Marker = Marker(1);
    set.All_Ranges.Add(range);
    set.Kept_Ranges.Add(range);
    g_Plot_Range_Set = &set;
    g_Dlg_BPlot1 = &dialog;

    AcApDocument* second = New_Drawing() != nullptr ? m_host->documents().curDocument() : nullptr;
    ASSERT_NE(second, first);
    EXPECT_TRUE(reactors.Has_Db_Reactor(second)) << "the document reactor gave the new drawing its own";
    // The new drawing became current, so the first is made current again and locked before its
    // marker is opened for writing.
    m_host->documents().setCurDocument(first);
    Lock();
    Set_Erased(range->Marker, true);
    EXPECT_EQ(dialog.Calls.size(), 1u);
    // The set is a local variable, so its reactors are detached and the global pointer cleared
    // before it goes out of scope.
    reactors.Detach_All_Reactors();
    Detach_Point_Monitor();
    g_Doc_Reactors = nullptr;
}

TEST_F(ReactorsTest, TheEditorReactorNotesMenuChangesAndTheAddinsCommands) {
    MyAcEditorReactor reactor;
    g_Pdf_Merge_Seen = false;
    g_Pdf_Rotate_Seen = false;
    // One command comes in lower case and the other in upper case, so the name match has to ignore
    // case. The same holds for the system variable below.
    reactor.commandWillStart(L"z_pdf_merge");
    EXPECT_TRUE(g_Pdf_Merge_Seen);
    EXPECT_FALSE(g_Pdf_Rotate_Seen);
    reactor.commandWillStart(L"Z_PDF_ROTATE");
    EXPECT_TRUE(g_Pdf_Rotate_Seen);
    g_Pdf_Merge_Seen = false;
    g_Pdf_Rotate_Seen = false;

    reactor.sysVarChanged(L"menubar", true);
    EXPECT_EQ(g_Menubar_Changed, 1);
    reactor.commandEnded(L"LINE");
    EXPECT_EQ(g_Menubar_Changed, 0) << "the menu is repaired when the command ends";
    // Raises the flag again, so that the zero below can only come from the start of a command and
    // not from the earlier end.
    reactor.sysVarChanged(L"MENUBAR", true);
    reactor.commandWillStart(L"LINE");
    EXPECT_EQ(g_Menubar_Changed, 0) << "a new command starts afresh";
}

} // namespace
