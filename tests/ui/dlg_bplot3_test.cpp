// Dialog 830 on the grid fixture (range_grid.dxf: nine 400 x 280 frames) with two printers in
// memory, driven through its controls: the printer and its papers, copies and papers per row or for
// the selection, PLT output, deletion, the filter and the order, the remembered rows, and what OK
// and Cancel keep.

#include "host/gui/automation.h"
#include "host/gui/module_resources.h"
#include "host/plot/plot_command.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/ranges/ranges_ui_fake.h"
#include "tests/support/recording_printers.h"
#include "tests/ui/dialog_pictures.h"
#include "tests/ui/popup_answers.h"
#include "ui/dlg_bplot3.h"
#include "ui/dlg_filter.h"
#include "ui/dlg_options.h"
#include "ui/dlg_sort_type.h"

#include <filesystem>
#include <optional>

namespace {

namespace ui = host::gui::automation;
using quorlin::test::Recording_Printers;
using quorlin::test::Recording_Printers_Installed;

using popup_answers::Answer_Popup;
using popup_answers::Popup_Seen;

// The fixture owns one dialog at a time and plays the part of the command that normally runs it.
// SetUp puts test printers and empty plotter folders in place of the real ones, Open builds a
// dialog and fills its rows from the drawing, and the tests then work its controls by automation.
// The dialog, its options and its ranges are also reached through three globals, so Open, Close
// and TearDown have to keep those in step with m_dialog.
class DlgBPlot3Test : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        // The recording printers have to be installed before a test calls Open, because the dialog
        // picks its device and papers while it is set up.
        m_printers.emplace(m_dir / "jobs");
        std::filesystem::create_directories(m_dir / "plotters");
        // The order here, config, description, style, is the order TearDown restores by index. The
        // three folders are process-wide, so a changed value would otherwise reach later tests.
        m_saved_folders = {g_Printer_Config_Dirs, g_Printer_Desc_Dirs, g_Printer_Style_Dirs};
        const CString plotters = CString::FromUtf8((m_dir / "plotters").string());
        g_Printer_Config_Dirs = plotters;
        g_Printer_Desc_Dirs = plotters;
        g_Printer_Style_Dirs = plotters;
        host::plot::RegisterPlotCommands(*m_host);
        // Keys and values are two arrays that belong together, so both are emptied. A paper
        // remembered by an earlier test would replace the A4 that many tests here expect as the
        // first paper.
        g_BPlot_Config.Printer_Paper_Keys.RemoveAll();
        g_BPlot_Config.Printer_Paper_Values.RemoveAll();
        Open_Fixture("range_grid.dxf");
    }
    void TearDown() override {
        // The dialog goes first, while its resources, printers and host still exist. The two
        // expectations then check that destroying it has cleared the globals that pointed at it
        // and at its ranges.
        Close();
        EXPECT_EQ(g_Dlg_BPlot3, nullptr);
        EXPECT_EQ(g_Plot_Range_Set, nullptr);
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        g_Printer_Config_Dirs = m_saved_folders[0];
        g_Printer_Desc_Dirs = m_saved_folders[1];
        g_Printer_Style_Dirs = m_saved_folders[2];
        m_printers.reset();
        RangesTest::TearDown();
    }

    // Opens the dialog as the command does, with the drawing's options as `options` gives them.
    void Open(const std::function<void(Dwg_Plot_Setting&)>& options = nullptr) {
        // A second Open in one test starts from a new dialog, so whatever it shows must have come
        // through stored state and not through members of the old one.
        Close();
        m_dialog = new Dlg_BPlot3();
        g_Dlg_BPlot3 = m_dialog;
        // A failed assertion leaves only this helper, not the test that called it. The pointer is
        // already in m_dialog by then, so TearDown still deletes the dialog.
        ASSERT_TRUE(m_dialog->Create(IDD_DLG_BPLOT3, nullptr));
        Read_Dwg_Plot_Setting(m_dialog->Options);
        // With a limit of zero the small-range filter below drops no frame, and all nine reach the
        // list. A test's own changes come after this line and can override it.
        m_dialog->Options.Filter_Percent = 0;
        if (options)
            options(m_dialog->Options);
        // Both globals must point into the new dialog before the search, which works on the active
        // options and range set. They point at members, so they are valid only as long as the
        // dialog is.
        g_Active_Dwg_Plot_Setting = &m_dialog->Options;
        g_Plot_Range_Set = &m_dialog->Range_Set;
        // The choice and the typed answer are queued ahead of Find_Ranges, since nobody is there
        // to reply once it runs.
        m_ui.Choices.push_back(0);
        Answer("\n");
        ASSERT_TRUE(m_dialog->Range_Set.Find_Ranges());
        m_dialog->Range_Set.Filter_Small_Ranges();
        // Set_Up comes after the search and the filter because the rows are made from the kept
        // ranges.
        m_dialog->Set_Up();
        m_dialog->ShowWindow(SW_SHOW);
    }
    // Does nothing without a dialog, so Open and TearDown can both call it at any time.
    void Close() {
        if (m_dialog == nullptr)
            return;
        m_dialog->DestroyWindow();
        delete m_dialog;
        m_dialog = nullptr;
        // The active options were a member of the dialog just deleted. The pointer moves back to
        // the fixture's own options so that it does not dangle.
        g_Active_Dwg_Plot_Setting = &m_options;
    }

    CListCtrl& List() { return *static_cast<CListCtrl*>(m_dialog->GetDlgItem(IDC_BP3_LIST)); }
    // The same control as List, seen as its derived type for the grey and clickable column sets.
    // The cast is unchecked and holds only while the dialog makes this control with that class.
    ListCtrl_RudavUriz& Sheet_List() {
        return *static_cast<ListCtrl_RudavUriz*>(m_dialog->GetDlgItem(IDC_BP3_LIST));
    }
    // Returns the texts from the top row down. Comparing the whole vector therefore checks the
    // number of rows and their order along with the texts.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < List().GetItemCount(); ++i)
            texts.push_back(List().GetItemText(i, column).ToUtf8());
        return texts;
    }
    std::vector<std::string> Repeated(const char* text, int count) {
        return std::vector<std::string>(static_cast<std::size_t>(count), text);
    }
    bool Enabled(int id) { return m_dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    std::string Device() {
        CString text;
        m_dialog->GetDlgItem(IDC_BP3_DEVICE)->GetWindowText(text);
        return text.ToUtf8();
    }
    // Counts from the state of each row. The mask is applied again to the result so that only the
    // selected bit decides.
    int Selected_Rows() {
        int count = 0;
        for (int i = 0; i < List().GetItemCount(); ++i)
            count += (List().GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0;
        return count;
    }
    // Selects the rows first..last as a person does: a click, then a click with Shift.
    void Select(int first, int last) {
        // The plain click drops any earlier selection and fixes the starting row, and the Shift
        // click extends from there. Select(1, 3) leaves rows 1, 2 and 3 selected.
        EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, first, 0), "");
        EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, last, 0, ui::Mouse::Click, MK_SHIFT), "");
    }

    // Chooses the rows as a person does: a click on the first, Ctrl and a click on each other.
    void Select_With_Ctrl(std::initializer_list<int> rows) {
        // The first click carries no key and so replaces the old selection; the later ones add to
        // it. For {1, 3, 5} that is a plain click on 1, then Ctrl clicks on 3 and 5.
        unsigned keys = 0;
        for (const int row : rows) {
            EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, row, 0, ui::Mouse::Click, keys), "");
            keys = MK_CONTROL;
        }
    }

    // Owned here and deleted in Close. g_Dlg_BPlot3 is only a second pointer to the same object.
    Dlg_BPlot3* m_dialog = nullptr;
    Fake_Range_Ui m_ui;
    // Optional because it is filled in SetUp, after the base fixture has made m_dir, and because
    // one test removes the printers early.
    std::optional<Recording_Printers_Installed> m_printers;
    std::array<CString, 3> m_saved_folders;
};

