// The sheet list highlights the drawing's marker of the range under the mouse: a range set's
// markers in a drawing, a list whose rows show its kept ranges.

#include "res/controls_test_ids.h"
#include "tests/ranges/ranges_test_host.h"

#include "host/gui/application.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/ddx.h"
#include "host/gui/embedded_files.h"
#include "host/gui/module_resources.h"
#include "ui/list_ctrl_rudav_uriz.h"

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_ui_test_resources);

namespace {

namespace ui = host::gui::automation;

// List becomes usable once the dialog is created: the data exchange binds it to the control
// IDC_TEST_LIST, which the tests address through the automation calls.
class Ranges_List_Dialog : public CDialog {
public:
    Ranges_List_Dialog() : CDialog(IDD_TEST_LIST) {}
    ListCtrl_RudavUriz List;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TEST_LIST, List); }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange that attaches List to its window, so the columns
        // can be inserted only after it.
        CDialog::OnInitDialog();
        List.InsertColumn(0, L"序 号", LVCFMT_CENTER, 60);
        List.InsertColumn(1, L"文 件 名", LVCFMT_CENTER, 120);
        List.InsertColumn(2, L"图面尺寸", LVCFMT_CENTER, 90);
        return TRUE;
    }
};

class SheetListMarkerTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        // Qt reads the platform name when the application object is made, so it has to be set
        // before EnsureApplication. The last argument 0 keeps a value that the environment already
        // holds.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        host::gui::EnsureApplication();
        std::string error;
        const host::gui::ModuleResourceImage image{&quorlin_ui_test_resources, "controls_test.rc"};
        ASSERT_TRUE(host::gui::AttachModuleResources(host::gui::ProgramInstance(), image, &error)) << error;
        New_Drawing();
        for (int i = 0; i < 3; ++i) {
            auto* range = new Plot_Drawing1;
            // The frames stand 1000 units apart and are 841 wide, so they do not overlap: the one
            // for row 1 runs from x = 1000 to 1841 and has number 2.
            range->Marker = Create_Marker(i + 1, AcGePoint3d(i * 1000.0, 0, 0),
                                          AcGePoint3d(i * 1000.0 + 841, 594, 0), AcDbObjectId::kNull);
            ASSERT_FALSE(range->Marker.isNull());
            // The same object goes into both lists in row order, so list row i stands for
            // Kept_Ranges entry i. State depends on that match.
            ranges.All_Ranges.Add(range);
            ranges.Kept_Ranges.Add(range);
        }
        ASSERT_TRUE(dialog.Create(IDD_TEST_LIST));
        dialog.ShowWindow(SW_SHOW);
        for (int row = 0; row < 3; ++row) {
            CString number;
            number.Format(L"%d", row + 1);
            list().InsertItem(row, number);
            list().SetItemText(row, 1, L"平面图");
            list().SetItemText(row, 2, L"841x594");
        }
        // Column 1 is registered as clickable and column 2 is not; the test that moves onto
        // another column relies on this difference.
        list().Clickable_Columns.append(1);
        list().Range_Set = &ranges;
    }
    void TearDown() override {
        // The list still holds the address of the range set, so its window goes before the set is
        // emptied.
        dialog.DestroyWindow();
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        ranges.Clear_Ranges();
        RangesTest::TearDown();
    }
    ListCtrl_RudavUriz& list() { return dialog.List; }
    // Reads the state from the drawing itself, not from the list. A marker that cannot be opened
    // gives -1, and the pointer closes the object on return, so the list can open it again at the
    // next mouse move.
    int State(int row) {
        AcDbObjectPointer<Temp_PlotRec> marker(ranges.Kept_Ranges.GetAt(row)->Marker, AcDb::kForRead);
        return marker.openStatus() == Acad::eOk ? marker->State() : -1;
    }
    // Aims at the middle of the cell, shifted by dx. A failed assertion here leaves just this
    // helper; the calling test goes on.
    void Hover(int row, int column, int dx = 0) {
        CRect cell;
        list().GetSubItemRect(row, column, LVIR_LABEL, cell);
        const CPoint c = cell.CenterPoint();
        ASSERT_EQ(ui::MoveMouse(dialog, IDC_TEST_LIST, c.x + dx, c.y), "");
    }

    Plot_Range_Set ranges;
    Ranges_List_Dialog dialog;
};

TEST_F(SheetListMarkerTest, TheRangeUnderTheMouseIsHighlighted) {
    Hover(1, 1);
    EXPECT_EQ(State(1), kMarker_Highlighted);
    EXPECT_EQ(State(0), kMarker_Normal);
    // The mouse goes straight from row 1 to row 2 without leaving the list, so one move has to
    // restore the old marker and highlight the new one.
    Hover(2, 1);
    EXPECT_EQ(State(1), kMarker_Normal);
    EXPECT_EQ(State(2), kMarker_Highlighted);
    ASSERT_EQ(ui::LeaveMouse(dialog, IDC_TEST_LIST), "");
    EXPECT_EQ(State(2), kMarker_Normal);
}

TEST_F(SheetListMarkerTest, ASelectedRowsMarkerStaysHighlightedWhenTheMouseLeaves) {
    list().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Hover(0, 1);
    EXPECT_EQ(State(0), kMarker_Highlighted);
    ASSERT_EQ(ui::LeaveMouse(dialog, IDC_TEST_LIST), "");
    EXPECT_EQ(State(0), kMarker_Highlighted);
}

TEST_F(SheetListMarkerTest, MovingWithinTheCellOrOntoAnotherColumnChangesNoMarkerOrClearsIt) {
    Hover(1, 1);
    ASSERT_EQ(State(1), kMarker_Highlighted);
    // Put the marker back by hand: a move inside the same cell must not touch it again.
    Set_Marker_Number_And_State(ranges.Kept_Ranges.GetAt(1)->Marker, -1, kMarker_Normal);
    // Five units off the centre is still well inside the column, which is 120 wide.
    Hover(1, 1, 5);
    EXPECT_EQ(State(1), kMarker_Normal);
    // Highlighting by hand again makes the later return to normal the work of the move to column
    // 2.
    Set_Marker_Number_And_State(ranges.Kept_Ranges.GetAt(1)->Marker, -1, kMarker_Highlighted);
    Hover(1, 2);
    EXPECT_EQ(list().Hot_Row, -1);
    EXPECT_EQ(State(1), kMarker_Normal);
}

TEST_F(SheetListMarkerTest, ThePlainAndEditModesLeaveTheMarkersAlone) {
    for (const int mode : {kList_Mode_Plain, kList_Mode_Edit}) {
        list().Mode = mode;
        // Each mode hovers over its own row, first 0 and then 2, so the second move cannot be
        // passed over as one within the same cell.
        Hover(mode == kList_Mode_Plain ? 0 : 2, 1);
        EXPECT_EQ(State(0), kMarker_Normal) << mode;
        EXPECT_EQ(State(2), kMarker_Normal) << mode;
    }
}

TEST_F(SheetListMarkerTest, WithoutARangeSetNoMarkerChanges) {
    list().Range_Set = nullptr;
    Hover(1, 1);
    // The hot row follows the mouse even without a range set; just the marker stays as it was.
    EXPECT_EQ(list().Hot_Row, 1);
    EXPECT_EQ(State(1), kMarker_Normal);
}

} // namespace
