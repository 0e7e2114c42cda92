// The sheet list: its zebra, red, grey, shaded and hot cells and glyphs as drawn, the hot cell that
// follows the mouse (standing for every selected row in a multi-row column), red cells through row
// deletions, column fitting, dropped files and header clicks that sort up and down in turn.

#include "controls_test_env.h"
#include "res/controls_test_ids.h"

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/ddx.h"
#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "tests/support/scratch_home.h"
#include "ui/list_ctrl_rudav_uriz.h"
#include "ui/list_sort.h"

#include <vector>

namespace {

namespace ui = host::gui::automation;

// The generic batch's columns: number, preview, file name, delete, paper, scale, size.
const wchar_t* const kHeadings[] = {L"序 号",    L"预 览",    L"文 件 名", L"删 除",
                                    L"纸张尺寸", L"打印比例", L"图面尺寸"};
// Positions in kHeadings. The number column, 0, and the size column, 6, are written as plain
// numbers in the tests.
constexpr int kPreview = 1, kName = 2, kDelete = 3, kPaper = 4, kScale = 5;

class List_Dialog : public CDialog {
public:
    List_Dialog() : CDialog(IDD_TEST_LIST) {}

    ListCtrl_RudavUriz List;
    // Kept across header clicks, because the sort direction depends on the clicks that came
    // before.
    Column_Sort_Order Order;
    std::vector<CString> Dropped;
    int Drop_Messages = 0;
    // The rows each cell click acted for, as an owner takes them.
    std::vector<std::vector<int>> Clicked;

protected:
    // Attaches List to the control of the template. Until this has run, List has no window and its
    // calls have nothing to act on.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TEST_LIST, List); }
    BOOL OnInitDialog() override {
        // The base call comes first because it runs DoDataExchange, which attaches List. The style
        // and the columns below need that window.
        CDialog::OnInitDialog();
        List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (int column = 0; column < 7; ++column)
            List.InsertColumn(column, kHeadings[column], LVCFMT_CENTER, 60);
        return TRUE;
    }
    void OnColumnClick(NMHDR* header, LRESULT* result) {
        // The cast works because NMHDR is the first member of NMLISTVIEW, and the list sends the
        // larger structure with this notification.
        const auto* click = reinterpret_cast<NMLISTVIEW*>(header);
        // Next_Ascending takes no column, so the direction turns with each click, even when the
        // click lands on another heading.
        Sort_List_By_Column(List, click->iSubItem, Order.Next_Ascending());
        *result = 0;
    }
    void OnClick(NMHDR* header, LRESULT* result) {
        const auto* cell = reinterpret_cast<NMITEMACTIVATE*>(header);
        // The list is asked for the rows instead of the selection being read here, because a plain
        // click has already reduced the selection by the time this notification arrives.
        const AcArray<int> rows = List.Clicked_Rows(cell->iSubItem, cell->iItem);
        Clicked.emplace_back(rows.asArrayPtr(), rows.asArrayPtr() + rows.length());
        *result = 0;
    }
    // Messages and names are counted apart, so that one drop of two files can be told from two
    // drops of one file each.
    LRESULT OnDropped(WPARAM, LPARAM drop) {
        ++Drop_Messages;
        auto* handle = reinterpret_cast<HDROP>(drop);
        // The index 0xFFFFFFFF asks DragQueryFile for the number of files instead of a name.
        const UINT count = DragQueryFile(handle, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[260];
            DragQueryFile(handle, i, name, 260);
            Dropped.push_back(CString(name));
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(List_Dialog, CDialog)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TEST_LIST, &List_Dialog::OnColumnClick)
ON_NOTIFY(NM_CLICK, IDC_TEST_LIST, &List_Dialog::OnClick)
ON_MESSAGE(WM_LIST_DROP_FILES, &List_Dialog::OnDropped)
END_MESSAGE_MAP()

struct Row_Texts {
    const wchar_t* number;
    const wchar_t* name;
    const wchar_t* paper;
    const wchar_t* scale;
    const wchar_t* size;
};

// Given in column order, without the preview and delete texts, which SetUp writes the same for
// each row. The numbers and sizes are chosen so that value order and text order can differ in the
// sorting tests.
const Row_Texts kRows[] = {
    {L"1", L"总平面图-01", L"A1", L"1:100", L"841x594"},
    {L"2", L"一层平面图-02", L"A2", L"1:50", L"594x420"},
    {L"3", L"立面图-03", L"A1+1/4", L"1:100", L"1051x594"},
    {L"4", L"剖面图-04", L"A3", L"1:20", L"420x297"},
    {L"5", L"节点详图-05", L"A4", L"1:5", L"297x210"},
};

class SheetListTest : public ControlsTest {
protected:
    // Each test gets a fresh dialog with five rows, no selection set and a new sort order. The
    // base set-up runs before the window is created, and TearDown undoes the two in reverse.
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_TEST_LIST));
        dialog.ShowWindow(SW_SHOW);
        for (int row = 0; row < 5; ++row) {
            const Row_Texts& r = kRows[row];
            // InsertItem creates the row and fills column 0. The other cells can be set only once
            // the row exists.
            list().InsertItem(row, r.number);
            // The preview and delete cells hold plain words, while the drawing tests look for an
            // eye and for a tick or cross in their place.
            list().SetItemText(row, kPreview, L"EYE");
            list().SetItemText(row, kName, r.name);
            list().SetItemText(row, kDelete, L"DEL");
            list().SetItemText(row, kPaper, r.paper);
            list().SetItemText(row, kScale, r.scale);
            list().SetItemText(row, 6, r.size);
        }
        // Columns 0 and 6 are left out, which gives the hover tests a column that must not become
        // hot.
        for (const int column : {kPreview, kName, kDelete, kPaper, kScale})
            list().Clickable_Columns.append(column);
        // Scale and name are clickable but not multi-row, so a click there acts for its own row
        // even when several rows are selected.
        list().Multi_Row_Columns.append(kDelete);
        list().Multi_Row_Columns.append(kPaper);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        ControlsTest::TearDown();
    }
    ListCtrl_RudavUriz& list() { return dialog.List; }
    // LVIR_LABEL is needed for column 0: with LVIR_BOUNDS a list view returns the rectangle of the
    // whole row for sub-item 0, and samples would fall into other cells.
    CRect Cell(int row, int column) {
        CRect r;
        list().GetSubItemRect(row, column, LVIR_LABEL, r);
        return r;
    }
    // Moves the mouse to the middle of the cell. A failed ASSERT here leaves only this helper, so
    // the calling test runs on with the old hot cell.
    void Hover(int row, int column) {
        const CPoint c = Cell(row, column).CenterPoint();
        ASSERT_EQ(ui::MoveMouse(dialog, IDC_TEST_LIST, c.x, c.y), "");
    }
    // Replaces the selection: the first loop clears each row, the second sets the wanted ones. The
    // mask LVIS_SELECTED keeps other item states, such as focus, unchanged. No mouse input is
    // involved.
    void Select(std::initializer_list<int> rows) {
        for (int row = 0; row < list().GetItemCount(); ++row)
            list().SetItemState(row, 0, LVIS_SELECTED);
        for (const int row : rows)
            list().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // QRect takes a width and a height where CRect stores its right and bottom edges, hence the
    // conversion.
    static QRect Q(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
    static std::vector<int> Rows(const AcArray<int>& rows) {
        std::vector<int> out;
        for (int i = 0; i < rows.length(); ++i)
            out.push_back(rows[i]);
        return out;
    }

    List_Dialog dialog;
};

TEST_F(SheetListTest, SubclassingMakesAnOwnerDrawnReportList) {
    EXPECT_EQ(list().GetStyle() & (LVS_REPORT | LVS_OWNERDRAWFIXED), LVS_REPORT | LVS_OWNERDRAWFIXED);
    EXPECT_STREQ(list().GetRuntimeClass()->m_lpszClassName, "ListCtrl_RudavUriz");
    EXPECT_TRUE(list().IsKindOf(RUNTIME_CLASS(CListCtrl)));
}

// Even and odd count from row 0, so the first row on screen is a shaded one. Selection and
// Shaded_Rows are then tried on rows 1 and 3, which would otherwise show the window colour. Each
// change needs a new picture, as the earlier one is a fixed snapshot.
TEST_F(SheetListTest, EvenRowsAreShadedOddRowsTakeTheWindowColour) {
    const QImage picture = Picture(list());
    // Sample the empty margin at the bottom-left corner of the number cell.
    const auto background = [&](int row) {
        const CRect c = Cell(row, 0);
        return picture.pixelColor(c.left + 2, c.bottom - 2);
    };
    EXPECT_EQ(background(0), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(background(1), Of(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(background(2), QColor(0xE6, 0xE6, 0xE6));
    Select({1});
    EXPECT_EQ(Picture(list()).pixelColor(Cell(1, 0).left + 2, Cell(1, 0).bottom - 2),
              Of(GetSysColor(COLOR_HIGHLIGHT)));
    list().Shaded_Rows.append(3);
    EXPECT_EQ(Picture(list()).pixelColor(Cell(3, 0).left + 2, Cell(3, 0).bottom - 2),
              QColor(0xA0, 0xA0, 0xA0));
}

TEST_F(SheetListTest, RedCellsAreRedAndGreyColumnsWinOverRed) {
    const QColor red(255, 0, 0), grey(0xC0, 0xC0, 0xC0);
    // The count before marking must be zero, otherwise the red found afterwards would prove
    // nothing.
    EXPECT_EQ(Count_Near(Picture(list()), Q(Cell(1, kName)), red, 60), 0);
    list().Add_Red_Cell(1, kName);
    EXPECT_GT(Count_Near(Picture(list()), Q(Cell(1, kName)), red, 60), 5);
    list().Grey_Columns.append(kName);
    const QImage picture = Picture(list());
    EXPECT_EQ(Count_Near(picture, Q(Cell(1, kName)), red, 60), 0);
    EXPECT_GT(Count_Near(picture, Q(Cell(1, kName)), grey, 12), 5);
    // The grey column is taken away first, so that the grey row alone has to suppress the red that
    // is still recorded for this cell.
    list().Grey_Columns.removeAll();
    list().Grey_Rows.append(1);
    EXPECT_EQ(Count_Near(Picture(list()), Q(Cell(1, kName)), red, 60), 0);
}

// The item number -1 arrives as the largest UINT. The bitmap is filled with RGB(1, 2, 3), and a
// sample at every seventh pixel along its middle must still show that colour after DrawItem.
TEST_F(SheetListTest, ANegativeRowDrawsNothing) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 400, 20);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 400, 20, RGB(1, 2, 3));
    DRAWITEMSTRUCT draw{ODT_LISTVIEW,
                        IDC_TEST_LIST,
                        static_cast<UINT>(-1),
                        ODA_DRAWENTIRE,
                        0,
                        list().m_hWnd,
                        dc.m_hDC,
                        RECT{0, 0, 400, 20},
                        0};
    list().DrawItem(&draw);
    for (int x = 0; x < 400; x += 7)
        EXPECT_EQ(dc.GetPixel(x, 10), RGB(1, 2, 3)) << x;
    // The old bitmap goes back before the locals are destroyed. The bitmap is destroyed before the
    // device context, and GDI does not delete a bitmap that is still selected.
    dc.SelectObject(old);
}

// The cold delete cell has text-coloured pixels and no red. Moving to the name cell of the same
// row takes the cross away again, so being hot belongs to one cell and not to its row.
TEST_F(SheetListTest, TheHotCellIsBoldBlueAndTheDeleteTickTurnsIntoARedCross) {
    const QColor blue(0, 0, 255), red(255, 0, 0);
    EXPECT_EQ(Count_Near(Picture(list()), Q(Cell(2, kDelete)), red, 60), 0);
    EXPECT_GT(Count_Near(Picture(list()), Q(Cell(2, kDelete)), Of(GetSysColor(COLOR_WINDOWTEXT)), 120), 3);
    Hover(2, kDelete);
    EXPECT_EQ(list().Hot_Row, 2);
    EXPECT_EQ(list().Hot_Column, kDelete);
    EXPECT_GT(Count_Near(Picture(list()), Q(Cell(2, kDelete)), red, 60), 5);
    Hover(2, kName);
    const QImage picture = Picture(list());
    EXPECT_GT(Count_Near(picture, Q(Cell(2, kName)), blue, 60), 10);
    EXPECT_EQ(Count_Near(picture, Q(Cell(2, kDelete)), red, 60), 0);
}

TEST_F(SheetListTest, TheEyeHasAFilledPupilOnlyOnTheHotCell) {
    // Takes a new picture on every call, so that the same lambda shows the state before and after
    // the hover. It reads the one pixel at the middle of the cell, where a filled pupil would be.
    const auto pupil = [&](int row) {
        const QImage picture = Picture(list());
        const CPoint c = Cell(row, kPreview).CenterPoint();
        return picture.pixelColor(c.x, c.y);
    };
    const QColor ink = Of(GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_NE(pupil(1), ink);
    // The ring and lids are drawn in the text colour around the centre.
    EXPECT_GT(Count_Near(Picture(list()), Q(Cell(1, kPreview)), ink, 60), 10);
    Hover(1, kPreview);
    EXPECT_EQ(pupil(1), QColor(0, 0, 255));
}

TEST_F(SheetListTest, RedefineCellsShowTwoCornerBrackets) {
    list().SetItemText(4, kName, L"redefine");
    const CRect cell = Cell(4, kName);
    const QImage picture = Picture(list());
    const QColor ink = Of(GetSysColor(COLOR_WINDOWTEXT));
    const CPoint c = cell.CenterPoint();
    // The uprights stand 0.4 of the cell height to either side of the centre. In a cell 20 pixels
    // high that is 8 pixels left and 8 right. The centre itself must stay free of ink, so the word
    // is not simply drawn as text there.
    const double g = 0.4 * cell.Height();
    // The left bracket's upright and the right bracket's upright.
    EXPECT_EQ(picture.pixelColor(static_cast<int>(c.x - g), c.y), ink);
    EXPECT_EQ(picture.pixelColor(static_cast<int>(c.x + g), c.y), ink);
    EXPECT_NE(picture.pixelColor(c.x, c.y), ink);
}

// Rows 0, 2 and 3 are selected. Hovering over the delete cell of row 2 marks all three, and row 1
// in between stays plain.
TEST_F(SheetListTest, AMultiRowColumnOfASelectedRowStandsForTheWholeSelection) {
    Select({0, 2, 3});
    Hover(2, kDelete);
    EXPECT_EQ(Rows(list().Hovered_Rows), (std::vector<int>{0, 2, 3}));
    const QImage picture = Picture(list());
    for (const int row : {0, 2, 3})
        EXPECT_GT(Count_Near(picture, Q(Cell(row, kDelete)), QColor(255, 0, 0), 60), 5) << row;
    EXPECT_EQ(Count_Near(picture, Q(Cell(1, kDelete)), QColor(255, 0, 0), 60), 0);
    // An unselected row stands for itself, and so does a selected row in a single-row column.
    Hover(1, kDelete);
    EXPECT_EQ(Rows(list().Hovered_Rows), (std::vector<int>{1}));
    Hover(3, kName);
    EXPECT_EQ(Rows(list().Hovered_Rows), (std::vector<int>{3}));
    // Hover_Rows answers for a cell without the mouse being there. Row 0 is still selected, as
    // hovering leaves the selection alone, so the paper column gives all three rows. Column -1
    // gives none.
    EXPECT_EQ(Rows(list().Hover_Rows(kPaper, 0)), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Rows(list().Hover_Rows(-1, 0)), std::vector<int>{});
    EXPECT_EQ(list().First_Selected_Row(), 0);
}

// A person's click: rows chosen with Ctrl, then a click without keys, which reduces the selection to
// its own row before the owner hears of it. The owner still acts for the rows the cell showed marked
// while the mouse came over it.
TEST_F(SheetListTest, AClickActsForTheRowsItsCellShowedBeforeTheClickReducedTheSelection) {
    struct Case {
        int row;
        int column;
        std::vector<int> acted_for;
    };
    // With rows 0, 2 and 3 selected, the first two cases hit a multi-row column in a selected row.
    // The third hits an unselected row, and the last two hit single-row columns.
    const Case cases[] = {
        {2, kDelete, {0, 2, 3}}, {3, kPaper, {0, 2, 3}}, {1, kDelete, {1}}, {3, kName, {3}}, {2, kScale, {2}},
    };
    for (const Case& c : cases) {
        // A plain click on row 0 first reduces what the previous case left selected, then the Ctrl
        // clicks add rows 2 and 3. Column 0 is not clickable.
        ASSERT_EQ(ui::ClickListCell(dialog, IDC_TEST_LIST, 0, 0), "");
        for (const int row : {2, 3})
            ASSERT_EQ(ui::ClickListCell(dialog, IDC_TEST_LIST, row, 0, ui::Mouse::Click, MK_CONTROL), "");
        // The preparing clicks reach OnClick too, so their entries are dropped before the click
        // under test.
        dialog.Clicked.clear();
        ASSERT_EQ(ui::ClickListCell(dialog, IDC_TEST_LIST, c.row, c.column), "");
        // Comparing the whole outer vector also proves that the owner heard of exactly one click.
        EXPECT_EQ(dialog.Clicked, std::vector<std::vector<int>>{c.acted_for}) << c.row << "," << c.column;
        // Only the clicked row is left selected, so the rows acted for cannot have come from the
        // selection as it is now.
        EXPECT_EQ(list().GetSelectedCount(), 1u) << c.row << "," << c.column;
    }
}

// Rows deleted under the mouse: the hot cell stands for the rows it stands for after the deletion.
TEST_F(SheetListTest, RowsDeletedUnderTheMouseLeaveTheHotCellStandingForTheRowsNowThere) {
    Select({0, 2, 3});
    Hover(2, kDelete);
    // The old rows 2 and 3 move up to 1 and 2 and stay selected. The resting mouse is now over the
    // old row 3, which is selected, so the cell stands for rows 1 and 2.
    list().DeleteItem(0);
    EXPECT_EQ(Rows(list().Hovered_Rows), (std::vector<int>{1, 2}));
    // This removes the old row 3. The old row 4 moves up under the mouse and is not selected, so
    // the cell now stands for row 2 alone.
    list().DeleteItem(2);
    EXPECT_EQ(Rows(list().Hovered_Rows), (std::vector<int>{2}));
    ASSERT_EQ(ui::ClickListCell(dialog, IDC_TEST_LIST, 2, kDelete), "");
    EXPECT_EQ(dialog.Clicked, std::vector<std::vector<int>>{{2}});
}

TEST_F(SheetListTest, ColumnsThatAreNotClickableAndRowsWithoutHoverHaveNoHotCell) {
    Hover(1, kName);
    // A hot cell has to exist first, otherwise the -1 after the next move could be just the
    // starting state.
    ASSERT_EQ(list().Hot_Row, 1);
    Hover(1, 6);
    EXPECT_EQ(list().Hot_Row, -1);
    EXPECT_EQ(list().Hot_Column, -1);
    EXPECT_TRUE(list().Hovered_Rows.isEmpty());
    // The name column is clickable, so it is the row's entry in No_Hover_Rows that keeps this cell
    // from becoming hot.
    list().No_Hover_Rows.append(4);
    Hover(4, kName);
    EXPECT_EQ(list().Hot_Row, -1);
}

// Leave_Tracking is set while the mouse is over the list and must fall when it leaves. Windows
// uses up a request for a leave message once that message is sent, so a later visit needs a new
// one.
TEST_F(SheetListTest, LeavingTheListClearsTheHotCell) {
    Hover(3, kPaper);
    EXPECT_TRUE(list().Leave_Tracking);
    ASSERT_EQ(ui::LeaveMouse(dialog, IDC_TEST_LIST), "");
    EXPECT_EQ(list().Hot_Row, -1);
    EXPECT_EQ(list().Hot_Column, -1);
    EXPECT_TRUE(list().Hovered_Rows.isEmpty());
    EXPECT_FALSE(list().Leave_Tracking);
}

TEST_F(SheetListTest, TheEditModeFramesTheHotCell) {
    list().Mode = kList_Mode_Edit;
    // The edit row differs from the hovered row, so the blue pixel found below belongs to the
    // frame of the hot cell.
    list().Edit_Row = 0;
    Hover(2, kPreview);
    const CRect cell = Cell(2, kPreview);
    const QImage picture = Picture(list());
    // The frame runs 2 pixels inside the cell's left edge, in blue.
    EXPECT_EQ(picture.pixelColor(cell.left + 2, cell.CenterPoint().y), QColor(0, 0, 255));
}

TEST_F(SheetListTest, RedCellsStayUniqueAndFollowDeletedRows) {
    list().Add_Red_Cell(3, kPaper);
    list().Add_Red_Cell(3, kPaper);
    // Adding the same cell twice leaves one entry. Red_Cell_Rows has one entry for each red cell,
    // not for each row.
    EXPECT_EQ(list().Red_Cell_Rows.length(), 1);
    list().Add_Red_Cell(3, kScale);
    // Row 5 lies past the five rows of the list and is accepted all the same, so the red cells are
    // kept without regard to the row count.
    list().Add_Red_Cell(5, kPaper);
    list().Add_Red_Cell(1, kName);
    // Row 3 counts as deleted: its two entries go, row 5 becomes 4 and row 1 stays, which leaves
    // two of the four. The call changes only the red cells and does not delete a list row.
    list().Shift_Red_Cells(3);
    EXPECT_FALSE(list().Is_Red_Cell(3, kPaper));
    EXPECT_FALSE(list().Is_Red_Cell(3, kScale));
    EXPECT_TRUE(list().Is_Red_Cell(4, kPaper));
    EXPECT_TRUE(list().Is_Red_Cell(1, kName));
    EXPECT_EQ(list().Red_Cell_Rows.length(), 2);
    list().Remove_Red_Cell(1, kName);
    EXPECT_FALSE(list().Is_Red_Cell(1, kName));
}

TEST_F(SheetListTest, FittedColumnsTakeTheWiderOfTextAndHeadingPlusEight) {
    // Fitting comes before the window rectangle is taken, so the comparison at the end covers only
    // the fitting of single columns in the loop.
    list().Auto_Fit_All_Columns(&dialog);
    CRect before;
    list().GetWindowRect(&before);
    for (int column = 0; column < 7; ++column) {
        // The list view itself measures the widest text and then the heading. If the texts need 60
        // and the heading 44, Auto_Fit_Column has to give 68.
        list().SetColumnWidth(column, LVSCW_AUTOSIZE);
        const int cells = list().GetColumnWidth(column);
        list().SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        const int heading = list().GetColumnWidth(column);
        list().Auto_Fit_Column(column, &dialog);
        // Column 6 is left out because LVSCW_AUTOSIZE_USEHEADER stretches the last column over the
        // remaining width, so its measure is not that of the heading.
        if (column < 6) {
            EXPECT_EQ(list().GetColumnWidth(column), std::max(cells, heading) + 8) << column;
        }
    }
    CRect after;
    list().GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // The last column is fitted to its texts, not stretched over the rest of the list.
    CRect client;
    list().GetClientRect(&client);
    int left = 0;
    for (int column = 0; column < 6; ++column)
        left += list().GetColumnWidth(column);
    EXPECT_LT(list().GetColumnWidth(6), client.Width() - left);
}

TEST_F(SheetListTest, DroppedFilesReachTheParentAndTheDropIsReleased) {
    // The drop is aimed at the list's own window, yet the dialog does the counting. The list
    // therefore has to pass it on as WM_LIST_DROP_FILES, in one message that carries both names in
    // order.
    list().DragAcceptFiles(TRUE);
    ASSERT_TRUE(host::gui::DropFiles(list().m_hWnd, {CString("/tmp/a.dwg"), CString("/tmp/图纸 b.dwg")},
                                     POINT{5, 5}));
    EXPECT_EQ(dialog.Drop_Messages, 1);
    EXPECT_EQ(dialog.Dropped, (std::vector<CString>{CString("/tmp/a.dwg"), CString("/tmp/图纸 b.dwg")}));
}

// The third click goes to another column and sorts upwards, because it follows a downward sort.
// Looking at the name beside number 5 shows that whole rows move and not just the cells of the
// sorted column.
TEST_F(SheetListTest, HeaderClicksSortUpThenDownInTurn) {
    ASSERT_EQ(ui::ClickListHeader(dialog, IDC_TEST_LIST, 0), "");
    EXPECT_EQ(list().GetItemText(0, 0), CString("1"));
    ASSERT_EQ(ui::ClickListHeader(dialog, IDC_TEST_LIST, 0), "");
    EXPECT_EQ(list().GetItemText(0, 0), CString("5"));
    EXPECT_EQ(list().GetItemText(4, 0), CString("1"));
    EXPECT_EQ(list().GetItemText(0, kName), CString("节点详图-05"));
    ASSERT_EQ(ui::ClickListHeader(dialog, IDC_TEST_LIST, 6), "");
    // Sizes are texts, not numbers: "1051x594" sorts before "297x210".
    EXPECT_EQ(list().GetItemText(0, 6), CString("1051x594"));
    EXPECT_EQ(list().GetItemText(4, 6), CString("841x594"));
}

// Compared as text, "10" would come before "2". By value it follows 2, 3, 4 and 5, so the row
// moves from 0 to 4 and takes its selection and name along.
TEST_F(SheetListTest, NumbersSortByValueAndSelectionMovesWithItsRow) {
    list().SetItemText(0, 0, L"10");
    Select({0});
    ASSERT_EQ(ui::ClickListHeader(dialog, IDC_TEST_LIST, 0), "");
    EXPECT_EQ(list().GetItemText(4, 0), CString("10"));
    EXPECT_EQ(list().First_Selected_Row(), 4);
    EXPECT_EQ(list().GetItemText(4, kName), CString("总平面图-01"));
}

// Combines fitted columns, a red cell, a grey row, a selection and a hot multi-row cell in one
// picture.
TEST_F(SheetListTest, SampleSheetListPicture) {
    list().Auto_Fit_All_Columns(&dialog);
    list().Add_Red_Cell(2, kPaper);
    list().Grey_Rows.append(4);
    Select({0, 3});
    Hover(3, kDelete);
    const quorlin::test::Scratch_Folder scratch("quorlin-pictures");
    ASSERT_FALSE(scratch.path().empty());
    // When the variable is set, the picture goes to that folder and can be looked at afterwards.
    // Otherwise it goes to the scratch folder.
    const char* folder = std::getenv("QUORLIN_PICTURES_DIR");
    const std::string path =
        (folder != nullptr ? std::string(folder) : scratch.path().string()) + "/sheet_list.png";
    ASSERT_EQ(ui::SavePng(dialog, path), "");
    // The file is read back, so an empty or unreadable picture fails even if saving reported no
    // error.
    const QImage saved(QString::fromStdString(path));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), dialog.m_hWnd->widget->size());
}

} // namespace