TEST_F(DlgBPlot3Test, RowsShowTheFramesWithOneCopyOnThePrintersDefaultPaper) {
    Open();
    ASSERT_EQ(List().GetItemCount(), 9);
    EXPECT_EQ(Device(), Recording_Printers::Office);
    // Sheet numbers count from one and are padded to four characters, so row 8 reads as three
    // spaces and a 9.
    EXPECT_EQ(Column(0)[8], "   9");
    EXPECT_EQ(Column(1), Repeated("EYE", 9));
    EXPECT_EQ(Column(2), Repeated("1", 9));
    EXPECT_EQ(Column(3), Repeated("DEL", 9));
    EXPECT_EQ(Column(4), Repeated("A4", 9));
    EXPECT_EQ(Column(5), Repeated("400x280", 9));
    // The cell shows the short paper name, while the range keeps the printer's full name, which is
    // also the form the configuration remembers.
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[0]->Paper_Name.ToUtf8(), "iso_a4_210x297mm");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_TRUE(Enabled(IDC_BP3_COLLATE));
}

TEST_F(DlgBPlot3Test, AnotherPrinterGivesEverySheetItsDefaultOrTheRememberedPaper) {
    // Stored before Open, yet it takes effect only when the Wide printer is chosen, because the
    // dialog opens on the Office one.
    g_BPlot_Config.Set_Config_Pair_Value(CString(Recording_Printers::Wide), CString(L"iso_a0_841x1189mm"));
    Open();
    EXPECT_EQ(ui::Choose(*m_dialog, IDC_BP3_DEVICE, 1), "");
    EXPECT_EQ(Device(), Recording_Printers::Wide);
    EXPECT_EQ(Column(4), Repeated("A0", 9));
    // A remembered paper the printer no longer offers gives its default.
    g_BPlot_Config.Set_Config_Pair_Value(CString(Recording_Printers::Office), CString(L"iso_a5_148x210mm"));
    EXPECT_EQ(ui::Choose(*m_dialog, IDC_BP3_DEVICE, 0), "");
    EXPECT_EQ(Column(4), Repeated("A4", 9));
}

TEST_F(DlgBPlot3Test, CopiesOfASelectedRowGoToTheSelectionAndOfAnotherRowToItAlone) {
    Open();
    Select(1, 3);
    Popup_Seen seen;
    // The answer is set up before the click, as the click does not return until the popup it opens
    // has closed.
    Answer_Popup(2, &seen);
    // Shift on the last selected row keeps rows 1 to 3 selected while the cell is clicked. Popup
    // entry 2 is the third one and means three copies, so entry n stands for n + 1.
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 3, 2, ui::Mouse::Click, MK_SHIFT), "");
    EXPECT_EQ(seen.Title, "打 印 份 数");
    EXPECT_EQ(seen.Items.size(), 20u);
    EXPECT_EQ(seen.Extra_Columns, 1);
    EXPECT_EQ(seen.Current, 0);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"1", "3", "3", "3", "1", "1", "1", "1", "1"}));
    Answer_Popup(4);
    // Row 7 is outside the selection, so entry 4 gives five copies to that row alone and rows 1 to
    // 3 keep their three.
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 7, 2), "");
    EXPECT_EQ(Column(2), (std::vector<std::string>{"1", "3", "3", "3", "1", "1", "1", "5", "1"}));
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[7]->Copies, 5);
}

// Rows 1, 3 and 5 chosen with Ctrl, then a click without keys on a cell of row 3 (which reduces the
// selection to row 3 as it is made): the copies and the paper chosen go to all three, and the
// delete cell deletes all three.
TEST_F(DlgBPlot3Test, ACopiesPaperOrDeleteCellOfASelectedRowActsForEverySelectedRow) {
    Open();
    struct Case {
        int column;
        int choice;
        const char* shown;
        const char* before;
    };
    for (const Case& c : {Case{2, 2, "3", "1"}, Case{4, 1, "A3", "A4"}}) {
        // The selection is built anew in each round, because the plain cell click of the round
        // before has reduced it.
        Select_With_Ctrl({1, 3, 5});
        Answer_Popup(c.choice);
        EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 3, c.column), "");
        std::vector<std::string> expected = Repeated(c.before, 9);
        for (const int row : {1, 3, 5})
            expected[static_cast<std::size_t>(row)] = c.shown;
        EXPECT_EQ(Column(c.column), expected) << c.column;
    }
    // All nine frames have the same size and would look alike in the list, so the survivors are
    // noted by pointer before the deletion. The comparison afterwards proves which rows went and
    // that the rest kept their order.
    std::vector<Plot_Drawing1*> kept;
    for (const int row : {0, 2, 4, 6, 7, 8})
        kept.push_back(m_dialog->Range_Set.Kept_Ranges[row]);
    Select_With_Ctrl({1, 3, 5});
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 3, 3), "");
    ASSERT_EQ(List().GetItemCount(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[row], kept[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3", "   4", "   5", "   6"}));
    // Each listed frame has a marker in the drawing, and deleting a row takes its marker along:
    // nine less three leaves six.
    EXPECT_EQ(Markers().size(), 6u);
}

TEST_F(DlgBPlot3Test, HeaderClickOnPapersSetsEveryRowAndLeavesNoneSelected) {
    Open();
    Popup_Seen seen;
    Answer_Popup(1, &seen);
    EXPECT_EQ(ui::ClickListHeader(*m_dialog, IDC_BP3_LIST, 4), "");
    EXPECT_EQ(seen.Title, "统一设置纸张");
    // The Office printer offers just these two papers, so entry 1 is A3, and the current entry 0
    // matches the A4 that the rows start with.
    EXPECT_EQ(seen.Items, (std::vector<std::string>{"A4", "A3"}));
    EXPECT_EQ(seen.Extra_Columns, 0);
    EXPECT_EQ(seen.Current, 0);
    EXPECT_EQ(Column(4), Repeated("A3", 9));
    EXPECT_EQ(Selected_Rows(), 0);
    // The printer's next default is the paper chosen.
    EXPECT_EQ(g_BPlot_Config.Config_Pair_Value(CString(Recording_Printers::Office)).ToUtf8(),
              "iso_a3_297x420mm");
    Popup_Seen copies;
    Answer_Popup(1, &copies);
    EXPECT_EQ(ui::ClickListHeader(*m_dialog, IDC_BP3_LIST, 2), "");
    EXPECT_EQ(copies.Title, "统一设置打印份数");
    EXPECT_EQ(Column(2), Repeated("2", 9));
}

TEST_F(DlgBPlot3Test, PltOutputGreysTheCopiesAndTheCollationUntilPrintingAgain) {
    Open();
    EXPECT_EQ(ui::Click(*m_dialog, IDC_BP3_TO_PLT), "");
    EXPECT_FALSE(Enabled(IDC_BP3_COLLATE));
    // Greyness and clickability are two separate sets on the list. Both have to change with the
    // output kind, or the column would look disabled and still open its popup.
    EXPECT_TRUE(Sheet_List().Grey_Columns.contains(2));
    EXPECT_FALSE(Sheet_List().Clickable_Columns.contains(2));
    // No popup opens: a popup shown would take the Escape and fail the wait below.
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 0, 2), "");
    EXPECT_EQ(Column(2)[0], "1");
    EXPECT_EQ(ui::Click(*m_dialog, IDC_BP3_TO_PAPER), "");
    EXPECT_TRUE(Enabled(IDC_BP3_COLLATE));
    EXPECT_FALSE(Sheet_List().Grey_Columns.contains(2));
    EXPECT_TRUE(Sheet_List().Clickable_Columns.contains(2));
}

TEST_F(DlgBPlot3Test, DeletingRowsRenumbersTheRestAndTheLastDisablesPrinting) {
    Open();
    Select(2, 4);
    // Column 3 holds the delete cells. The Shift click keeps rows 2 to 4 selected, so three rows
    // go and six stay, numbered again from one.
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 4, 3, ui::Mouse::Click, MK_SHIFT), "");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3", "   4", "   5", "   6"}));
    EXPECT_EQ(Markers().size(), 6u);
    // The reactor's deletion: the marker is gone already, its row goes.
    AcArray<int> none;
    // With an empty index list the row in the first argument is the one deleted, here row 0. The
    // false leaves the marker side alone.
    m_dialog->Delete_Rows(0, false, none);
    EXPECT_EQ(List().GetItemCount(), 5);
    AcArray<int> all;
    for (int i = 0; i < 5; ++i)
        all.append(i);
    // The five indices name rows as they stand before the call, so removing one must not shift the
    // meaning of the others. An empty list at the end shows that each was hit.
    m_dialog->Delete_Rows(0, true, all);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(IDOK));
}

TEST_F(DlgBPlot3Test, AFilterChangeAlwaysListsAndOrdersTheRowsAgain) {
    Open();
    Answer_Popup(3);
    ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 0, 2);
    // The rows come back in the options' order, each keeping its copies.
    const Plot_Drawing1* first = m_dialog->Range_Set.Kept_Ranges[0];
    // The handler has to be registered before the click on the filter button, because that click
    // returns only after the filter dialog is closed.
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_FILTER_PERCENT, "5");
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(ui::Click(*m_dialog, IDC_BP3_FILTER), "");
    EXPECT_EQ(m_dialog->Options.Filter_Percent, 5);
    // Equal frames cannot fall below five percent of one another, so all nine stay and the test
    // sees only the relisting.
    EXPECT_EQ(List().GetItemCount(), 9);
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[0], first);
    EXPECT_EQ(Column(2)[0], "4");
    EXPECT_EQ(Column(4), Repeated("A4", 9));
}

TEST_F(DlgBPlot3Test, TheOrderDialogAllowsTheSelectionOrderAndRenumbers) {
    Open();
    const Plot_Drawing1* top_left = m_dialog->Range_Set.Kept_Ranges[0];
    std::string caption;
    ui::WhenModalShown([&caption](CDialog& d) {
        CString text;
        d.GetWindowText(text);
        caption = text.ToUtf8();
        // The cast relies on the next modal dialog being the order dialog. Order is set directly,
        // and Show_Order then brings the controls in line with it before OK is clicked.
        static_cast<Dlg_SortType&>(d).Order = 2;
        static_cast<Dlg_SortType&>(d).Show_Order();
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(ui::Click(*m_dialog, IDC_BP3_ORDER), "");
    EXPECT_EQ(caption, "选择打印顺序");
    EXPECT_EQ(m_dialog->Options.Sheet_Order, 2);
    // Rows from the top, right to left: the top-left frame is third now.
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[2], top_left);
}

TEST_F(DlgBPlot3Test, OkKeepsCopiesAndPapersForTheFramesAndCancelKeepsTheSwitches) {
    Open();
    Answer_Popup(2);
    ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 4, 2);
    Answer_Popup(1);
    ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 4, 4);
    ui::SetCheck(*m_dialog, IDC_BP3_COLLATE, false);
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    EXPECT_TRUE(m_dialog->Plotted);
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(m_dialog->Options.Paper_Collate, 0);
    EXPECT_EQ(m_dialog->Options.Paper_Printer_Name.ToUtf8(), Recording_Printers::Office);
    // The plot it queued goes (its command is not registered here).
    Run("");

    // The next run finds the same frames with what was chosen for them; the collation shows as
    // stored.
    Open();
    EXPECT_EQ(Column(2)[4], "3");
    EXPECT_EQ(Column(4)[4], "A3");
    EXPECT_EQ(Column(2)[3], "1");
    EXPECT_EQ(m_dialog->IsDlgButtonChecked(IDC_BP3_COLLATE), 0u);
    ui::Click(*m_dialog, IDC_BP3_TO_PLT);
    ui::SetCheck(*m_dialog, IDC_BP3_SIGNATURES, false);
    EXPECT_EQ(ui::Click(*m_dialog, IDCANCEL), "");
    // Cancel only hides this modeless dialog. The object remains until Close, which is why it can
    // still be asked here.
    EXPECT_FALSE(m_dialog->IsWindowVisible());
    EXPECT_TRUE(Markers().empty());
    Open();
    // The output kind and the signature switch were changed just before Cancel and are kept all
    // the same; the collation is still the value from the earlier OK.
    EXPECT_EQ(m_dialog->Output_Kind, 1);
    EXPECT_EQ(m_dialog->Plot_Signatures, 0);
    EXPECT_EQ(m_dialog->Collate, 0);
}

TEST_F(DlgBPlot3Test, WithoutPrintersNoPaperIsOfferedAndOkOnlySaysSo) {
    // Removed before the empty source goes in, so that this removal cannot disturb the source set
    // below. TearDown's own reset then finds nothing to do.
    m_printers.reset();
    struct No_Printers : host::plot::PrinterSource {
        std::vector<std::string> Printers() override { return {}; }
        host::plot::PrinterPapers Papers(const std::string&) override { return {}; }
        host::plot::PrintJobResult Print(const std::string&, const std::string&, const std::string&,
                                         const std::string&) override {
            return {};
        }
    };
    auto previous = host::plot::SetPrinterSource(std::make_unique<No_Printers>());
    // The name is set after the drawing's options are read and before Set_Up looks for the device.
    // No printer matches it, so the index is -1, but the name itself is kept.
    Open([](Dwg_Plot_Setting& options) { options.Paper_Printer_Name = L"Gone_Printer"; });
    EXPECT_EQ(m_dialog->Device_Index, -1);
    EXPECT_EQ(m_dialog->Device_Name.ToUtf8(), "Gone_Printer");
    EXPECT_EQ(Column(4), Repeated("", 9));
    m_answers.PushMessageBox(IDOK);
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    // OK stops at its message: nothing is plotted, the dialog keeps its ranges and the nine
    // markers stay in the drawing.
    EXPECT_FALSE(m_dialog->Plotted);
    EXPECT_FALSE(m_boxes.empty());
    EXPECT_EQ(Markers().size(), 9u);
    // The source is global and has to be put back by hand. Only non-fatal expectations stand
    // above, so a failed one does not skip this line.
    host::plot::SetPrinterSource(std::move(previous));
}

TEST_F(DlgBPlot3Test, RememberedCopiesBelowOneReadAsOne) {
    Open();
    {
        // The scope ends the store before the next Open deletes the range set it points to.
        Frame_Paper_Store store;
        store.Set = &m_dialog->Range_Set;
        // The counts are written straight into the ranges, since the popup offers nothing below
        // one. Row 2 gets 0 and the others -4, which covers zero and negative values.
        for (int i = 0; i < 9; ++i)
            m_dialog->Range_Set.Kept_Ranges[i]->Copies = i == 2 ? 0 : -4;
        store.Write_Papers();
    }
    Open();
    EXPECT_EQ(Column(2), Repeated("1", 9));
}

TEST_F(DlgBPlot3Test, Pictures) {
    Open();
    Select(0, 2);
    Answer_Popup(2);
    ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 2, 2, ui::Mouse::Click, MK_SHIFT);
    Answer_Popup(1);
    ui::ClickListCell(*m_dialog, IDC_BP3_LIST, 4, 4);
    const auto texts = {IDC_BP3_DEVICE,     IDC_BP3_STYLE,  IDC_BP3_TO_PAPER, IDC_BP3_TO_PLT, IDC_BP3_COLLATE,
                        IDC_BP3_SIGNATURES, IDC_BP3_FILTER, IDC_BP3_ORDER,    IDOK,           IDCANCEL};
    Save_Picture(*m_dialog, "dlg_bplot3_830.png", texts);
    ui::Click(*m_dialog, IDC_BP3_TO_PLT);
    Save_Picture(*m_dialog, "dlg_bplot3_830_plt.png", {IDC_BP3_TO_PLT, IDOK});
    ui::Click(*m_dialog, IDC_BP3_TO_PAPER);
    // The progress controls are shown without a plot running. Four steps of nine leave the bar
    // partly filled for the picture.
    m_dialog->Show_Progress(0, 9);
    for (int i = 0; i < 4; ++i)
        m_dialog->Step_Progress();
    Save_Picture(*m_dialog, "dlg_bplot3_830_plotting.png", {IDC_BP3_PROGRESS, IDC_BP3_ABORT});
    m_dialog->Hide_Progress();
}

} // namespace
